#pragma once
// The engine's log: plain lines, no levels. Every line goes to standard error and, once a file is set,
// to that file too (quillabee.log in the data folder).
#include <string>
#include <string_view>

namespace qb {

void Log(std::string_view line);

// Opens (appends to) the log file; an empty path closes it. Returns false when the file cannot be opened
// or is not a regular file (a FIFO or a device in its place).
bool SetLogFile(const std::string& path);

// Tests silence standard error output this way; the file still receives every line.
void SetLogToStderr(bool enabled);

}  // namespace qb

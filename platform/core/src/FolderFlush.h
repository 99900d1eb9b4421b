#pragma once
// The last step of a durable write (WriteFile.h): the desktop flushes the file's folder to disk, so that
// a rename into it survives a crash; the browser writes the folder back to IndexedDB at once, so that a
// reload or a closed tab right after the write finds it.
#include <string>

namespace qb {

void FlushFolderOf(const std::string& path);

}  // namespace qb

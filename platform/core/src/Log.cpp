#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace qb {
namespace {

struct LogSink {
    std::FILE* file = nullptr;
    bool toStderr = true;
    ~LogSink() {
        if (file != nullptr) std::fclose(file);
    }
};

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

}  // namespace

void Log(std::string_view line) {
    LogSink& sink = Sink();
    if (sink.toStderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (sink.file != nullptr) {
        std::fprintf(sink.file, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(sink.file);
    }
}

bool SetLogFile(const std::string& path) {
    LogSink& sink = Sink();
    if (sink.file != nullptr) {
        std::fclose(sink.file);
        sink.file = nullptr;
    }
    if (path.empty()) return true;
    // Opened without waiting and written only when it is a regular file: a FIFO in its place would
    // block the game before its first frame until something reads it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    sink.file = ::fdopen(fd, "a");
    if (sink.file == nullptr) ::close(fd);
    return sink.file != nullptr;
}

void SetLogToStderr(bool enabled) { Sink().toStderr = enabled; }

}  // namespace qb

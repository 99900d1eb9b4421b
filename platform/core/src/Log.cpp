#include "platform/core/Log.h"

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
    sink.file = std::fopen(path.c_str(), "a");
    return sink.file != nullptr;
}

void SetLogToStderr(bool enabled) { Sink().toStderr = enabled; }

}  // namespace qb

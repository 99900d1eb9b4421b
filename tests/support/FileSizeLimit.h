#pragma once
// A file size limit for the life of the object, as a full disk would stop a write: a write past `bytes`
// fails (EFBIG) instead of raising SIGXFSZ. It holds for the whole process, so a test keeps it short and
// writes nothing else meanwhile. Needs no privileges: it only lowers the process's own soft limit.
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace qb::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) {
        active_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = active_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        if (active_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test should say so rather than pass).
    bool active() const { return active_; }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

}  // namespace qb::test

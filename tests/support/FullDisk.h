#pragma once
// A full disk for a test: while `work` runs, every write past `bytes` of any file fails (the process's
// file size limit, with its signal ignored), as writes do on a disk without room. It works for any user,
// where a read-only folder does not stop root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace qb::test {

template <class F>
void WithFullDisk(rlim_t bytes, F work) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    work();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
}

}  // namespace qb::test

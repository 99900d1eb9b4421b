/*
 * Starts helper programs without waiting for them and keeps each pid until waitpid has collected
 * it.
 */
#include "platform/os/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace qb {

// A helper still running is left to run on; nothing here waits for it or ends it.
SpawnLauncher::~SpawnLauncher() { ReapFinished(); }

void SpawnLauncher::ReapFinished() {
    if (children_.empty()) return;
    // WNOHANG gives 0 while the child runs; its pid (ended) or -1 (nothing to wait for) drops the
    // entry.
    std::erase_if(children_, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
}

bool SpawnLauncher::Launch(const std::vector<std::string>& argv) {
    ReapFinished();
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    const int rc = ::posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log("os: cannot start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(child);
    return true;
}

std::unique_ptr<ProcessLauncher> OpenSystemLauncher() { return std::make_unique<SpawnLauncher>(); }

}  // namespace qb

#pragma once
// A launcher that starts nothing and remembers what it was asked to start.
#include <string>
#include <vector>

#include "platform/os/ProcessLauncher.h"

namespace qb::test {

class RecordingLauncher : public ProcessLauncher {
public:
    bool Launch(const std::vector<std::string>& argv) override {
        launches.push_back(argv);
        return succeeds;
    }
    std::vector<std::vector<std::string>> launches;
    bool succeeds = true;
};

}  // namespace qb::test

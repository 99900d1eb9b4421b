#pragma once
// Starts a helper program (xdg-open) for the desktop services. The program and its arguments go over as an
// argument vector, never through a shell, so an address or a path cannot run anything else.
// Tests inject their own launcher so that no browser or viewer opens.
#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // argv[0] is looked up on PATH. True when the program was started; its outcome is not awaited.
    virtual bool Launch(const std::vector<std::string>& argv) = 0;
    // Called by the frame loop: collects the helpers that have ended (nothing to do where none are started).
    virtual void ReapFinished() {}
    // Whether "xdg-open FILE" opens the file where it lies (a desktop viewer) rather than handing it on
    // (the browser's share sheet or download).
    virtual bool OpensFilesInPlace() const { return true; }
};

// posix_spawnp without waiting. The frame loop calls ReapFinished, so a helper that has ended (a browser
// handed its address, a viewer closed) is reaped at once instead of staying a defunct process.
class SpawnLauncher : public ProcessLauncher {
public:
    ~SpawnLauncher() override;
    bool Launch(const std::vector<std::string>& argv) override;
    // Collects the helpers that have ended; costs nothing while none runs.
    void ReapFinished() override;
    std::size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// The system's own launcher: posix_spawnp on the desktop; in the browser "xdg-open ADDRESS" opens the
// address in a new tab and "xdg-open FILE" hands the file to the share sheet (or downloads it).
std::unique_ptr<ProcessLauncher> OpenSystemLauncher();

}  // namespace qb

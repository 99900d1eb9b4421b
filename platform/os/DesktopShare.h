#pragma once
// Desktop share: the media file opens in the desktop's viewer (xdg-open); an Android intent has nowhere to
// go and is only logged. Both are recorded for the automation console's `share-log`.
#include <string>
#include <vector>

#include "platform/os/ProcessLauncher.h"
#include "platform/os/ShareSheet.h"

namespace qb {

class DesktopShare : public ShareSheet, public IntentSender {
public:
    explicit DesktopShare(ProcessLauncher& processLauncher) : launcher_(processLauncher) {}

    // Opens the file with xdg-open; done is called before this returns.
    void ShareMedia(const std::string& path, std::function<void(bool)> done = {}) override;
    void StartChooser(const AndroidIntent& intent) override;
    bool OpensInPlace() const override { return launcher_.OpensFilesInPlace(); }

    // One JSON object per line, oldest first:
    //   {"kind":"media","path":"...","opened":true}
    //   {"kind":"intent","action":"...","type":"...","extras":{"key":"value"},"chooser":"..."}
    std::string ShareLog() const;
    std::size_t RequestCount() const { return requests_.size(); }

private:
    ProcessLauncher& launcher_;
    std::vector<std::string> requests_;  // the JSON lines
};

}  // namespace qb

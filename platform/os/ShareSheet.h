#pragma once
// The system's share sheet: handing the result screenshot to the system (a media file), and on Android the intent
// interface for an explicit share request.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // done (optional) receives whether the sheet was shown; it runs on the game-loop thread.
    virtual void ShareMedia(const std::string& path, std::function<void(bool)> done = {}) = 0;
    // True where sharing only opens the file where it lies (a desktop's viewer), so that the player is
    // best told where it is; false where it goes on to the system's sheet.
    virtual bool OpensInPlace() const { return false; }
};

// An android.content.Intent as the game fills it, wrapped in a chooser when started.
struct AndroidIntent {
    std::string action;                                       // e.g. "android.intent.action.SEND"
    std::string type;                                         // e.g. "image/png"
    std::vector<std::pair<std::string, std::string>> extras;  // putExtra order; a repeated key replaces
    std::string chooserTitle;
};

class IntentSender {
public:
    virtual ~IntentSender() = default;
    virtual void StartChooser(const AndroidIntent& intent) = 0;
};

}  // namespace qb

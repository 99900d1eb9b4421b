#pragma once
// A line of text at the top of the screen that tells the player about something that went wrong out of
// sight, such as a save that did not reach the disk. Each kind of notice is shown once per session, for a
// few seconds of real time (a paused run does not keep it up), and takes no taps: what lies under it
// works as before. The notice watches the preference store itself, so every remembered value that
// cannot be written is told, whichever part of the game wrote it.
//
// It sits on the root object "Notices" of the game scene; `toast` is the box that shows, `text` its line.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Result.h"

namespace qb {

class Text;

class Notice : public Component {
public:
    static constexpr double kShowSeconds = 3.5;  // real seconds a notice stays up

    GameObject* toast = nullptr;
    Text* text = nullptr;
    double hideAt = -1;  // unscaled seconds; -1 while nothing is shown

    // Shows `line` unless a notice of this kind was shown before in this session; true when shown.
    bool Say(std::string_view kind, std::string line);
    void Close();

    // The game scene's notice, or null in a scene without one.
    static Notice* Find(const Component& from);
    // Tells the player that something could not be saved, once per kind of problem (a full disk, a data
    // folder that cannot be written, anything else). Logs nothing: the saver has logged the error.
    static void SaveFailed(const Component& from, const Error& error);
    // The line a save problem is told with.
    static std::string SaveFailedLine(const Error& error);

protected:
    void Start() override;
    void Update() override;

private:
    std::set<std::string, std::less<>> said_;
    std::size_t failedWritesSeen_ = 0;
};

}  // namespace qb

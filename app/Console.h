#pragma once
// The automation console: one command a line, '#' starts a comment. It drives the real engine and
// scenes (headless runs, scenario tests) and prints its answers on its output stream.
//
//   frames N | seconds S | tap X Y | down X Y | move X Y | up X Y
//   call PATH TYPE.OPERATION [ARG] | get PATH TYPE.FIELD | set PATH TYPE.FIELD <json> | state PATH
//   expect PATH TYPE.FIELD OP <json> | expect PATH .KEY OP <json>      (OP: == != < <= > >=)
//   clock +N[h|m|s] | clock = YYYY-MM-DDTHH:MM:SS | print TEXT | quit
//   frametimes on [MS] | frametimes | frametimes off      (frames over MS ms, 8 unless given, and their
//                                                           phases: platform/core/FrameTimes.h)
// Other modules add commands (pref, prefs, press, screenshot, share-log, url-log) with AddCommand.
//
// PATH: an object's name (the first in scene order, shown or hidden), a path of names from a root
// ("Canvas/Menu/Start"), or @TYPE (the first object carrying a component of that type).
// Screen pixels count from the lower-left corner, y upwards.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace qb {

class Engine;
class GameObject;
class Component;

class Console {
public:
    // Runs one frame of the program (the engine frame plus whatever the host adds, such as drawing).
    using FrameRunner = std::function<void()>;
    // A command's handler gets the words after the command name and the rest of the line; its error
    // message stops the script with status 2. What it prints goes to out().
    using Command = std::function<Status(const std::vector<std::string>& words, const std::string& rest)>;

    Console(Engine& engine, FrameRunner runFrame, std::ostream& out);

    void AddCommand(std::string name, Command command);

    // Runs a script; returns the exit status: 0 every expect held, 1 one failed, 2 script or scene error
    // (with "script:LINE: message" on `err`).
    int Run(std::istream& script, std::ostream& err);
    // Runs one line; fails with the command's message. `quit` sets quitRequested().
    Status RunLine(const std::string& line);

    bool quitRequested() const { return quit_; }
    int failedExpects() const { return failed_; }
    std::ostream& out() { return *out_; }

    // Helpers shared with the modules' commands.
    GameObject* FindObject(std::string_view path) const;
    Component* FindComponent(GameObject& object, std::string_view type) const;
    void RunFrames(long count);

private:
    Status Frames(const std::vector<std::string>& w);
    Status Seconds(const std::vector<std::string>& w);
    Status Pointer(const std::vector<std::string>& w);
    Status Scroll(const std::vector<std::string>& w);
    Status Call(const std::vector<std::string>& w, const std::string& rest);
    Status Get(const std::vector<std::string>& w);
    Status Set(const std::vector<std::string>& w, const std::string& rest);
    Status State(const std::vector<std::string>& w);
    Status Expect(const std::vector<std::string>& w, const std::string& rest);
    Status FrameTimesCommand(const std::vector<std::string>& w);
    Status ClockCommand(const std::vector<std::string>& w, const std::string& rest);
    Status ReadField(const std::vector<std::string>& w, std::size_t at, nlohmann::json& out, std::string& label) const;

    Engine* engine_;
    FrameRunner runFrame_;
    std::ostream* out_;
    std::map<std::string, Command, std::less<>> commands_;
    bool quit_ = false;
    int failed_ = 0;
};

// Compares two JSON values the way `expect` does: numbers with a small tolerance, arrays and objects
// element by element; < <= > >= only between numbers. Whether the comparison holds, or an error for an
// unknown operator.
Result<bool> CompareJson(const nlohmann::json& got, std::string_view op, const nlohmann::json& want);

}  // namespace qb

#pragma once
// One run of the game: the engine with every module wired, the scene manager and the first scene.
// The program runs one; scenario tests run one in-process, headless, on the real scenes.
#include <memory>
#include <string>

#include "app/Modules.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Folders.h"

namespace qb {

class Console;

class Session {
public:
    Session(const Options& options, Folders folders);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // Opens the modules and loads the first scene; fails with the message to print (exit status 2).
    [[nodiscard]] Status Start();
    void RunFrame();
    bool Resting() const { return modules_.Resting(); }
    void AddConsoleCommands(Console& console) { modules_.AddConsoleCommands(console); }

    Engine& engine() { return engine_; }
    SceneManager& scenes() { return scenes_; }
    const Folders& folders() const { return folders_; }

private:
    Options options_;
    Folders folders_;
    Engine engine_;
    ModuleHost modules_;
    SceneManager scenes_;
};

}  // namespace qb

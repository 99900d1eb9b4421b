#pragma once
// Puts the platform modules together for one run of the program: their systems and services, the
// game's component types, the console commands they add, and one frame of the chosen host
// (a window, or headless).
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace qb {

class Engine;
class Console;
struct Options;
struct Folders;

class ModuleHost {
public:
    ModuleHost(Engine& engine, const Options& options, const Folders& folders);
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;
    ~ModuleHost();

    // Opens what the run needs (window or offscreen target, audio, store); fails saying why.
    [[nodiscard]] Status Start();
    void RunFrame(float headlessDt);
    // The window rests (a still screen, see Window::WaitForEvent) and no event came: the browser's loop
    // skips this frame. Always false headless and on the desktop, where the rest sleeps instead.
    bool Resting() const;
    void AddConsoleCommands(Console& console);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qb

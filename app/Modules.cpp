#include "app/Modules.h"

#include "app/Console.h"
#include "app/Options.h"
#include "app/Program.h"
#include "platform/core/Engine.h"

namespace qb {

struct ModuleHost::State {
    Engine* engine;
    const Options* options;
    Folders folders;
};

ModuleHost::ModuleHost(Engine& engine, const Options& options, const Folders& folders)
    : state_(std::make_unique<State>(State{&engine, &options, folders})) {}

ModuleHost::~ModuleHost() = default;

std::string ModuleHost::Start() { return {}; }

void ModuleHost::RunFrame(float headlessDt) { state_->engine->Frame(headlessDt); }

void ModuleHost::AddConsoleCommands(Console&) {}

}  // namespace qb

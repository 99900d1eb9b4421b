/*
 * Wires one run together: the constructor applies seed, clock and screen size to the engine, Start
 * opens the modules and then loads the first scene, and RunFrame passes the fixed frame time on.
 */
#include "app/Session.h"

#include "platform/core/Canvas.h"
#include "platform/core/Clock.h"
#include "platform/core/Scene.h"
#include "platform/core/Types.h"

namespace qb {

// The modules get the members, not the parameters: options_, folders_ and engine_ are declared
// before modules_ and so outlive it.
Session::Session(const Options& options, Folders folders)
    : options_(options),
      folders_(std::move(folders)),
      modules_(engine_, options_, folders_),
      scenes_(engine_, folders_.assets + "/scenes") {
    if (options_.seed) engine_.random().Seed(*options_.seed);
    if (!options_.clock.empty()) engine_.clock().SetFixed(*Clock::Parse(options_.clock));
    int width = options_.screenWidth, height = options_.screenHeight;
    // A width of 0 means no --screen was given; ParseOptions sets both sides or neither.
    if (width == 0) {
        width = options_.headless ? 1080 : 540;
        height = options_.headless ? 1920 : 960;
    }
    engine_.SetScreenSize(width, height);
}

Session::~Session() {
    // The scene's last handlers run while the modules they use still exist.
    engine_.SetScene(std::make_unique<Scene>(engine_, "Empty"));
}

Status Session::Start() {
    RegisterCoreTypes();
    if (auto opened = modules_.Start(); !opened) return Error{"quillabee: " + opened.ErrorText()};
    scenes_.SetWaitForLoads(options_.headless);
    engine_.AddSystem(scenes_);
    engine_.Provide<SceneManager>(&scenes_);
    return scenes_.LoadScene(options_.scene);
}

void Session::RunFrame() { modules_.RunFrame(static_cast<float>(options_.dt)); }

}  // namespace qb

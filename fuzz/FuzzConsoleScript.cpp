// Feeds arbitrary bytes to the automation console as a script, against a small scene. Frames cost
// nothing here (the runner only counts them), so that the bounds on `frames` and `seconds` are what
// keeps a script short. Any script must end with a status, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        qb::RegisterCoreTypes();
        qb::SetLogToStderr(false);
        return true;
    }();
    (void)registered;
    qb::Engine engine;
    qb::SceneLoadResult loaded = qb::LoadSceneFile(engine, QB_CONSOLE_SCENE);
    if (!loaded) __builtin_trap();
    engine.SetScene(std::move(loaded).Value());
    std::ostringstream out, err;
    long frames = 0;
    qb::Console console(
        engine, [&frames] { ++frames; }, out);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    const int status = console.Run(script, err);
    if (status < 0 || status > 2) __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to the scene loader as a scene file: parse, build every object, describe it
// for the console. Any input must end in a scene or an error message, never a crash or a hang.
// Seed corpus: the test scenes (fuzz/run seeds it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/anim/Anim.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "platform/anim/Types.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"
#include "platform/ui/Types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        qb::RegisterCoreTypes();
        qb::RegisterGfxTypes();
        qb::RegisterUiTypes();
        qb::RegisterAnimTypes();
        return true;
    }();
    (void)registered;
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    qb::Engine engine;
    const qb::SceneLoadResult loaded = qb::BuildScene(engine, "fuzz.json", json);
    if (!loaded) return 0;
    loaded.Value()->ForEach([](qb::GameObject& object) {
        (void)qb::PrintJson(qb::DescribeObject(object));
        return true;
    });
    return 0;
}

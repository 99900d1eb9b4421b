#pragma once
// A small offscreen test scene: an engine whose screen is the offscreen target, a main camera looking
// at the origin and a renderer reading sprites from a test fixture folder. Probe() reads one pixel of
// the drawn frame in screen pixels (lower-left origin).
#include <filesystem>
#include <memory>

#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"

namespace qb::test {

class OffscreenScene {
public:
    OffscreenScene(int width, int height, std::filesystem::path resourceRoot, float orthographicSize = 5,
                   OffscreenFrames frames = OffscreenFrames::Hidden)
        : resources(std::move(resourceRoot)) {
        RegisterCoreTypes();
        RegisterGfxTypes();
        target = OffscreenTarget::Create(width, height, frames);
        engine.SetScreenSize(width, height);
        renderer = std::make_unique<Renderer>(*target, resources);
        GameObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = {0, 0, 0, 1};
    }

    // Adds the renderer after whatever systems the test added before.
    void Start() { engine.AddSystem(*renderer); }
    void Frame() { engine.Frame(1.0f / 60); }

    Color32 Probe(int x, int y) const {
        return renderer->CaptureFrame({static_cast<float>(x), static_cast<float>(y), 1, 1}).PixelAt(0, 0);
    }

    Resources resources;
    Engine engine;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

inline bool Near(Color32 a, Color32 b, int tolerance = 8) {
    const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

}  // namespace qb::test

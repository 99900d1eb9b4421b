// Opens the real desktop window (under Xvfb in the test run), draws 120 frames of a small interface
// scene and saves a screenshot; fails when the window, the frames or the file are not there. The window
// is square, so the portrait frame sits in the middle between bands: the screenshot must be the frame's
// pixels, with the red panel at its centre, not the window's left-hand corner. Still frames are not
// presented again.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "tests/support/TempFolder.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"
#include "platform/ui/Types.h"

int main(int argc, char** argv) {
    using namespace qb;
    RegisterCoreTypes();
    RegisterGfxTypes();
    RegisterUiTypes();
    // "gpu" or "software" forces a drawing path; without one the window chooses.
    RendererChoice choice = RendererChoice::Auto;
    if (argc > 1 && std::strcmp(argv[1], "gpu") == 0) choice = RendererChoice::Gpu;
    if (argc > 1 && std::strcmp(argv[1], "software") == 0) choice = RendererChoice::Software;
    auto window = Window::Open({.title = "Quillabee smoke", .width = 480, .height = 480, .renderer = choice});
    if (window == nullptr) {
        std::fprintf(stderr, "smoke: no window\n");
        return 1;
    }
    Engine engine;
    engine.SetScreenSize(window->width(), window->height());
    Resources resources(std::filesystem::path(QB_SOURCE_DIR) / "assets/Resources");
    UiRuntime ui(engine, std::filesystem::path(QB_SOURCE_DIR) / "assets/fonts");
    Renderer renderer(window->target(), resources);
    engine.AddSystem(renderer);

    GameObject& cam = engine.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    GameObject& canvas = engine.scene().CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine.scene().CreateObject("Panel", &canvas, true);
    panel.rectTransform()->SetSizeDelta({100, 100});
    panel.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& label = engine.scene().CreateObject("Label", &canvas, true);
    label.rectTransform()->SetAnchoredPosition({0, 150});
    label.rectTransform()->SetSizeDelta({250, 60});
    Text& text = label.AddComponent<Text>();
    text.text = "Quillabee";
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleCenter;

    RunWindowLoop(engine, *window, 120);
    // The scene stands still by now: its frames are not sent again, on either path, until it changes.
    const std::int64_t sent = window->presents();
    RunWindowLoop(engine, *window, 30);
    if (window->presents() != sent) {
        std::fprintf(stderr, "smoke: %lld still frames were presented\n",
                     static_cast<long long>(window->presents() - sent));
        return 1;
    }
    panel.GetComponent<Image>()->color = {0.9f, 0, 0, 1};
    RunWindowLoop(engine, *window, 1);
    if (window->presents() != sent + 1) {
        std::fprintf(stderr, "smoke: a changed frame was not presented\n");
        return 1;
    }
    // One more frame to capture before it is presented.
    engine.Frame(1.0f / 60);
    const test::TempFolder folder;
    const std::string file = folder.File("smoke.png");
    if (!SaveScreenshot(renderer, file)) return 1;
    window->Present();
    const Bitmap shot = LoadBitmap(file);
    if (renderer.stats().frames < 120 || shot.width != window->width() || shot.height != window->height()) {
        std::fprintf(stderr, "smoke: %lld frames, screenshot %dx%d\n", static_cast<long long>(renderer.stats().frames),
                     shot.width, shot.height);
        return 1;
    }
    const Color32 centre = shot.PixelAt(shot.width / 2, shot.height / 2);
    const Color32 corner = shot.PixelAt(2, 2);
    if (centre.r < 200 || centre.b > 50 || corner.b < 200) {
        std::fprintf(stderr, "smoke: unexpected pixels\n");
        return 1;
    }
    std::printf("smoke: %lld frames, %dx%d, %s renderer\n", static_cast<long long>(renderer.stats().frames), shot.width,
                shot.height, window->accelerated() ? "accelerated" : "software");
    return 0;
}

#pragma once
// A 200 x 200 pixel offscreen scene with a screen-space canvas of 200 x 200 layout units (one layout
// unit is one pixel): an element at anchored position (x, y) has its centre at screen pixel
// (100 + x, 100 + y). The pointer helpers queue events as a player's taps and drags arrive.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "tests/platform/gfx/OffscreenScene.h"
#include "platform/ui/Types.h"

namespace qb::test {

class UiScene : public OffscreenScene {
public:
    explicit UiScene(OffscreenFrames frames = OffscreenFrames::Hidden)
        : OffscreenScene(200, 200, std::filesystem::path(QB_SOURCE_DIR) / "tests/platform/gfx/fixtures", 5, frames) {
        RegisterUiTypes();
        ui = std::make_unique<UiRuntime>(engine, std::filesystem::path(QB_SOURCE_DIR) / "assets/fonts");
        GameObject& c = engine.scene().CreateObject("Canvas", nullptr, true);
        canvas = &c.AddComponent<Canvas>();
        Start();
    }

    GameObject& Element(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = engine.scene().CreateObject(name, parent != nullptr ? parent : &canvas->gameObject(), true);
        o.rectTransform()->SetAnchoredPosition(position);
        o.rectTransform()->SetSizeDelta(size);
        return o;
    }
    Image& Panel(const std::string& name, Vec2 position, Vec2 size, Color color, GameObject* parent = nullptr) {
        auto& image = Element(name, position, size, parent).AddComponent<Image>();
        image.color = color;
        return image;
    }
    Button& MakeButton(const std::string& name, Vec2 position, Vec2 size = {40, 20}) {
        Panel(name, position, size, {1, 1, 1, 1});
        return engine.scene().Find(name)->AddComponent<Button>();
    }

    // Screen points relative to the screen centre.
    static Vec2 At(Vec2 offset) { return Vec2{100, 100} + offset; }
    void Press(Vec2 offset) {
        engine.input().Queue({PointerEventKind::Down, At(offset)});
        Frame();
    }
    void MoveTo(Vec2 offset) {
        engine.input().Queue({PointerEventKind::Move, At(offset)});
        Frame();
    }
    void Release(Vec2 offset) {
        engine.input().Queue({PointerEventKind::Up, At(offset)});
        Frame();
    }
    // The mouse wheel over a point: notches above 0 are away from the player.
    void Scroll(Vec2 offset, Vec2 notches) {
        engine.input().Queue({PointerEventKind::Move, At(offset)});
        engine.input().QueueScroll(notches);
        Frame();
    }
    void Tap(Vec2 offset) {
        Press(offset);
        Release(offset);
    }

    std::unique_ptr<UiRuntime> ui;
    Canvas* canvas = nullptr;
};

}  // namespace qb::test

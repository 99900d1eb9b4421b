#pragma once
// The user-interface module as the app wires it:
//
//   RegisterUiTypes();                                     // platform/ui/Types.h
//   Resources resources("assets/Resources");
//   auto target = OffscreenTarget::Create(1080, 1920);     // or Window::Open(...)
//   Renderer renderer(*target, resources);
//   UiRuntime ui(engine, "assets/fonts");                  // event system, layout, fonts
//   engine.AddSystem(renderer);                            // after the ui: input, layout, then drawing
//
// and what the automation console needs: the `state` keys of widgets (text, sprite, image, button,
// slider), a press on a button as a player would make it, and a screenshot of the drawn frame.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/core/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Layout.h"

namespace qb {

class Engine;
class GameObject;
class Renderer;

class UiRuntime {
public:
    explicit UiRuntime(Engine& engine, std::filesystem::path fontRoot = "assets/fonts");
    ~UiRuntime();
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    EventSystem& events() { return events_; }
    LayoutSystem& layout() { return layout_; }
    FontLibrary& fonts() { return fonts_; }

private:
    Engine* engine_;
    FontLibrary fonts_;
    EventSystem events_;
    LayoutSystem layout_;
};

// `press PATH`: queues a press and a release at the screen centre of the object's rectangle, so the
// click goes through the event system like a player's (a hidden, covered or non-interactable button
// does nothing). It takes effect over the next two frames. False when the object has no rectangle.
bool QueuePressAtCentre(Engine& engine, const GameObject& object);

// The screen rectangle an element's rectangle covers as drawn, in pixels from the lower-left corner;
// nothing when the object has no rectangle.
std::optional<Rect> ScreenRectOf(const GameObject& element);

// `screenshot FILE`: the last drawn frame as PNG, or what kept it from being written.
[[nodiscard]] Status SaveScreenshot(Renderer& renderer, const std::string& file);

}  // namespace qb

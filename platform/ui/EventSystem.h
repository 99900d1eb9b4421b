#pragma once
// Pointer events for user-interface elements. Once per frame (the engine's input step) the event
// system reads the engine's pointer state, finds the topmost element under the pointer and sends it
// presses, releases, clicks and drags:
//  - the hit test runs over the shown canvases from the one drawn last (highest sorting order) down,
//    and inside a canvas from the element drawn last; an enabled Graphic with raycastTarget whose
//    rectangle holds the point is a hit, and it blocks whatever lies below it; clip areas (a scroll
//    view's viewport) hide the parts of their children outside them;
//  - a handler is a component implementing one of the interfaces below, on the hit object or the
//    nearest ancestor that has one;
//  - a click is a press and a release over the same click handler; a drag that another element
//    (a scroll view) takes over cancels the click;
//  - a frame's wheel or touchpad scroll goes to the scroll handler under the pointer, pressed or not.
// The raw pointer state stays as it was: the game still sees every tap.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace qb {

class Camera;
class GameObject;
class Graphic;
class Scene;

struct PointerEventData {
    Vec2 position{};                     // screen pixels, lower-left origin
    Vec2 pressPosition{};                // where the press happened
    Vec2 delta{};                        // movement since the previous event
    Vec2 scrollDelta{};                  // wheel notches of this frame (Input::mouseScrollDelta)
    GameObject* pointerPress = nullptr;  // the object that took the press (or that will take the click)
    GameObject* pointerDrag = nullptr;   // the object that takes drags
    GameObject* pointerCurrentRaycast = nullptr;
    const Camera* pressEventCamera = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

class EventSystem final : public EngineSystem {
public:
    float dragThreshold = 10;  // pixels the pointer moves before a drag begins

    void OnInput(Engine& engine) override;
    void OnSceneClosing(Engine& engine, Scene& scene) override;

    // The topmost raycast target under a screen point, or null.
    static Graphic* RaycastTopmost(Scene& scene, Vec2 screen);

    bool pointerHeld() const { return pressed_; }

private:
    void Release(Scene& scene, Vec2 position);
    static void SendScroll(Scene& scene, Vec2 position, Vec2 notches);
    PointerEventData data_;
    GameObject* clickTarget_ = nullptr;
    bool pressed_ = false;
    Vec2 lastPosition_{};
};

}  // namespace qb

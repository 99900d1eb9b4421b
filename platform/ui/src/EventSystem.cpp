/*
 * Turns each frame's mouse state into handler calls on the elements under the pointer. OnInput
 * sends the wheel first, then either starts a press or carries on the one in progress through
 * dragging to Release. The topmost graphic found by RaycastTopmost is only the starting point:
 * handlers are looked up from its object through its ancestors. The gesture lives in data_,
 * clickTarget_ and pressed_ across frames, so the stored objects are checked for being alive
 * before each later use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {
namespace {

// The nearest object from `o` upwards with an enabled component implementing H.
template <class H>
GameObject* FindHandler(GameObject* o) {
    for (; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c->destroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) return o;
        }
    }
    return nullptr;
}

// Runs `call` on every enabled component of `o` implementing H.
// The handlers are gathered first because a call may add or remove components; a tap must not
// allocate, so a fixed handful is kept on the stack.
template <class H, class F>
void Send(GameObject* o, F&& call) {
    // Null is accepted, so callers pass a failed lookup or a cleared target straight in.
    if (o == nullptr || o->destroyed()) return;
    constexpr std::size_t kMaxHandlers = 16;
    H* handlers[kMaxHandlers];
    std::size_t count = 0;
    for (const auto& c : o->components()) {
        if (c->destroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get()); h != nullptr && count < kMaxHandlers) handlers[count++] = h;
    }
    for (std::size_t i = 0; i < count; ++i) call(*handlers[i]);
}

bool InsideClip(const GameObject& o, Vec2 screen) {
    for (const auto& c : o.components()) {
        if (c->destroyed() || !c->IsActiveAndEnabled()) continue;
        if (const auto* clip = dynamic_cast<const ClipArea*>(c.get())) {
            Vec3 corners[4];
            if (!clip->ClipCorners(corners)) continue;
            // The point and two opposite corners are compared in the object's own space, so a
            // rotated or scaled mask still clips along its own edges. The min and abs make the
            // result independent of which corner comes first.
            const Vec3 local = o.transform().InverseTransformPoint(ScreenToWorld(o.scene(), screen));
            const Vec3 a = o.transform().InverseTransformPoint(corners[0]);
            const Vec3 b = o.transform().InverseTransformPoint(corners[2]);
            const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            if (!r.Contains(local.xy())) return false;
        }
    }
    return true;
}

// The last hit in drawing order below `o`.
void HitTree(GameObject& o, Vec2 screen, Graphic*& hit) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // Each later match overwrites the earlier one, so children win over their parent and later
        // siblings over earlier ones.
        if (g != nullptr && !g->destroyed() && g->enabled() && g->raycastTarget && RectContainsScreenPoint(o, screen))
            hit = g;
    }
    // Checked after the object's own graphics: the clip cuts off hits on the children, not on the
    // object that carries it.
    if (!InsideClip(o, screen)) return;
    for (std::size_t i = 0; i < o.childCount(); ++i) HitTree(*o.child(i), screen, hit);
}

// Whether `target` is still part of the scene (objects may be destroyed between press and release).
bool Alive(Scene& scene, const GameObject* target) {
    // The pointer may dangle, so it is only compared by address during the walk; destroyed() is
    // read only once the scene is known to hold it.
    if (target == nullptr) return false;
    bool found = false;
    scene.ForEach([&](GameObject& o) {
        if (&o == target) found = true;
        return !found;
    });
    return found && !target->destroyed();
}

}  // namespace

Graphic* EventSystem::RaycastTopmost(Scene& scene, Vec2 screen) {
    struct Root {
        std::int32_t order;
        std::size_t sceneIndex;
        GameObject* object;
    };
    // Scratch kept between calls so that a tap does not allocate; nothing below calls back in here.
    static std::vector<Root> canvases;
    canvases.clear();
    scene.ForEach(
        [&](GameObject& o) {
            const Canvas* canvas = o.GetComponent<Canvas>();
            if (canvas == nullptr || !canvas->enabled()) return true;
            canvases.push_back({canvas->sortingOrder, canvases.size(), &o});
            return false;  // nested canvases belong to this one
        },
        false);
    // Drawn last first: higher orders, and later in scene order among equal ones. (std::sort, unlike
    // stable_sort, needs no temporary buffer.)
    std::sort(canvases.begin(), canvases.end(), [](const Root& a, const Root& b) {
        // Three canvases with orders 0, 5, 5 in scene order are tried as third, second, first.
        return a.order != b.order ? a.order > b.order : a.sceneIndex > b.sceneIndex;
    });
    for (const Root& root : canvases) {
        Graphic* hit = nullptr;
        HitTree(*root.object, screen, hit);
        if (hit != nullptr) return hit;
    }
    return nullptr;
}

void EventSystem::OnSceneClosing(Engine&, Scene&) {
    // Forgets the gesture without sending up or end-drag calls, so that no pointer into the
    // closing scene is used on the next input.
    data_ = {};
    clickTarget_ = nullptr;
    pressed_ = false;
}

void EventSystem::OnInput(Engine& engine) {
    Scene& scene = engine.scene();
    const Input& input = engine.input();
    const Vec2 position = input.mousePosition();
    if (input.mouseScrollDelta() != Vec2{}) SendScroll(scene, position, input.mouseScrollDelta());

    if (input.GetMouseButtonDown()) {
        data_ = {};
        data_.position = data_.pressPosition = lastPosition_ = position;
        data_.pressEventCamera = Camera::Main(scene);
        Graphic* hit = RaycastTopmost(scene, position);
        GameObject* object = hit != nullptr ? &hit->gameObject() : nullptr;
        data_.pointerCurrentRaycast = object;
        GameObject* down = FindHandler<PointerDownHandler>(object);
        clickTarget_ = FindHandler<PointerClickHandler>(object);
        // An element that only handles clicks still counts as pressed, though just `down` gets
        // OnPointerDown. The drag target is looked up separately: for a button inside a scroll
        // view, the press belongs to the button and the drag to the view.
        data_.pointerPress = down != nullptr ? down : clickTarget_;
        data_.pointerDrag = FindHandler<DragHandler>(object);
        data_.eligibleForClick = true;
        pressed_ = true;
        Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
        return;
    }
    if (!pressed_) return;
    // Repeated each frame, because handlers or game code may have destroyed these objects since
    // the last one.
    if (!Alive(scene, data_.pointerPress)) data_.pointerPress = nullptr;
    if (!Alive(scene, data_.pointerDrag)) data_.pointerDrag = nullptr;
    if (!Alive(scene, clickTarget_)) clickTarget_ = nullptr;

    if (position != lastPosition_) {
        data_.delta = position - lastPosition_;
        data_.position = lastPosition_ = position;
        // Measured from where the press began, not from the last frame: with a threshold of 10, a
        // total move of (6, 8) starts the drag. Until then small jitters leave the click intact.
        // When the pressed object is also the drag target, it keeps its click.
        if (data_.pointerDrag != nullptr && !data_.dragging &&
            (position - data_.pressPosition).Length() >= dragThreshold) {
            data_.dragging = true;
            Send<BeginDragHandler>(data_.pointerDrag, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
            if (data_.pointerPress != data_.pointerDrag) {
                // Another element took the gesture over: the pressed one is let go, with no click.
                Send<PointerUpHandler>(data_.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
                data_.eligibleForClick = false;
                data_.pointerPress = nullptr;
            }
        }
        // The frame that begins a drag also sends its first OnDrag, after OnBeginDrag.
        if (data_.dragging) Send<DragHandler>(data_.pointerDrag, [&](DragHandler& h) { h.OnDrag(data_); });
    }
    // The second test catches a button that went down and up within one frame: the press branch
    // returns early, so the release is noticed here on the next frame.
    if (input.GetMouseButtonUp() || !input.GetMouseButton()) Release(scene, position);
}

void EventSystem::SendScroll(Scene& scene, Vec2 position, Vec2 notches) {
    Graphic* hit = RaycastTopmost(scene, position);
    GameObject* object = hit != nullptr ? &hit->gameObject() : nullptr;
    // Uses its own event data, so turning the wheel during a drag leaves the gesture in data_
    // untouched.
    PointerEventData data;
    data.position = data.pressPosition = position;
    data.scrollDelta = notches;
    data.pointerCurrentRaycast = object;
    data.pressEventCamera = Camera::Main(scene);
    Send<ScrollHandler>(FindHandler<ScrollHandler>(object), [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Release(Scene& scene, Vec2 position) {
    data_.position = position;
    pressed_ = false;
    // The pressed element gets its release wherever the pointer is now, and before the click.
    Send<PointerUpHandler>(data_.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    Graphic* hit = RaycastTopmost(scene, position);
    GameObject* object = hit != nullptr ? &hit->gameObject() : nullptr;
    data_.pointerCurrentRaycast = object;
    // Compares handlers, not graphics: pressing a button's label and releasing on its icon still
    // clicks, while releasing outside the button does not.
    if (data_.eligibleForClick && clickTarget_ != nullptr && FindHandler<PointerClickHandler>(object) == clickTarget_)
        Send<PointerClickHandler>(clickTarget_, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
    if (data_.dragging) Send<EndDragHandler>(data_.pointerDrag, [&](EndDragHandler& h) { h.OnEndDrag(data_); });
    data_.dragging = false;
    data_.pointerPress = data_.pointerDrag = nullptr;
    clickTarget_ = nullptr;
}

}  // namespace qb

/*
 * Positions an interface element relative to up to four neighbouring hooks and can stretch it to
 * fill the gap between opposite ones. A pass first refreshes the cached hook rectangles, then
 * works out the vertical and horizontal axes separately, and writes position and size at the end.
 * Passes repeat during play, so the element follows hooks that move or change size. The trait
 * functions turn hooks and offsets into scene data and back.
 */
#include "layout/ConstraintsAlignment.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

namespace qb {
namespace {

RectTransform* RectOf(GameObject* o) { return o != nullptr ? o->transform().AsRect() : nullptr; }

// A hook's extent beyond its local position along one axis.
float Extent(float size, float pivot) { return size * (1 - pivot); }

}  // namespace

void ConstraintsAlignment::Update() {
    if (Time().frameCount % 10 == 0) Initialize();
}

void ConstraintsAlignment::Initialize() {
    // A removed hook keeps its old rectangle here; the formulas test the hook itself.
    if (RectTransform* r = RectOf(hook.top)) topRect = r;
    if (RectTransform* r = RectOf(hook.bottom)) bottomRect = r;
    if (RectTransform* r = RectOf(hook.left)) leftRect = r;
    if (RectTransform* r = RectOf(hook.right)) rightRect = r;
    SetConstraints();
}

// A pair of opposite hooks takes precedence over a single one. The method works on the cached
// rectangles, so Initialize has to run first; while they are null, x and y stay as they are.
void ConstraintsAlignment::SetConstraints() {
    RectTransform* own = rectTransform();
    if (own == nullptr) return;
    // Read before the resize at the end, so placement beside a single hook uses the size from
    // before this pass.
    const Vec2 ownSize = own->sizeDelta();
    // A hook set in the scene whose object has no rectangle counts as missing.
    RectTransform* t = hook.top != nullptr ? topRect : nullptr;
    RectTransform* b = hook.bottom != nullptr ? bottomRect : nullptr;
    RectTransform* l = hook.left != nullptr ? leftRect : nullptr;
    RectTransform* r = hook.right != nullptr ? rightRect : nullptr;

    // Zero doubles as the mark of an axis without hooks; the end of the method then puts the
    // current coordinate back.
    float y = 0, h = 0;
    if (t != nullptr && b != nullptr) {
        const float ty = t->localPosition().y, by = b->localPosition().y;
        const float th = t->sizeDelta().y, bh = b->sizeDelta().y;
        // The middle of the gap, shifted by offsets and margin. A top hook at y 100 with height 20
        // and a bottom hook at -100 with height 40 have facing edges at 90 and -80, so the middle
        // is 5; an offset.top of 10 lowers it to -5.
        y = ((ty - th * 0.5f) + by + bh * 0.5f) * 0.5f - offset.top + offset.bottom + margin.y;
        // For the same hooks with pivots of 0.5, 200 - 10 - 20 leaves 170; offsets of 5 on both
        // sides take off 20, giving a height of 150.
        if (resizeCoordY)
            h = ty - by - Extent(th, t->pivot().y) - Extent(bh, b->pivot().y) - resizeValueY - 2 * offset.top -
                2 * offset.bottom;
    } else if (t != nullptr) {
        y = t->localPosition().y - Extent(t->sizeDelta().y, t->pivot().y) - offset.top - ownSize.y * 0.5f;
    } else if (b != nullptr) {
        y = b->localPosition().y + Extent(b->sizeDelta().y, b->pivot().y) + offset.bottom - ownSize.y * 0.5f;
    }

    float x = 0, w = 0;
    if (l != nullptr && r != nullptr) {
        const float rx = r->localPosition().x, lx = l->localPosition().x;
        const float rw = r->sizeDelta().x, lw = l->sizeDelta().x;
        x = ((rx - rw * 0.5f) + lx + lw * 0.5f) * 0.5f - offset.right + offset.left + margin.x;
        if (resizeCoordX)
            w = rx - lx - Extent(rw, r->pivot().x) - Extent(lw, l->pivot().x) - resizeValueX - 2 * offset.right -
                2 * offset.left;
    } else if (r != nullptr) {
        // Half the own width comes off because x is the element's centre here: a hook at 300, 100
        // wide with pivot 0.5, an own width of 60 and an offset of 10 give 300 - 50 - 10 - 30 =
        // 210.
        x = r->localPosition().x - Extent(r->sizeDelta().x, r->pivot().x) - offset.right - ownSize.x * 0.5f;
    } else if (l != nullptr) {
        x = l->localPosition().x + Extent(l->sizeDelta().x, l->pivot().x) + offset.left + ownSize.x * 0.5f;
    }

    const Vec3 current = own->localPosition();
    if (y == 0) y = current.y;
    if (x == 0) x = current.x;
    own->SetLocalPosition({x, y, 0});
    own->SetSizeDelta({resizeCoordX ? w : own->sizeDelta().x, resizeCoordY ? h : own->sizeDelta().y});
}

Json ValueTraits<ConstraintsAlignment::Hook>::ToJson(const ConstraintsAlignment::Hook& h) {
    return Json{{"top", ValueTraits<GameObject*>::ToJson(h.top)},
                {"bottom", ValueTraits<GameObject*>::ToJson(h.bottom)},
                {"left", ValueTraits<GameObject*>::ToJson(h.left)},
                {"right", ValueTraits<GameObject*>::ToJson(h.right)}};
}

// Entries are collected in a local and copied to out only once the whole object has been accepted,
// so a bad entry leaves out untouched. An absent key leaves its hook null.
Status ValueTraits<ConstraintsAlignment::Hook>::FromJson(const Json& j, ConstraintsAlignment::Hook& out,
                                                         const ValueContext& ctx) {
    if (!j.is_object()) return Error{"expected an object of hooks {top, bottom, left, right}, got " + DescribeJson(j)};
    ConstraintsAlignment::Hook read;
    for (auto& [key, value] : j.items()) {
        GameObject** slot = key == "top"      ? &read.top
                            : key == "bottom" ? &read.bottom
                            : key == "left"   ? &read.left
                            : key == "right"  ? &read.right
                                              : nullptr;
        if (slot == nullptr) return Error{"unknown hook \"" + key + "\" (expected top, bottom, left or right)"};
        if (auto err = ValueTraits<GameObject*>::FromJson(value, *slot, ctx); !err)
            return Error{key + ": " + err.ErrorText()};
    }
    out = read;
    return {};
}

void ValueTraits<ConstraintsAlignment::Hook>::Remap(ConstraintsAlignment::Hook& h, const CloneMap& map) {
    for (GameObject** o : {&h.top, &h.bottom, &h.left, &h.right}) *o = map.Map(*o);
}

Json ValueTraits<ConstraintsAlignment::Offset>::ToJson(const ConstraintsAlignment::Offset& o) {
    return Json{{"top", o.top}, {"bottom", o.bottom}, {"left", o.left}, {"right", o.right}};
}

// Absent sides read as 0; as with hooks, an error leaves out as it was.
Status ValueTraits<ConstraintsAlignment::Offset>::FromJson(const Json& j, ConstraintsAlignment::Offset& out,
                                                           const ValueContext& ctx) {
    if (!j.is_object())
        return Error{"expected an object of offsets {top, bottom, left, right}, got " + DescribeJson(j)};
    ConstraintsAlignment::Offset read;
    for (auto& [key, value] : j.items()) {
        float* slot = key == "top"      ? &read.top
                      : key == "bottom" ? &read.bottom
                      : key == "left"   ? &read.left
                      : key == "right"  ? &read.right
                                        : nullptr;
        if (slot == nullptr) return Error{"unknown offset \"" + key + "\" (expected top, bottom, left or right)"};
        if (auto err = ValueTraits<float>::FromJson(value, *slot, ctx); !err)
            return Error{key + ": " + err.ErrorText()};
    }
    out = read;
    return {};
}

}  // namespace qb

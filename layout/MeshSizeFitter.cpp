/*
 * Finds a height for the picture surface by trial, then places the surface and hangs a column of
 * elements under it. The search compares width / height with the picture's ratio after both are
 * cut to one decimal, so it settles on a near match, not an exact one. The surface must be placed
 * before the column, since the first element starts from its lower edge and later ones from the
 * element before.
 */
#include "layout/MeshSizeFitter.h"

#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"

namespace qb {
namespace {

// The float's default text form: general format, up to 7 significant digits ("1.777778", "12.5",
// "2", "1E-05").
std::string GeneralText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(v));
    return buffer;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string FloatText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    return buffer;
}

}  // namespace

// Both sides of the search go through this same arithmetic, so equal digits give identical floats
// and can be compared exactly. A one-character text such as "2" has no tenths and gives 2.0.
Result<float> MeshSizeFitter::SimplifyFloat(float x, float y) {
    const float v = x / y;
    const std::string text = GeneralText(v);
    if (text.empty() || !IsDigit(text[0])) return Error{"SimplifyFloat: " + text + " does not start with a digit"};
    const float a = static_cast<float>(text[0] - '0');
    const float d = text.size() >= 3 && IsDigit(text[2]) ? static_cast<float>(text[2] - '0') : 0.0f;
    return d * 0.1f + a;
}

// The bands meet at 1.5 and 2. A 1080 x 1920 screen (1.778) gets base 200, k 1.022 and r 1.778; a
// ratio of 1.333 gets 450, 0.85 and 0.667.
MeshSizeFitter::Placement MeshSizeFitter::PlacementFor(float ratio) {
    Placement p{};
    p.base = ratio > 2 ? 225.0f : (ratio >= 1.5f ? 200.0f : 450.0f);
    p.k = ratio < 1.5f ? 0.85f : 2.8f - ratio;
    p.r = ratio * 0.5f < 0.75f ? ratio * 0.5f : ratio;
    return p;
}

void MeshSizeFitter::Initialize() {
    const float screenW = static_cast<float>(engine().screenWidth());
    const float screenH = static_cast<float>(engine().screenHeight());
    const float ratio = screenH / screenW;
    const Placement placement = PlacementFor(ratio);
    const float base = placement.base;
    RectTransform* reference = fullscreen != nullptr ? fullscreen->transform().AsRect() : nullptr;
    const float w = (reference != nullptr ? reference->rect().width : 0) + 400;

    const Result<float> target = SimplifyFloat(originalVideoSize.x, originalVideoSize.y);
    if (!target) {
        Log("[MeshSizeFitter] " + target.ErrorText() + "; the picture keeps its size");
        return;
    }
    float f = base + w * 0.5f;
    Result<float> d = SimplifyFloat(w, f);
    int steps = 0;
    // A larger height lowers the ratio, so f shrinks while the target is above d. With w 1480 and
    // base 200, f starts at 940 (ratio 1.5); for a target of 1.7 it stops at 870 after 70 steps,
    // as 1480 / 870 = 1.701.
    while (d && d.Value() != target.Value()) {
        // Giving up is not a failure: the last height tried is still used below.
        if (steps == kMaxSearchSteps) {
            Log("[MeshSizeFitter] no height gives ratio " + FloatText(target.Value()) + " at width " + FloatText(w) +
                "; stopped at height " + FloatText(f) + " after " + std::to_string(steps) + " steps");
            break;
        }
        ++steps;
        if (target.Value() > d.Value()) {
            f -= 1;
        } else if (target.Value() < d.Value()) {
            f += 1;
        } else {
            break;  // the two cannot be compared
        }
        d = SimplifyFloat(w, f);
    }
    // Reached when f drops to zero or below, for instance. Nothing has been written yet, so the
    // column stays put too.
    if (!d) {
        Log("[MeshSizeFitter] " + d.ErrorText() + "; the picture keeps its size");
        return;
    }

    Transform& surface = transform();
    RectTransform* parentRect = surface.parent() != nullptr ? surface.parent()->AsRect() : nullptr;
    const float g = parentRect != nullptr ? parentRect->sizeDelta().y : 0;
    surface.SetLocalScale({w, f, 0});
    // Subtracting half of f keeps the upper edge at k * base + g / 2 whatever height was found.
    surface.SetLocalPosition({surface.localPosition().x, placement.k * base + (g * 0.5f - f * 0.5f), -1});

    const float r = placement.r;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Constraints& c = constraints[i];
        RectTransform* e = c.rect != nullptr ? c.rect->transform().AsRect() : nullptr;
        if (e == nullptr) continue;
        // Remembered in the component, so another run scales from the first height and not from an
        // already scaled one.
        if (c.sizeY == 0) c.sizeY = e->sizeDelta().y;
        if (c.resizeR) {
            Log("[MeshSizeFitter] Ratio: " + FloatText(r));
            // With r 1.778 a reference height of 300 becomes about 267.
            e->SetSizeDelta({e->sizeDelta().x, r * (c.sizeY * 0.5f)});
        }
        float top = 0;
        if (i == 0) {
            top = surface.localPosition().y - surface.localScale().y * 0.5f;
        } else {
            const Constraints& previous = constraints[i - 1];
            RectTransform* pe = previous.rect != nullptr ? previous.rect->transform().AsRect() : nullptr;
            // The previous element's local y is taken as its centre, whatever its pivot.
            top = pe != nullptr ? pe->localPosition().y - pe->sizeDelta().y * 0.5f - previous.paddingY : top;
        }
        const Vec3 p = e->localPosition();
        // Uses the height just set, so the resize has to come first. With top -100, height 80,
        // pivot 0.5 and padding 10, y is -150; the next element's top is then -200, so the
        // paddings of neighbours add up.
        e->SetLocalPosition({p.x, top - e->sizeDelta().y * (1 - e->pivot().y) - c.paddingY, 0});
    }
}

Json ValueTraits<MeshSizeFitter::Constraints>::ToJson(const MeshSizeFitter::Constraints& c) {
    return Json{{"rect", ValueTraits<GameObject*>::ToJson(c.rect)},
                {"paddingY", c.paddingY},
                {"sizeY", c.sizeY},
                {"resizeR", c.resizeR}};
}

// Absent keys keep their defaults, and out changes only when the whole object was read.
Status ValueTraits<MeshSizeFitter::Constraints>::FromJson(const Json& j, MeshSizeFitter::Constraints& out,
                                                          const ValueContext& ctx) {
    if (!j.is_object()) return Error{"expected an object {rect, paddingY, sizeY, resizeR}, got " + DescribeJson(j)};
    MeshSizeFitter::Constraints read;
    for (auto& [key, value] : j.items()) {
        Status err;
        if (key == "rect") {
            err = ValueTraits<GameObject*>::FromJson(value, read.rect, ctx);
        } else if (key == "paddingY") {
            err = ValueTraits<float>::FromJson(value, read.paddingY, ctx);
        } else if (key == "sizeY") {
            err = ValueTraits<float>::FromJson(value, read.sizeY, ctx);
        } else if (key == "resizeR") {
            err = ValueTraits<bool>::FromJson(value, read.resizeR, ctx);
        } else {
            err = Error{"unknown key (expected rect, paddingY, sizeY or resizeR)"};
        }
        if (!err) return Error{key + ": " + err.ErrorText()};
    }
    out = read;
    return {};
}

}  // namespace qb

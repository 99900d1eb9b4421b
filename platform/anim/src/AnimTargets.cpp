/*
 * Finds an object by its path and copies one animated value between it and a plain float array.
 * Transform values, the active flag and tints all travel through that array, so callers can treat
 * them alike. Reading and writing use the same component order, which is what lets a recorded
 * value be written back later.
 */
#include "platform/anim/src/AnimTargets.h"

#include "platform/anim/Tintable.h"
#include "platform/core/GameObject.h"

namespace qb::anim {
namespace {

Tintable* TintOf(const GameObject& o) {
    for (const auto& c : o.components()) {
        // A component marked destroyed is passed over, so a later live Tintable on the same object
        // can be found instead.
        if (auto* t = dynamic_cast<Tintable*>(c.get()); t != nullptr && !c->destroyed()) return t;
    }
    return nullptr;
}

}  // namespace

GameObject* FindTarget(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at != nullptr && !path.empty()) {
        // For "arm/hand" the first pass looks up "arm" and leaves "hand"; the second finds no
        // slash, looks up "hand" and empties the path, which ends the loop. A missing child ends
        // it early with null.
        const auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

bool ReadProperty(const GameObject& target, AnimProperty property, float* out) {
    const Transform& t = target.transform();
    switch (property) {
        case AnimProperty::LocalPosition: {
            const Vec3 p = t.localPosition();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
            return true;
        }
        case AnimProperty::LocalScale: {
            const Vec3 s = t.localScale();
            out[0] = s.x, out[1] = s.y, out[2] = s.z;
            return true;
        }
        case AnimProperty::LocalRotation: out[0] = t.localRotation(); return true;
        case AnimProperty::Active: out[0] = target.activeSelf() ? 1.0f : 0.0f; return true;
        case AnimProperty::Color:
        case AnimProperty::Alpha: {
            const Tintable* tint = TintOf(target);
            if (tint == nullptr) return false;
            const Color c = tint->GetTint();
            if (property == AnimProperty::Alpha) out[0] = c.a;
            else out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            return true;
        }
    }
    return false;
}

void WriteProperty(GameObject& target, AnimProperty property, const float* v, int width) {
    Transform& t = target.transform();
    switch (property) {
        case AnimProperty::LocalPosition: {
            Vec3 p = t.localPosition();
            p.x = v[0], p.y = v[1];
            // A two-value curve leaves the current z alone; the scale below follows the same rule.
            if (width > 2) p.z = v[2];
            t.SetLocalPosition(p);
            return;
        }
        case AnimProperty::LocalScale: {
            Vec3 s = t.localScale();
            s.x = v[0], s.y = v[1];
            if (width > 2) s.z = v[2];
            t.SetLocalScale(s);
            return;
        }
        case AnimProperty::LocalRotation: t.SetLocalRotation(v[0]); return;
        case AnimProperty::Active: {
            // Floats carry the flag, so 0.5 and above means active. SetActive is called on a
            // change only, because playback writes this value every frame.
            const bool shown = v[0] >= 0.5f;
            if (target.activeSelf() != shown) target.SetActive(shown);
            return;
        }
        case AnimProperty::Color:
        case AnimProperty::Alpha: {
            Tintable* tint = TintOf(target);
            if (tint == nullptr) return;
            Color c = tint->GetTint();
            // An alpha write keeps the colour, and a three-value colour write keeps the current
            // alpha.
            if (property == AnimProperty::Alpha) c.a = v[0];
            else c = {v[0], v[1], v[2], width > 3 ? v[3] : c.a};
            tint->SetTint(c);
            return;
        }
    }
}

}  // namespace qb::anim

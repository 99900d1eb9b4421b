/*
 * Builds a JSON description of one object: its names and flags, its transform, its rectangle if it
 * has one, and then an entry per live component of a registered type. Field values are read
 * through FieldInfo's get, so nothing here needs to know a concrete component type.
 */
#include "platform/core/Inspect.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace qb {
namespace {
Json V2(Vec2 v) { return Json::array({v.x, v.y}); }
Json V3(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

nlohmann::json DescribeObject(const GameObject& o) {
    Json s = Json::object();
    s["name"] = o.name();
    s["path"] = o.Path();
    s["tag"] = o.tag();
    s["active"] = o.activeSelf();
    s["activeInHierarchy"] = o.activeInHierarchy();
    const Transform& t = o.transform();
    s["localPosition"] = V3(t.localPosition());
    s["position"] = V3(t.position());
    s["rotation"] = t.rotation();
    s["localScale"] = V3(t.localScale());
    s["childCount"] = o.childCount();
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        // Components marked destroyed stay in the list until the scene's next flush, so they are
        // filtered here.
        if (!c->destroyed()) comps.push_back(std::string(c->TypeName()));
    }
    s["components"] = comps;
    if (const RectTransform* r = o.rectTransform()) {
        s["rect"] = {{"anchorMin", V2(r->anchorMin())},
                     {"anchorMax", V2(r->anchorMax())},
                     {"pivot", V2(r->pivot())},
                     {"anchoredPosition", V2(r->anchoredPosition())},
                     {"sizeDelta", V2(r->sizeDelta())}};
    }
    for (const auto& c : o.components()) {
        const TypeInfo* type = c->destroyed() ? nullptr : c->type();
        // A component of an unregistered type has no field list; it still shows up in "components"
        // by name.
        if (type == nullptr) continue;
        Json fields = Json::object();
        fields["enabled"] = c->enabled();
        for (const FieldInfo& f : type->fields) fields[f.name] = f.get(*c);
        std::string key = type->name;
        // Keys already in use, fixed ones such as "name" included, get a number: a second
        // component of type T becomes "T#2", a third "T#3".
        for (int n = 2; s.contains(key); ++n) key = type->name + "#" + std::to_string(n);
        s[key] = std::move(fields);
    }
    return s;
}

}  // namespace qb

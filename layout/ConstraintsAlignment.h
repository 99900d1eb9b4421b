#pragma once
// Places an element between hook elements, like ConstraintFitter, with its own formulas: a margin
// when it sits between two hooks, and sizes that take each hook's extent as size x (1 - pivot).
// Hooks share the element's parent. Runs when it starts and on every tenth frame; the hooks'
// rectangles are fetched anew each run, so hooks may be swapped at run time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace qb {

class ConstraintsAlignment : public Component {
public:
    struct Hook {
        GameObject* top = nullptr;
        GameObject* bottom = nullptr;
        GameObject* left = nullptr;
        GameObject* right = nullptr;
    };
    struct Offset {  // layout units
        float top = 0, bottom = 0, left = 0, right = 0;
    };

    Hook hook;
    Offset offset;
    Vec2 margin{};  // layout units: extra shift between two hooks
    bool resizeCoordY = false;
    float resizeValueY = 0;
    bool resizeCoordX = false;
    float resizeValueX = 0;
    RectTransform* topRect = nullptr;  // fetched by Initialize
    RectTransform* bottomRect = nullptr;
    RectTransform* leftRect = nullptr;
    RectTransform* rightRect = nullptr;

    void Initialize();
    void SetConstraints();

protected:
    void Start() override { Initialize(); }
    void Update() override;
};

// Written in scene data as objects: {"top": "Canvas/Menu/Bar", ...} and {"top": 10, ...}.
template <>
struct ValueTraits<ConstraintsAlignment::Hook> {
    static constexpr const char* Name() { return "hooks"; }
    static Json ToJson(const ConstraintsAlignment::Hook& h);
    static Status FromJson(const Json& j, ConstraintsAlignment::Hook& out, const ValueContext& ctx);
    static void Remap(ConstraintsAlignment::Hook& h, const CloneMap& map);
};

template <>
struct ValueTraits<ConstraintsAlignment::Offset> {
    static constexpr const char* Name() { return "offsets"; }
    static Json ToJson(const ConstraintsAlignment::Offset& o);
    static Status FromJson(const Json& j, ConstraintsAlignment::Offset& out, const ValueContext& ctx);
    static void Remap(ConstraintsAlignment::Offset&, const CloneMap&) {}
};

}  // namespace qb

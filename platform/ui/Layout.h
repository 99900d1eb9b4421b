#pragma once
// Automatic layout, run once per frame before drawing (the engine's layout step, LayoutSystem):
// size fitters take their element's preferred size, horizontal layout groups place their shown
// children in a row. All sizes are layout units.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"

namespace qb {

// Inner margins of a layout group: written [left, right, top, bottom] in scene data.
struct RectOffset {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

template <>
struct ValueTraits<RectOffset> {
    static constexpr const char* Name() { return "rect offset"; }
    static Json ToJson(const RectOffset& r) { return Json::array({r.left, r.right, r.top, r.bottom}); }
    static Status FromJson(const Json& j, RectOffset& out, const ValueContext& ctx);
    static void Remap(RectOffset&, const CloneMap&) {}
};

// Explicit sizes for layout; negative values are unset.
class LayoutElement : public Component, public LayoutSource {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    bool ignoreLayout = false;

    float PreferredWidth() override;
    float PreferredHeight() override;
    int LayoutPriority() const override { return 1; }
};

class HorizontalLayoutGroup : public Component, public LayoutSource {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;   // set the children's widths (preferred, plus a share of the room left)
    bool childControlHeight = false;  // set the children's heights
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Places the shown children now.
    void SetLayout();

    float PreferredWidth() override;
    float PreferredHeight() override;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

template <>
struct EnumNames<FitMode> {
    static constexpr std::array<const char*, 3> names{"Unconstrained", "MinSize", "PreferredSize"};
};

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
};

// The preferred size of an element along one axis: its layout source with the highest priority
// (LayoutElement, then Text or a layout group), else `fallback` (its current size when negative).
// A group that sets its children's sizes passes 0, so that a child without layout information does
// not keep the size the group gave it.
float PreferredSizeOf(GameObject& element, bool vertical, float fallback = -1);

class LayoutSystem final : public EngineSystem {
public:
    void OnLayout(Engine& engine) override;
    static void LayOutScene(Scene& scene);
};

}  // namespace qb

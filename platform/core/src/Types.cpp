/*
 * Gives the core component types their string names in the shared Registry: RegisterCoreTypes adds
 * each type and chains on its fields and operations as member pointers, while the EnumNames tables
 * hold the text for three enums. The tables stand above the function because a specialisation has
 * to be declared before the first use that would instantiate it.
 */
#include "platform/core/Types.h"

#include <array>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Registry.h"

namespace qb {

template <>
struct EnumNames<RenderMode> {
    // The length is fixed at 2: a third name does not compile, but dropping one leaves a null
    // pointer in its slot.
    static constexpr std::array<const char*, 2> names{"ScreenSpaceCamera", "WorldSpace"};
};
template <>
struct EnumNames<ScaleMode> {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array<const char*, 2> names{"MatchWidthOrHeight", "Expand"};
};

void RegisterCoreTypes() {
    Registry& r = Registry::Get();
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
    r.Add<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Op("Refresh", &Canvas::Refresh);
    r.Add<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace qb

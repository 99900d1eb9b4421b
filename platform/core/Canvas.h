#pragma once
// A canvas is the root of a user-interface tree; its rectangle transform is in layout units.
// ScreenSpaceCamera: the canvas covers the screen in front of the main camera; its layout size is the
// screen size divided by the CanvasScaler's scale factor, so one layout unit is scaleFactor pixels.
// WorldSpace: the canvas keeps its own placement and size, and its scale turns layout units into
// world units (the play field).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

enum class RenderMode { ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize follows a screen whose shape differs from the reference: blend the width and
// height ratios by matchWidthOrHeight, or Expand, the smaller ratio, so that the canvas holds at
// least the reference resolution in both directions.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    float planeDistance = 10;       // world units in front of the camera
    std::int32_t sortingOrder = 0;  // higher draws later (on top)

    // Places and sizes a screen-space canvas for the current screen and camera.
    void Refresh();
    float scaleFactor() const;

protected:
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }
};

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    float scaleFactor = 1;            // for ConstantPixelSize

    float ScaleFor(Vec2 screen) const;
};

}  // namespace qb

/*
 * Ties the font library and the event and layout systems to the engine while the runtime object
 * lives, and offers helpers that press an element, measure it and save a frame. Press and
 * measurement both carry points of the element's rectangle through WorldToScreen, so they follow
 * the main camera when there is one.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Portrait.h"
#include "platform/ui/Text.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {
UiRuntime::UiRuntime(Engine& engine, std::filesystem::path fontRoot) : engine_(&engine), fonts_(std::move(fontRoot)) {
    engine.Provide<FontLibrary>(&fonts_);
    engine.AddSystem(events_);
    engine.AddSystem(layout_);
}

UiRuntime::~UiRuntime() {
    // The engine was given members of this object, so they are taken out before they are
    // destroyed; the engine has to outlive this object.
    engine_->RemoveSystem(events_);
    engine_->RemoveSystem(layout_);
    engine_->Provide<FontLibrary>(nullptr);
}

bool QueuePressAtCentre(Engine& engine, const GameObject& object) {
    const RectTransform* rt = object.rectTransform();
    if (rt == nullptr) return false;
    const Vec3 world = rt->TransformPoint(Vec3(rt->rect().Center(), 0));
    const Vec2 screen = WorldToScreen(object.scene(), world);
    engine.input().Queue({PointerEventKind::Down, screen});
    engine.input().Queue({PointerEventKind::Up, screen});
    // True says only that both events are queued, not that anything took the press.
    return true;
}

std::optional<Rect> ScreenRectOf(const GameObject& element) {
    const RectTransform* rt = element.rectTransform();
    if (rt == nullptr) return std::nullopt;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    Vec2 low = WorldToScreen(element.scene(), corners[0]), high = low;
    for (const Vec3& corner : corners) {
        const Vec2 p = WorldToScreen(element.scene(), corner);
        // A turned element gets the upright box around it: a 100-pixel square turned by 45 degrees
        // measures about 141 each way.
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

Status SaveScreenshot(Renderer& renderer, const std::string& file) { return SavePng(renderer.CaptureFrame(), file); }

}  // namespace qb

#pragma once
// What the renderer asks of anything it draws. The renderer walks each canvas (and the world) in
// hierarchy order and calls Render on every shown, enabled Renderable; a Renderable hands it quads.
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Texture;

// One textured quad with corners in world space: lower-left, upper-left, upper-right, lower-right.
struct Quad {
    const Texture* texture = nullptr;  // null: a plain coloured quad
    Vec3 corners[4];
    Rect uv{0, 0, 1, 1};  // normalised, v downwards from the image's top row
    Color color{1, 1, 1, 1};
};

class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void DrawQuad(const Quad& quad) = 0;
    // A texture by resource path ("Images/Fortuna/Particle1"); `pixelSize` is how big it will be drawn
    // on screen, so vector images can be rasterised sharply. Null (logged once) when missing.
    virtual const Texture* GetTexture(std::string_view resourcePath, Vec2 pixelSize) = 0;
    // Screen pixels per world unit at the current camera.
    virtual float PixelsPerUnit() const = 0;
};

class Renderable : public Component {
public:
    virtual void Render(RenderContext& context) = 0;
};

}  // namespace qb

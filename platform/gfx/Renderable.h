#pragma once
// What the renderer asks of anything it draws. The renderer walks each canvas (and the world) in
// hierarchy order and calls Render on every shown, enabled Renderable; a Renderable hands it quads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Texture;
struct Bitmap;

// One textured quad with corners in world space: lower-left, upper-left, upper-right, lower-right.
struct Quad {
    const Texture* texture = nullptr;  // null: a plain coloured quad
    Vec3 corners[4];
    Rect uv{0, 0, 1, 1};  // normalised, v downwards from the image's top row
    Color color{1, 1, 1, 1};
};

// What a sprite is, known without rasterising it.
struct SpriteShape {
    Vec2 size;         // its own size (as Texture::size gives it)
    float border = 0;  // of each edge, in the units of `size`, what is drawn unstretched (Sprite::border)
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
    // The sprite at a resource path, before any raster of it is asked for; none when missing (logged
    // once) or where the context cannot tell.
    virtual std::optional<SpriteShape> GetSpriteShape(std::string_view resourcePath) {
        (void)resourcePath;
        return std::nullopt;
    }
    // A picture the caller makes itself (a text raster), kept by the renderer under `id` (see
    // NextGeneratedTextureId) until `version` changes; `make` runs only then. Null when nothing can be made.
    virtual const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                               const std::function<Bitmap()>& make) {
        (void)id;
        (void)version;
        (void)make;
        return nullptr;
    }
    // Whether a picture made on the loop (a text's layout and raster) may be made now: not once a frame
    // held back for its pictures has spent its share of time on them; the rest waits for the next frame.
    virtual bool MayGenerate() { return true; }
    // The part of the world that drawing can reach now (the frame, within any clip area around what is
    // being drawn), so that a long text makes pictures only of what shows; none when unknown.
    virtual std::optional<Rect> VisibleWorldRect() const { return std::nullopt; }
};

// A fresh id for GetGeneratedTexture, unique for the life of the process.
std::uint64_t NextGeneratedTextureId();
// The same for a picture worth keeping only while it is drawn (a band of a tall text): the renderer
// lets it go once it has not been drawn for a moment (scrolled far away, its panel closed), and it is
// made again should it show once more.
std::uint64_t NextPassingTextureId();
bool IsPassingTextureId(std::uint64_t id);

class Renderable : public Component {
public:
    virtual void Render(RenderContext& context) = 0;
    // World renderables outside canvases and canvases are drawn together, lower orders first; equal
    // orders keep scene order.
    virtual std::int32_t SortingOrder() const { return 0; }
};

// A component whose rectangle clips what its object's children draw (a scroll view's viewport).
// The renderer and the pointer raycast both honour it.
class ClipArea {
public:
    virtual ~ClipArea() = default;
    // Corners in world space as RectTransform::GetWorldCorners gives them; false: no clipping now.
    virtual bool ClipCorners(Vec3 out[4]) const = 0;
};

}  // namespace qb

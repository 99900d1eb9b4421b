#include "platform/gfx/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/gfx/Texture.h"

namespace qb {

void SpriteRenderer::Render(RenderContext& context) {
    if (sprite.empty()) return;
    const Affine m = transform().WorldMatrix();
    const Vec2 axis = m.AxisScale();
    if (axis.x == 0 || axis.y == 0) return;  // scaled to nothing: no picture to draw, none to rasterise
    // First ask at the requested size; a (0, 0) size needs the sprite's own size, known once loaded.
    Vec2 world = size;
    const Texture* texture = context.GetTexture(sprite, (world.Scale(axis)) * context.PixelsPerUnit());
    if (texture == nullptr) return;
    if (world.x <= 0 || world.y <= 0) {
        world = texture->size() / (pixelsPerUnit > 0 ? pixelsPerUnit : 100);
        texture = context.GetTexture(sprite, world.Scale(axis) * context.PixelsPerUnit());
        if (texture == nullptr) return;
    }
    const Vec2 half = world / 2;
    Quad quad;
    quad.texture = texture;
    quad.color = color;
    quad.corners[0] = m.Apply({-half.x, -half.y, 0});
    quad.corners[1] = m.Apply({-half.x, half.y, 0});
    quad.corners[2] = m.Apply({half.x, half.y, 0});
    quad.corners[3] = m.Apply({half.x, -half.y, 0});
    context.DrawQuad(quad);
}

}  // namespace qb

#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Texture.h"

namespace qb {

void Image::Render(RenderContext& context) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    Rect r = rt->rect();
    const Affine m = transform().WorldMatrix();
    Quad quad;
    quad.color = DrawColor();
    if (!sprite.empty()) {
        const Vec2 axis = m.AxisScale();
        const Vec2 pixels = Vec2{r.width * axis.x, r.height * axis.y} * context.PixelsPerUnit();
        // Sized or scaled to nothing (a panel scaled shut): no picture to draw, none to rasterise.
        if (pixels.x == 0 || pixels.y == 0) return;
        quad.texture = context.GetTexture(sprite, pixels);
        if (quad.texture == nullptr) return;  // missing sprite: logged by the resources, draws nothing
        const Vec2 own = quad.texture->size();
        if (coverAspect && own.x > 0 && own.y > 0 && r.width > 0 && r.height > 0 && axis.x > 0 && axis.y > 0) {
            // Of the sprite, the centred part with the drawn rectangle's proportions.
            const float drawn = (r.width * axis.x) / (r.height * axis.y), picture = own.x / own.y;
            // Asked for at the covering size, so the kept part is as sharp as the rest of the screen.
            const float cover = std::max(pixels.x / own.x, pixels.y / own.y);
            if (const Texture* sharp = context.GetTexture(sprite, own * cover)) quad.texture = sharp;
            if (drawn < picture) {
                const float keep = drawn / picture;
                quad.uv = {(1 - keep) / 2, 0, keep, 1};
            } else {
                const float keep = picture / drawn;
                quad.uv = {0, (1 - keep) / 2, 1, keep};
            }
        } else if (preserveAspect && own.x > 0 && own.y > 0 && r.width > 0 && r.height > 0) {
            // Fitted as drawn: a parent scaled unevenly (a fitted surface) leaves the picture's shape alone.
            const Vec2 on = {axis.x > 0 ? axis.x : 1, axis.y > 0 ? axis.y : 1};
            const float fit = std::min(r.width * on.x / own.x, r.height * on.y / own.y);
            const Vec2 size{own.x * fit / on.x, own.y * fit / on.y};
            const Vec2 c = r.Center();
            r = {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        }
    }
    quad.corners[0] = m.Apply({r.x, r.y, 0});
    quad.corners[1] = m.Apply({r.x, r.y + r.height, 0});
    quad.corners[2] = m.Apply({r.x + r.width, r.y + r.height, 0});
    quad.corners[3] = m.Apply({r.x + r.width, r.y, 0});
    context.DrawQuad(quad);
}

}  // namespace qb

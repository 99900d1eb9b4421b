#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gfx/Texture.h"

namespace qb {
namespace {

// A picture with a border over a rectangle of any shape, as nine pieces: the corners at their own
// size (a sprite unit is a layout unit of the rectangle), the edges stretched along their length and
// the middle both ways. The raster is of the whole sprite at that size, small however large the
// rectangle: a screen-high panel costs no more memory than a small one.
void RenderSliced(RenderContext& context, const std::string& sprite, const SpriteShape& shape, Rect r, const Affine& m,
                  Vec2 pixelsPerUnit, Color color) {
    const Vec2 own = shape.size;
    if (!(own.x > 0) || !(own.y > 0) || !(r.width > 0) || !(r.height > 0)) return;
    // A rectangle narrower than its two borders shrinks them evenly: the corners stay round.
    const float fit = std::min({1.0f, r.width / (2 * shape.border), r.height / (2 * shape.border)});
    const Texture* texture = context.GetTexture(sprite, {own.x * fit * pixelsPerUnit.x, own.y * fit * pixelsPerUnit.y});
    if (texture == nullptr) return;
    const float edge = shape.border * fit;
    const float xs[4] = {r.x, r.x + edge, r.x + r.width - edge, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - edge, r.y + edge, r.y};  // from the top
    const float us[4] = {0, shape.border / own.x, 1 - shape.border / own.x, 1};
    const float vs[4] = {0, shape.border / own.y, 1 - shape.border / own.y, 1};
    Quad quad;
    quad.texture = texture;
    quad.color = color;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float x0 = xs[column], x1 = xs[column + 1], top = ys[row], bottom = ys[row + 1];
            if (!(x1 > x0) || !(top > bottom)) continue;  // a middle with nothing to stretch
            quad.uv = {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
            quad.corners[0] = m.Apply({x0, bottom, 0});
            quad.corners[1] = m.Apply({x0, top, 0});
            quad.corners[2] = m.Apply({x1, top, 0});
            quad.corners[3] = m.Apply({x1, bottom, 0});
            context.DrawQuad(quad);
        }
    }
}

}  // namespace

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
        if (!coverAspect && !preserveAspect) {
            if (!shape_ || shapeOf_ != sprite) {
                shape_ = context.GetSpriteShape(sprite);
                shapeOf_ = sprite;
            }
            if (shape_ && shape_->border > 0) {
                RenderSliced(context, sprite, *shape_, r, m, axis * context.PixelsPerUnit(), quad.color);
                return;
            }
        }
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

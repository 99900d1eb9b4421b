#include "platform/ui/Image.h"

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
        if (preserveAspect && own.x > 0 && own.y > 0 && r.width > 0 && r.height > 0) {
            const float fit = std::min(r.width / own.x, r.height / own.y);
            const Vec2 size = own * fit;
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

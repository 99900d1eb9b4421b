/*
 * Draws a live likeness of another object inside this one's rectangle. Render works out the
 * transform from the source's place to its own, wraps the render context in one that applies it,
 * and has the source's renderables draw through that. They run their usual Render and the source
 * itself is not moved.
 */
#include "platform/ui/Portrait.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

namespace qb {
namespace {

// Hands quads on with their corners carried from the source's place to the portrait's.
class MovedContext final : public RenderContext {
public:
    MovedContext(RenderContext& inner, const Affine& move, float depth)
        : inner_(inner), move_(move), depth_(depth), scale_(move.AxisScale().x) {}
    void DrawQuad(const Quad& quad) override {
        Quad moved = quad;
        for (Vec3& c : moved.corners) {
            c = move_.Apply(c);
            // Puts the whole likeness at the portrait's depth, whatever depths the parts have at
            // the source.
            c.z = depth_;
        }
        inner_.DrawQuad(moved);
    }
    const Texture* GetTexture(std::string_view path, Vec2 pixelSize) override {
        return inner_.GetTexture(path, pixelSize);
    }
    // Pictures are asked for at the size they are drawn here, not at the source's.
    float PixelsPerUnit() const override { return inner_.PixelsPerUnit() * scale_; }
    std::optional<SpriteShape> GetSpriteShape(std::string_view path) override { return inner_.GetSpriteShape(path); }
    bool MayGenerate() override { return inner_.MayGenerate(); }
    const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                       const std::function<Bitmap()>& make) override {
        return inner_.GetGeneratedTexture(id, version, make);
    }

private:
    RenderContext& inner_;
    Affine move_;
    float depth_;
    float scale_;
};

// Draws an object's own components first and then its children in order, depth first. Portraits
// are skipped, so one that lies within its own source doesn't draw itself without end.
void DrawLikeness(GameObject& object, RenderContext& context) {
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->destroyed() || dynamic_cast<Portrait*>(c.get()) != nullptr) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get())) r->Render(context);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.child(i);
        if (child != nullptr && child->activeSelf() && !child->destroyed()) DrawLikeness(*child, context);
    }
}

}  // namespace

void Portrait::Render(RenderContext& context) {
    RectTransform* own = rectTransform();
    // Looks at the source's own active flag and not its parents', so a source kept under an
    // inactive parent can still be shown.
    if (source == nullptr || own == nullptr || source->destroyed() || !source->activeSelf()) return;
    const RectTransform* from = source->rectTransform();
    if (from == nullptr) return;
    const Rect src = from->rect(), dst = own->rect();
    // Guards the divisions below; written this way it turns away NaN as well.
    if (!(src.width > 0) || !(src.height > 0)) return;
    // The smaller ratio keeps the whole source inside: 200 by 100 into 100 by 100 with fill 1
    // gives scale 0.5, so 100 by 50.
    const float scale = fill * std::min(dst.width / src.width, dst.height / src.height);
    // The offset d - s * scale brings the source's centre exactly onto the centre of this
    // rectangle.
    const Vec2 s = src.Center(), d = dst.Center();
    // Source world -> source local (upright) -> fitted into this rectangle -> world.
    const Affine fit = Affine::Compose({d.x - s.x * scale, d.y - s.y * scale, 0}, 0, {scale, scale, 1});
    const Affine ownWorld = transform().WorldMatrix();
    const Affine move = ownWorld * fit * source->transform().WorldMatrix().Inverse();
    MovedContext moved(context, move, ownWorld.tz);
    DrawLikeness(*source, moved);
}

}  // namespace qb

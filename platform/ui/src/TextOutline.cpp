/*
 * Draws an outline as several copies of one text, spaced evenly on a circle around its place. Each
 * Render first copies the wording and layout settings from source into the Text on the same
 * object, then draws that Text once per direction. For each copy a ShiftedContext stands between
 * the Text and the real context and moves the quads, so the transform stays put.
 */
#include "platform/ui/TextOutline.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace qb {
namespace {

// Hands the text's quads on, moved by a world offset.
class ShiftedContext final : public RenderContext {
public:
    ShiftedContext(RenderContext& inner, Vec3 shift) : inner_(inner), shift_(shift) {}
    void DrawQuad(const Quad& quad) override {
        Quad moved = quad;
        for (Vec3& c : moved.corners) c = c + shift_;
        inner_.DrawQuad(moved);
    }
    const Texture* GetTexture(std::string_view path, Vec2 pixelSize) override {
        return inner_.GetTexture(path, pixelSize);
    }
    float PixelsPerUnit() const override { return inner_.PixelsPerUnit(); }
    const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                       const std::function<Bitmap()>& make) override {
        return inner_.GetGeneratedTexture(id, version, make);
    }

private:
    RenderContext& inner_;
    Vec3 shift_;
};

}  // namespace

// Colour is not copied, so the halo keeps its own. The strings are assigned only when they differ,
// which spares a copy on each render. source must not be null here; Render checks that first.
void TextOutline::Follow(Text& halo) const {
    if (halo.text != source->text) halo.text = source->text;
    if (halo.font != source->font) halo.font = source->font;
    halo.fontSize = source->fontSize;
    halo.alignment = source->alignment;
    halo.wordWrap = source->wordWrap;
    halo.lineSpacing = source->lineSpacing;
    halo.bold = source->bold;
    halo.richText = source->richText;
}

void TextOutline::Render(RenderContext& context) {
    Text* halo = GetComponent<Text>();
    if (halo == nullptr || source == nullptr || !source->IsActiveAndEnabled() || directions <= 0) return;
    Follow(*halo);
    if (halo->text.empty()) return;
    const Affine m = transform().WorldMatrix();
    const Vec3 origin = m.Apply({0, 0, 0});
    // Four directions give a step of 90 degrees and a start of 45, so a distance of 10 first lands
    // near (7.07, 7.07).
    const float step = 6.2831853f / static_cast<float>(directions);
    // Four copies sit on the diagonals; eight add the axes.
    const float start = directions == 4 ? step / 2 : 0;
    for (int i = 0; i < directions; ++i) {
        const float a = start + step * static_cast<float>(i);
        // Subtracting the transformed origin drops the translation but keeps rotation and scale: a
        // distance of 2 under a scale of 3 shifts by 6.
        const Vec3 to = m.Apply({distance * std::cos(a), distance * std::sin(a), 0});
        ShiftedContext shifted(context, to - origin);
        halo->Render(shifted);
    }
}

}  // namespace qb

#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/src/TextLayout.h"
#include "platform/ui/src/UiSpace.h"

namespace qb {
namespace {
constexpr int kStripRows = 2048;  // tall texts are uploaded in strips, within any texture size limit
}

Text::Text() : layout_(std::make_unique<TextLayout>()) {}
Text::~Text() = default;

Text::Key Text::CurrentKey(float scale) const {
    const RectTransform* rt = rectTransform();
    const Vec2 size = rt != nullptr ? rt->size() : Vec2{};
    return {text,     font,  fontSize,     alignment,    wordWrap, lineSpacing, bold,
            richText, color, outlineWidth, outlineColor, size,     scale};
}

// The layout request for the current key.
TextLayoutInput Text::LayoutInput() const {
    TextLayoutInput in;
    in.text = &parsed_;
    in.family = key_.font;
    in.fontSize = key_.fontSize;
    in.scale = key_.scale;
    in.color = key_.color;
    in.bold = key_.bold;
    in.wrap = key_.wordWrap;
    in.boxWidth = key_.size.x * key_.scale;
    in.boxHeight = key_.size.y * key_.scale;
    in.alignment = key_.alignment;
    in.lineSpacing = key_.lineSpacing;
    return in;
}

bool Text::KeyMatches(float scale) const {
    if (!hasKey_) return false;
    const RectTransform* rt = rectTransform();
    const Vec2 size = rt != nullptr ? rt->size() : Vec2{};
    return key_.text == text && key_.font == font && key_.fontSize == fontSize && key_.alignment == alignment &&
           key_.wordWrap == wordWrap && key_.lineSpacing == lineSpacing && key_.bold == bold &&
           key_.richText == richText && key_.color == color && key_.outlineWidth == outlineWidth &&
           key_.outlineColor == outlineColor && key_.size == size && key_.scale == scale;
}

bool Text::KeyMatchesWhileScaling(float scale) {
    // Once a frame: is the scale on the move (a pulsing button, a panel scaling open)?
    if (const std::int64_t frame = engine().time().frameCount; frame != seenFrame_) {
        scaling_ = seenFrame_ >= 0 && scale != seenScale_;
        seenScale_ = scale;
        seenFrame_ = frame;
    }
    // While it moves, the raster made at a nearby scale is drawn scaled with it instead of being laid
    // out and rasterised again every frame; the frame it stands still lays out afresh, sharp.
    constexpr float kSlack = 0.1f;
    if (!scaling_ || !hasKey_ || key_.scale <= 0 || std::abs(scale / key_.scale - 1) > kSlack) return false;
    return KeyMatches(key_.scale);
}

const RichText& Text::parsed() {
    EnsureLayout();
    return parsed_;
}

bool Text::EnsureLayout() {
    const float scale = PixelsPerLayoutUnit();
    if (KeyMatches(scale) || KeyMatchesWhileScaling(scale)) return layout_->ok;
    Key key = CurrentKey(scale);
    FontLibrary* fonts = engine().Service<FontLibrary>();
    if (fonts == nullptr) {
        if (!warnedNoFonts_) Log("Text: no font library provided, texts draw nothing: " + gameObject().Path());
        warnedNoFonts_ = true;
        return false;
    }
    const bool textChanged = !hasKey_ || key.text != key_.text || key.richText != key_.richText;
    key_ = std::move(key);
    hasKey_ = true;
    if (textChanged) parsed_ = key_.richText ? ParseRichText(key_.text) : PlainText(key_.text);
    *layout_ = LayOutText(*fonts, LayoutInput());
    ++layoutCount_;
    rasterDirty_ = true;
    ++version_;
    return layout_->ok;
}

Rect Text::LocalRectOf(const Rect& pixels) const {
    // Pixels (y down from the rectangle's top) to the element's own space (y up, pivot at the origin).
    const Rect r = rectTransform()->rect();
    const float s = key_.scale;
    return {r.x + pixels.x / s, r.y + r.height - (pixels.y + pixels.height) / s, pixels.width / s, pixels.height / s};
}

void Text::Render(RenderContext& context) {
    if (rectTransform() == nullptr || text.empty()) return;
    // Scaled shut (a closed panel): nothing shows, and the layout made for its open size is kept.
    const Vec2 axis = transform().WorldMatrix().AxisScale();
    if (axis.x == 0 || axis.y == 0 || !EnsureLayout()) return;
    if (rasterDirty_) {
        RasterWindow window;
        raster_ = RasteriseText(*layout_, &window);
        if (key_.outlineWidth > 0) AddHalo(raster_, window, key_.outlineWidth * key_.scale, key_.outlineColor);
        rasterLeft_ = window.left;
        rasterTop_ = window.top;
        rasterDirty_ = false;
        if (window.clipped && !warnedClipped_) {
            Log("Text: too large to draw whole, clipped to " + std::to_string(raster_.width) + "x" +
                std::to_string(raster_.height) + " pixels: " + gameObject().Path());
            warnedClipped_ = true;
        }
    }
    if (raster_.empty()) return;
    const int strips = (raster_.height + kStripRows - 1) / kStripRows;
    while (static_cast<int>(stripIds_.size()) < strips) stripIds_.push_back(NextGeneratedTextureId());
    const Affine m = transform().WorldMatrix();
    for (int s = 0; s < strips; ++s) {
        const int row0 = s * kStripRows;
        const int rows = std::min(kStripRows, raster_.height - row0);
        // Captures only what fits std::function's own storage: drawing an unchanged text allocates nothing.
        const Texture* texture = context.GetGeneratedTexture(stripIds_[static_cast<std::size_t>(s)], version_, [this, s] {
            const int first = s * kStripRows;
            const int count = std::min(kStripRows, raster_.height - first);
            Bitmap strip(raster_.width, count);
            const std::size_t rowBytes = static_cast<std::size_t>(raster_.width) * 4;
            std::memcpy(strip.rgba.data(), raster_.rgba.data() + static_cast<std::size_t>(first) * rowBytes,
                        rowBytes * static_cast<std::size_t>(count));
            return strip;
        });
        if (texture == nullptr) continue;
        const float top = rasterTop_ + static_cast<float>(row0);
        const float height = static_cast<float>(rows);
        const Rect local = LocalRectOf({rasterLeft_, top, static_cast<float>(raster_.width), height});
        Quad quad;
        quad.texture = texture;
        quad.color = {tint.r, tint.g, tint.b, tint.a};  // the raster carries the text's own colours
        quad.corners[0] = m.Apply({local.x, local.y, 0});
        quad.corners[1] = m.Apply({local.x, local.y + local.height, 0});
        quad.corners[2] = m.Apply({local.x + local.width, local.y + local.height, 0});
        quad.corners[3] = m.Apply({local.x + local.width, local.y, 0});
        context.DrawQuad(quad);
    }
}

float Text::PreferredHeight() {
    if (!EnsureLayout()) return 0;
    return layout_->contentHeight / key_.scale;
}

float Text::PreferredWidth() {
    if (!EnsureLayout()) return 0;
    if (!key_.wordWrap) return layout_->widestLine / key_.scale;
    // The unwrapped width needs a layout of its own; it is asked rarely (layout groups).
    FontLibrary* fonts = engine().Service<FontLibrary>();
    TextLayoutInput in = LayoutInput();
    in.wrap = false;
    in.boxWidth = 0;
    in.boxHeight = 0;
    in.alignment = TextAnchor::UpperLeft;
    return LayOutText(*fonts, in).widestLine / key_.scale;
}

LinkHit Text::FindIntersectingLink(Vec2 screenPoint, const Camera* camera) {
    if (rectTransform() == nullptr || !EnsureLayout()) return {};
    const Vec3 world = ScreenToWorld(gameObject().scene(), screenPoint, camera);
    const Vec3 local = transform().InverseTransformPoint(world);
    for (const LinkBox& box : layout_->links) {
        if (LocalRectOf(box.rect).Contains(local.xy())) {
            const std::size_t i = static_cast<std::size_t>(box.link);
            return {box.link, i < parsed_.links.size() ? parsed_.links[i] : std::string{}};
        }
    }
    return {};
}

}  // namespace qb

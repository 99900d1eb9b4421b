#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

// A raster of the text over `local` (the element's own space), placed by the element's matrix. The
// raster carries the text's own colours; `tint` only scales them.
void DrawPicture(RenderContext& context, const Texture* texture, const Rect& local, const Affine& m, Color tint) {
    Quad quad;
    quad.texture = texture;
    quad.color = {tint.r, tint.g, tint.b, tint.a};
    quad.corners[0] = m.Apply({local.x, local.y, 0});
    quad.corners[1] = m.Apply({local.x, local.y + local.height, 0});
    quad.corners[2] = m.Apply({local.x + local.width, local.y + local.height, 0});
    quad.corners[3] = m.Apply({local.x + local.width, local.y, 0});
    context.DrawQuad(quad);
}
}  // namespace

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
    return TextMatches() && key_.font == font && key_.fontSize == fontSize && key_.alignment == alignment &&
           key_.wordWrap == wordWrap && key_.lineSpacing == lineSpacing && key_.bold == bold &&
           key_.richText == richText && key_.color == color && key_.outlineWidth == outlineWidth &&
           key_.outlineColor == outlineColor && key_.size == size && key_.scale == scale;
}

bool Text::TextMatches() const {
    if (text.size() != key_.text.size()) return false;
    if (text.size() <= kLongTextBytes) return text == key_.text;
    // A long text is compared whole once a frame: asked again in the same frame with the same buffer,
    // it is taken as unchanged (a change made in place shows in the next frame).
    const std::int64_t frame = engine().time().frameCount;
    if (frame == textSeenFrame_ && text.data() == textSeenData_) return true;
    if (text != key_.text) return false;
    textSeenFrame_ = frame;
    textSeenData_ = text.data();
    return true;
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

bool Text::EnsureLayout() { return EnsureLayout(PixelsPerLayoutUnit()); }

bool Text::EnsureLayout(float scale) {
    if (long_ && hasKey_) {
        // A long text's lines do not depend on its rectangle's height, which follows them as they grow.
        const RectTransform* rt = rectTransform();
        if (rt != nullptr && rt->size().x == key_.size.x) key_.size.y = rt->size().y;
    }
    if (KeyMatches(scale) || KeyMatchesWhileScaling(scale)) {
        if (long_) ContinueLayout();
        return layout_->ok;
    }
    Key key = CurrentKey(scale);
    FontLibrary* fonts = engine().Service<FontLibrary>();
    if (fonts == nullptr) {
        if (!warnedNoFonts_) Log("Text: no font library provided, texts draw nothing: " + gameObject().Path());
        warnedNoFonts_ = true;
        return false;
    }
    const bool textChanged = !hasKey_ || key.text != key_.text || key.richText != key_.richText;
    // An unchanged text keeps its buffer, which a long text's parse may still be reading.
    if (!textChanged) key.text.swap(key_.text);
    key_ = std::move(key);
    hasKey_ = true;
    ++layoutCount_;
    rasterDirty_ = true;
    ++version_;
    if (key_.text.size() > kLongTextBytes && key_.wordWrap) {
        StartLongLayout(textChanged);
        return layout_->ok;
    }
    long_ = false;
    parse_.reset();
    layouter_.reset();
    for (Band& band : bands_) band.index = kNoBand;
    laidOut_ = true;
    noteShown_.clear();
    noteRaster_ = {};
    noteHeight_ = 0;
    if (textChanged) parsed_ = key_.richText ? ParseRichText(key_.text) : PlainText(key_.text);
    *layout_ = LayOutText(*fonts, LayoutInput());
    // One too large for a raster stays whole, drawn clipped as it always was.
    const double width = std::ceil(static_cast<double>(layout_->right) - layout_->left);
    const double height = std::ceil(static_cast<double>(layout_->bottom) - layout_->top);
    banded_ = key_.outlineWidth <= 0 && height > kBandedRows && width <= kMaxTextRasterWidth &&
              width * height <= static_cast<double>(kMaxTextRasterPixels);
    if (banded_) raster_ = {};
    return layout_->ok;
}

void Text::StartLongLayout(bool textChanged) {
    if (!long_ || textChanged) parse_.reset();
    long_ = true;
    banded_ = false;
    laidOut_ = false;
    raster_ = {};
    rasterWidth_ = rasterHeight_ = 0;
    layouter_.reset();
    if (textChanged) {
        parsed_ = {};
        if (key_.richText) parse_ = std::make_unique<RichTextParse>(key_.text);
        else parsed_ = PlainText(key_.text);
    }
    *layout_ = TextLayout{};
    layout_->ok = true;
    layout_->align = AnchorFraction(key_.alignment);
    for (Band& band : bands_) band.index = kNoBand;
    noteShown_.clear();
    noteHeight_ = 0;
    // The frame that takes the new text (and copies it) lays none of it out: the first slice is the next's.
    steppedFrame_ = engine().time().frameCount;
    if (FontLibrary* fonts = engine().Service<FontLibrary>()) UpdateNote(*fonts);
}

// One slice of a long text's parse or layout a frame, however often the frame asks.
void Text::ContinueLayout() {
    const std::int64_t frame = engine().time().frameCount;
    if (laidOut_ || frame == steppedFrame_) return;
    steppedFrame_ = frame;
    FontLibrary* fonts = engine().Service<FontLibrary>();
    if (fonts == nullptr) return;
    if (parse_ != nullptr) {
        if (parse_->Step(kParseSliceBytes)) {
            parsed_ = parse_->Take();
            parse_.reset();
        }
    } else {
        if (layouter_ == nullptr) {
            longInput_ = std::make_unique<TextLayoutInput>(LayoutInput());
            layouter_ = std::make_unique<TextLayouter>(*fonts, *longInput_, *layout_);
        }
        laidOut_ = layouter_->Step(kLayoutSliceBytes);
        if (laidOut_) layouter_.reset();
    }
    UpdateNote(*fonts);
}

bool Text::LaidOut() {
    EnsureLayout();
    return laidOut_;
}

double Text::LayoutProgress() const {
    if (laidOut_) return 1;
    return layouter_ != nullptr ? layouter_->Progress() : 0;
}

void Text::UpdateNote(FontLibrary& fonts) {
    std::string note;
    if (!laidOut_ && !unfinishedNote.empty()) {
        note = unfinishedNote;
        const std::string percent = std::to_string(static_cast<int>(LayoutProgress() * 100));
        if (const std::size_t at = note.find("{percent}"); at != std::string::npos) note.replace(at, 9, percent);
    }
    if (note == noteShown_) return;
    noteShown_ = note;
    ++noteVersion_;
    if (noteId_ == 0) noteId_ = NextGeneratedTextureId();
    noteRaster_ = {};
    noteHeight_ = 0;
    if (note.empty()) return;
    const RichText plain = PlainText(note);
    TextLayoutInput in = LayoutInput();
    in.text = &plain;
    in.boxHeight = 0;
    const TextLayout layout = LayOutText(fonts, in);
    RasterWindow window;
    noteRaster_ = RasteriseText(layout, &window);
    noteLeft_ = window.left;
    noteTop_ = window.top - layout.top;  // from the note's own first line, whatever the alignment
    noteHeight_ = layout.contentHeight;
}

float Text::LongShift() const {
    const float boxHeight = key_.size.y * key_.scale;
    return (boxHeight - (layout_->contentHeight + noteHeight_)) * layout_->align.y;
}

void Text::RenderBands(RenderContext& context) {
    const TextLayout& layout = *layout_;
    // A long text's lines are laid out from the top and shifted into place here; a tall one's stand
    // where its layout aligned them, maybe above its rectangle's top.
    const float shift = long_ ? LongShift() : 0;
    const Affine m = transform().WorldMatrix();
    // The rows of the rectangle (pixels from its top) that can be seen: the bands that cover them are
    // made, the others not. With no view to go by, as many rows from the top as a screen has.
    float first = 0, last = 2048;
    if (const std::optional<Rect> visible = context.VisibleWorldRect()) {
        const Rect r = rectTransform()->rect();
        const float topY = m.Apply({r.x, r.y + r.height, 0}).y, bottomY = m.Apply({r.x, r.y, 0}).y;
        const float rows = r.height * key_.scale;
        if (!(topY > bottomY) || !(rows > 0)) return;
        const float perRow = (topY - bottomY) / rows;  // world units a row
        first = (topY - (visible->y + visible->height)) / perRow;
        last = (topY - visible->y) / perRow;
    }
    first -= shift;
    last -= shift;
    const float top = long_ ? 0 : layout.top;
    const float bottom = long_ ? std::max(layout.bottom, layout.contentHeight) : layout.bottom;
    const auto bandOf = [](float row) {
        return static_cast<std::int64_t>(std::floor(std::clamp(row, -1e15f, 1e15f) / kBandRows));
    };
    const std::int64_t endBand = static_cast<std::int64_t>(std::ceil(bottom / kBandRows));
    const auto firstBand = std::max(bandOf(top), bandOf(first));
    const auto lastBand = std::min(endBand - 1, bandOf(last));
    for (std::int64_t band = firstBand; band <= lastBand; ++band) DrawBand(context, band, shift, m);
    if (noteRaster_.empty()) return;
    const float noteTop = layout.contentHeight + shift + noteTop_;
    if (noteTop > last + shift || noteTop + static_cast<float>(noteRaster_.height) < first + shift) return;
    const Texture* texture = context.GetGeneratedTexture(noteId_, noteVersion_, [this] { return noteRaster_; });
    if (texture == nullptr) return;
    const Rect local =
        LocalRectOf({noteLeft_, noteTop, static_cast<float>(noteRaster_.width), static_cast<float>(noteRaster_.height)});
    DrawPicture(context, texture, local, m, tint);
}

void Text::DrawBand(RenderContext& context, std::int64_t index, float shift, const Affine& m) {
    const TextLayout& layout = *layout_;
    const std::int64_t frame = engine().time().frameCount;
    const float top = static_cast<float>(index * kBandRows);
    // The band's slot: its own, else a free one, else the one drawn longest ago (never one drawn in
    // this frame: a screen holds only a few bands).
    constexpr std::size_t kSlots = 16;
    Band* band = nullptr;
    for (Band& b : bands_)
        if (b.index == index) band = &b;
    if (band == nullptr) {
        if (bands_.size() < kSlots) {
            bands_.push_back({});
            bands_.back().id = NextPassingTextureId();
            band = &bands_.back();
        } else {
            band = &*std::min_element(bands_.begin(), bands_.end(),
                                      [](const Band& a, const Band& b) { return a.usedFrame < b.usedFrame; });
            if (band->usedFrame == frame) return;
        }
        band->index = kNoBand;
    }
    // Made again only when lines reaching it were placed since.
    if (band->index != index || (!band->whole && layout.contentHeight > band->madeAtHeight)) {
        band->index = index;
        band->version = ++bandVersions_;
        band->madeAtHeight = layout.contentHeight;
        band->whole = laidOut_ || layout.contentHeight >= top + static_cast<float>(kBandRows);
        const bool empty = layout.runs.empty();
        band->left = empty ? 0 : layout.left;
        band->width = empty ? 0
                            : static_cast<int>(std::min(std::ceil(static_cast<double>(layout.right) - layout.left),
                                                        static_cast<double>(kMaxTextRasterWidth)));
    }
    band->usedFrame = frame;
    if (band->width < 1) return;
    const Texture* texture = context.GetGeneratedTexture(band->id, band->version, [this, band, top] {
        return RasteriseRows(*layout_, band->left, top, band->width, kBandRows);
    });
    if (texture == nullptr) return;
    const Rect local =
        LocalRectOf({band->left, top + shift, static_cast<float>(band->width), static_cast<float>(kBandRows)});
    DrawPicture(context, texture, local, m, tint);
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
    if (axis.x == 0 || axis.y == 0) return;
    // A frame held back for its pictures that has spent its time on them leaves this one's for the next.
    const float scale = PixelsPerLayoutUnit();
    if ((rasterDirty_ || !(KeyMatches(scale) || KeyMatchesWhileScaling(scale))) && !context.MayGenerate()) return;
    if (!EnsureLayout(scale)) return;
    if (long_ || banded_) {
        RenderBands(context);
        return;
    }
    if (rasterDirty_) MakeRaster();
    if (rasterWidth_ <= 0 || rasterHeight_ <= 0) return;
    const int strips = (rasterHeight_ + kStripRows - 1) / kStripRows;
    while (static_cast<int>(stripIds_.size()) < strips) stripIds_.push_back(NextGeneratedTextureId());
    const Affine m = transform().WorldMatrix();
    bool allHeld = true;
    for (int s = 0; s < strips; ++s) {
        const int row0 = s * kStripRows;
        const int rows = std::min(kStripRows, rasterHeight_ - row0);
        // Captures only what fits std::function's own storage: drawing an unchanged text allocates nothing.
        const Texture* texture = context.GetGeneratedTexture(stripIds_[static_cast<std::size_t>(s)], version_, [this, s] {
            if (raster_.empty()) MakeRaster();  // the renderer let go of this strip: the same pixels again
            const int first = s * kStripRows;
            const int count = std::min(kStripRows, raster_.height - first);
            Bitmap strip(raster_.width, count);
            const std::size_t rowBytes = static_cast<std::size_t>(raster_.width) * 4;
            std::memcpy(strip.rgba.data(), raster_.rgba.data() + static_cast<std::size_t>(first) * rowBytes,
                        rowBytes * static_cast<std::size_t>(count));
            return strip;
        });
        if (texture == nullptr) {
            allHeld = false;
            continue;
        }
        const float top = rasterTop_ + static_cast<float>(row0);
        const float height = static_cast<float>(rows);
        const Rect local = LocalRectOf({rasterLeft_, top, static_cast<float>(rasterWidth_), height});
        DrawPicture(context, texture, local, m, tint);
    }
    if (allHeld) raster_ = {};
}

bool Text::Prepare() {
    if (rectTransform() == nullptr || text.empty() || (wordWrap && text.size() > kLongTextBytes)) return false;
    const Vec2 axis = transform().WorldMatrix().AxisScale();
    if (axis.x == 0 || axis.y == 0) return false;
    const std::int64_t layouts = layoutCount_;
    if (!EnsureLayout() || long_) return layoutCount_ != layouts;
    // Ready: a raster kept, or one that is empty. A raster the renderer held and let go of is made again.
    if (!rasterDirty_ && (!raster_.empty() || rasterWidth_ <= 0 || rasterHeight_ <= 0)) return layoutCount_ != layouts;
    MakeRaster();
    return true;
}

bool Text::PrepareNextUnder(GameObject& root) {
    if (Text* t = root.GetComponent<Text>(); t != nullptr && t->Prepare()) return true;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        GameObject* child = root.child(i);
        if (child != nullptr && child->activeSelf() && PrepareNextUnder(*child)) return true;
    }
    return false;
}

void Text::MakeRaster() {
    RasterWindow window;
    raster_ = RasteriseText(*layout_, &window);
    if (key_.outlineWidth > 0) AddHalo(raster_, window, key_.outlineWidth * key_.scale, key_.outlineColor);
    rasterWidth_ = raster_.width;
    rasterHeight_ = raster_.height;
    rasterLeft_ = window.left;
    rasterTop_ = window.top;
    rasterDirty_ = false;
    if (window.clipped && !warnedClipped_) {
        Log("Text: too large to draw whole, clipped to " + std::to_string(raster_.width) + "x" +
            std::to_string(raster_.height) + " pixels: " + gameObject().Path());
        warnedClipped_ = true;
    }
}

float Text::PreferredHeight() {
    if (!EnsureLayout()) return 0;
    return (layout_->contentHeight + (long_ ? noteHeight_ : 0)) / key_.scale;
}

float Text::PreferredWidth() {
    if (!EnsureLayout()) return 0;
    // A long text is not laid out a second time: its widest line so far.
    if (!key_.wordWrap || long_) return layout_->widestLine / key_.scale;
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
    const float shift = long_ ? LongShift() : 0;
    for (const LinkBox& box : layout_->links) {
        const Rect rect{box.rect.x, box.rect.y + shift, box.rect.width, box.rect.height};
        if (LocalRectOf(rect).Contains(local.xy())) {
            const std::size_t i = static_cast<std::size_t>(box.link);
            return {box.link, i < parsed_.links.size() ? parsed_.links[i] : std::string{}};
        }
    }
    return {};
}

}  // namespace qb

#pragma once
// A text element: plain or rich text (RichText.h) laid out inside its rectangle, wrapped at its width,
// aligned both ways, overflowing when it does not fit. Sizes are layout units of its canvas.
//
// Drawing is cached: the layout and the raster are redone only when something that shapes them
// changes (text, font, size, colour, alignment, wrapping, spacing, style, rectangle or screen scale);
// an unchanged text costs one comparison per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RichText.h"

namespace qb {

class Camera;
struct TextLayout;
struct TextLayoutInput;

struct LinkHit {
    int index = -1;     // -1: no link under the point
    std::string value;  // the link's value (an address)
};

class Text : public Graphic, public LayoutSource {
public:
    Text();
    ~Text() override;

    std::string text;
    std::string font = "Quicksand";  // family under the font folder, or a .ttf file name
    float fontSize = 36;             // layout units, at most kMaxFontSize from data
    static constexpr float kMaxFontSize = 1000;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1;  // times the font's line height
    bool bold = false;
    bool richText = false;
    // A halo drawn with the text, in the same raster, so that it reads on any background: its width
    // in layout units (0: none) and its colour.
    float outlineWidth = 0;
    Color outlineColor{1, 0.973f, 0.925f, 1};

    void Render(RenderContext& context) override;

    // Height that shows every line at the current width (layout units); width of the widest line
    // without wrapping.
    float PreferredHeight() override;
    float PreferredWidth() override;

    // The link under a screen point (pixels, lower-left origin), through `camera` or the main camera.
    LinkHit FindIntersectingLink(Vec2 screenPoint, const Camera* camera = nullptr);

    // The parsed runs of the current text (rich or plain).
    const RichText& parsed();
    std::int64_t layoutCount() const { return layoutCount_; }  // how often the layout was redone

private:
    struct Key {
        std::string text;
        std::string font;
        float fontSize;
        TextAnchor alignment;
        bool wordWrap;
        float lineSpacing;
        bool bold;
        bool richText;
        Color color;
        float outlineWidth;
        Color outlineColor;
        Vec2 size;
        float scale;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey(float scale) const;
    // Whether the last layout still fits, compared field by field so that a frame copies no strings.
    bool KeyMatches(float scale) const;
    // The same but for the scale, which may differ a little while it animates (see EnsureLayout).
    bool KeyMatchesWhileScaling(float scale);
    TextLayoutInput LayoutInput() const;
    // Lays out again when the key changed; false when no font is available.
    bool EnsureLayout();
    Rect LocalRectOf(const Rect& pixels) const;

    std::unique_ptr<TextLayout> layout_;
    Key key_{};
    bool hasKey_ = false;
    RichText parsed_;
    Bitmap raster_;
    float rasterLeft_ = 0, rasterTop_ = 0;  // the raster's top-left pixel in the layout (pixels, y down)
    bool rasterDirty_ = true;
    std::uint64_t version_ = 0;
    std::vector<std::uint64_t> stripIds_;
    std::int64_t layoutCount_ = 0;
    bool warnedNoFonts_ = false;
    bool warnedClipped_ = false;
    // The scale seen in the last frame that asked, and whether it differed from the frame before.
    float seenScale_ = 0;
    std::int64_t seenFrame_ = -1;
    bool scaling_ = false;
};

}  // namespace qb

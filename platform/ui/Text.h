#pragma once
// A text element: plain or rich text (RichText.h) laid out inside its rectangle, wrapped at its width,
// aligned both ways, overflowing when it does not fit. Sizes are layout units of its canvas.
//
// Drawing is cached: the layout and the raster are redone only when something that shapes them
// changes (text, font, size, colour, alignment, wrapping, spacing, style, rectangle or screen scale);
// an unchanged text costs one comparison per frame.
//
// A long wrapped text (more than kLongTextBytes: a document of megabytes) costs no long frame: it is parsed
// and laid out a slice a frame from the top while it is shown, its height (PreferredHeight) growing as
// lines are placed, and it is drawn in bands of rows made only as they come into view. Until it is all
// laid out, `unfinishedNote` shows under the lines placed so far. Such a text draws no halo.
//
// A text taller than kBandedRows (a document in a scroll view) is laid out at once but drawn in bands
// too, unless it has a halo: only the bands in view are made, and the renderer lets go of a band soon
// after it is no longer drawn (scrolled far away, its panel closed).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RichText.h"

namespace qb {

class Camera;
class FontLibrary;
class RichTextParse;
class TextLayouter;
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

    // Shown under a long text while the rest of it is being laid out; "{percent}" becomes the share
    // laid out so far. Empty: nothing shows.
    std::string unfinishedNote;

    static constexpr std::size_t kLongTextBytes = std::size_t{32} << 10;
    // Bytes of a long text parsed, and laid out, in one frame (see bench/layout).
    static constexpr std::size_t kParseSliceBytes = std::size_t{1} << 20;
    static constexpr std::size_t kLayoutSliceBytes = std::size_t{24} << 10;
    // Pixels a band of a long or tall text is high: in the browser a band takes a few milliseconds to make.
    static constexpr int kBandRows = 256;
    static constexpr int kBandedRows = 1024;

    // False while a long text is still being parsed or laid out; its share done, 0 to 1.
    bool LaidOut();
    double LayoutProgress() const;

    void Render(RenderContext& context) override;
    // For a text about to be shown (under a closed panel): lays it out and makes its raster now, as its
    // first draw would, so that the frame that shows it only hands the raster over. True when it made
    // something; false when it was ready, would draw nothing, or is a long text (laid out as it shows).
    bool Prepare();
    // Prepares the first text under `root` that would show with it (on objects switched on from `root`
    // down, whether or not `root` is) and was not ready: true when it made one, false when all are ready.
    static bool PrepareNextUnder(GameObject& root);
    // Bytes of the rasters this text keeps itself, beside what the renderer holds.
    std::size_t RasterBytes() const { return raster_.rgba.size() + noteRaster_.rgba.size(); }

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
    bool TextMatches() const;
    // The same but for the scale, which may differ a little while it animates (see EnsureLayout).
    bool KeyMatchesWhileScaling(float scale);
    TextLayoutInput LayoutInput() const;
    // Lays out again when the key changed; false when no font is available.
    bool EnsureLayout();
    bool EnsureLayout(float scale);  // at PixelsPerLayoutUnit(), known already
    Rect LocalRectOf(const Rect& pixels) const;

    // Long texts
    static constexpr std::int64_t kNoBand = std::numeric_limits<std::int64_t>::min();
    struct Band {
        // Rows [index * kBandRows, +kBandRows) of the layout (a long text's before alignment).
        std::int64_t index = kNoBand;
        std::uint64_t id = 0, version = 0;
        float left = 0;
        int width = 0;
        float madeAtHeight = 0;  // the laid-out height when it was made
        bool whole = false;      // every line that reaches it was placed when it was made
        std::int64_t usedFrame = -1;
    };
    void StartLongLayout(bool textChanged);
    void ContinueLayout();
    void UpdateNote(FontLibrary& fonts);
    float LongShift() const;  // the vertical alignment of a long text's lines in its rectangle (pixels)
    void RenderBands(RenderContext& context);
    void MakeRaster();
    void DrawBand(RenderContext& context, std::int64_t index, float shift, const Affine& m);

    bool long_ = false;
    bool banded_ = false;  // a tall text laid out at once, drawn in bands
    std::unique_ptr<RichTextParse> parse_;
    std::unique_ptr<TextLayoutInput> longInput_;
    std::unique_ptr<TextLayouter> layouter_;
    bool laidOut_ = true;
    std::int64_t steppedFrame_ = -1;
    std::vector<Band> bands_;
    std::uint64_t bandVersions_ = 0;
    std::string noteShown_;
    Bitmap noteRaster_;
    float noteLeft_ = 0, noteTop_ = 0, noteHeight_ = 0;  // pixels, the note's own layout
    std::uint64_t noteId_ = 0, noteVersion_ = 0;
    mutable std::int64_t textSeenFrame_ = -1;  // see TextMatches
    mutable const char* textSeenData_ = nullptr;

    std::unique_ptr<TextLayout> layout_;
    Key key_{};
    bool hasKey_ = false;
    RichText parsed_;
    // The text's raster, kept only until the renderer holds every strip of it (made again should the
    // renderer let go of one), so that its pixels are not held twice.
    Bitmap raster_;
    int rasterWidth_ = 0, rasterHeight_ = 0;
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

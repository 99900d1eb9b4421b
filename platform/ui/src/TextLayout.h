#pragma once
// Lays out styled runs in lines inside a box and rasterises the result. All measures here are pixels
// at the scale the text is drawn at, with y running down from the top of the element's rectangle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace qb {

struct TextLayoutInput {
    const RichText* text = nullptr;
    std::string family;
    float fontSize = 0;  // layout units
    float scale = 1;     // pixels per layout unit
    Color color{};
    bool bold = false;
    bool wrap = true;
    float boxWidth = 0;  // pixels
    float boxHeight = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
};

struct PlacedRun {
    std::string text;
    _TTF_Font* font = nullptr;
    int style = 0;  // TTF style bits
    Color color{};
    float x = 0, y = 0, width = 0, height = 0;
    int link = -1;
};

struct LinkBox {
    int link = -1;
    Rect rect;  // pixels, y down from the top of the rectangle
};

// A laid-out line: its top (pixels, y down), its height, and its first run in TextLayout::runs.
struct TextLine {
    float top = 0, height = 0;
    std::size_t firstRun = 0;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    std::vector<LinkBox> links;
    std::vector<TextLine> lines;
    float left = 0, top = 0, right = 0, bottom = 0;  // bounds of what is drawn (pixels, y down)
    float contentHeight = 0;                         // the lines' total height
    float widestLine = 0;
    float boxWidth = 0, boxHeight = 0;  // the rectangle laid out in (pixels)
    Vec2 align{};                       // the alignment as fractions of the rectangle (0 left/top, 1 right/bottom)
    bool ok = false;                    // false when a font is missing
};

TextLayout LayOutText(FontLibrary& fonts, const TextLayoutInput& in);

struct TextRunFont {
    _TTF_Font* font = nullptr;
    int style = 0;  // measuring style (no underline)
    bool underline = false;
    Color color{};
};

// LayOutText a slice at a time, into `out`, for a text too long to lay out in one frame. Lines are
// placed as they are finished, from the top, before any vertical alignment: `out` is a whole layout
// of the lines so far (its runs, lines, links, bounds and content height), and Align shifts it into
// place once the layout is done. `in` and the text it points to must outlive the layouter.
class TextLayouter {
public:
    TextLayouter(FontLibrary& fonts, const TextLayoutInput& in, TextLayout& out);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // Lays out about `sliceBytes` more bytes of the text; true once all of it is laid out (or a font
    // is missing: `out` is then empty and not ok).
    bool Step(std::size_t sliceBytes);
    // The share of the text's bytes laid out, 0 to 1.
    double Progress() const;
    // Applies the vertical alignment in the box; once, when done.
    void Align();

private:
    struct Line;
    const TextRunFont* FontOf(std::size_t run);
    void Add(std::size_t run, const std::string& piece, float width);
    void PlaceLine();
    void Fail();

    FontLibrary& fonts_;
    TextLayoutInput in_;
    TextLayout& out_;
    _TTF_Font* baseFont_ = nullptr;
    std::vector<TextRunFont> runFonts_;
    std::unique_ptr<Line> line_;    // the line being filled
    std::size_t run_ = 0, at_ = 0;  // where the layout has got to: a run and a byte in it
    std::size_t total_ = 0, doneBytes_ = 0;
    float y_ = 0;           // the top of the open line
    bool wrapped_ = false;  // the open line began at a wrap: its leading spaces go
    bool done_ = false, failed_ = false;
};

// A text raster is at most kMaxTextRasterWidth pixels wide (the smallest maximum texture side of the
// renderers we draw with) and kMaxTextRasterPixels in all (64 MB; tall texts are uploaded in strips).
// Past that the text is clipped at its right and bottom edges. Glyphs are at most kMaxGlyphPixels high.
constexpr int kMaxTextRasterWidth = 8192;
constexpr std::int64_t kMaxTextRasterPixels = std::int64_t{16} << 20;
constexpr int kMaxGlyphPixels = 2048;

// The part of the drawn bounds that a raster holds: all of them, or, for a text larger than a raster may
// be, the window at the place where the text is anchored in its rectangle (the start of a left-aligned
// line, the middle of a centred one, the top of a tall text that hangs from the top).
struct RasterWindow {
    float left = 0, top = 0;  // the raster's top-left pixel (pixels, y down)
    bool clipped = false;
};

// The drawn bounds (or the window of them) as a bitmap.
Bitmap RasteriseText(const TextLayout& layout, RasterWindow* window = nullptr);

// The rows [top, top + height) and columns [left, left + width) of a layout (pixels, y down) as a
// bitmap: a band of a long text, drawn from the lines that reach it only.
Bitmap RasteriseRows(const TextLayout& layout, float left, float top, int width, int height);

// Puts a halo of `radius` pixels in `color` under the glyphs of a text raster, in the same bitmap: the
// raster grows by the radius on every side and the window's corner moves out with it. One piece, so
// the halo's own edges never pile up over the glyphs.
void AddHalo(Bitmap& raster, RasterWindow& window, float radius, Color color);

}  // namespace qb

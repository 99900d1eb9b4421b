#include "platform/ui/src/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {
namespace {

using RunFont = TextRunFont;

float Measure(const RunFont& f, const std::string& s) {
    if (s.empty()) return 0;
    TTF_SetFontStyle(f.font, f.style);
    int w = 0, h = 0;
    TTF_SizeUTF8(f.font, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Font sizes in pixels, from 1 to kMaxGlyphPixels (a size from data may be anything).
int PixelSize(float pixels) {
    if (!(pixels >= 1)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(kMaxGlyphPixels))));
}

// The first bytes of `text` that draw about `width` pixels of a run `runWidth` wide, cut between
// characters, with a few characters to spare for uneven glyphs.
std::string CutToWidth(const std::string& text, float width, float runWidth) {
    if (runWidth <= width) return text;
    const double share = std::max(0.0, static_cast<double>(width) / static_cast<double>(runWidth));
    std::size_t keep = std::min(text.size(), static_cast<std::size_t>(static_cast<double>(text.size()) * share) + 16);
    while (keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) ++keep;
    return text.substr(0, keep);
}

}  // namespace

struct TextLayouter::Line {
    std::vector<PlacedRun> items;
    float width = 0;
    int ascent = 0;
    int skip = 0;
    bool hasWord = false;
};

TextLayouter::TextLayouter(FontLibrary& fonts, const TextLayoutInput& in, TextLayout& out)
    : fonts_(fonts), in_(in), out_(out), line_(std::make_unique<Line>()) {
    out_ = TextLayout{};
    out_.boxWidth = in.boxWidth;
    out_.boxHeight = in.boxHeight;
    out_.align = AnchorFraction(in.alignment);
    out_.left = 1e30f;
    out_.right = -1e30f;
    out_.ok = true;
    baseFont_ = fonts.Get(in.family, in.bold, PixelSize(in.fontSize * in.scale));
    if (baseFont_ == nullptr) Fail();
    runFonts_.resize(in.text->runs.size());
    for (const RichRun& run : in.text->runs) total_ += run.text.size();
}

TextLayouter::~TextLayouter() = default;

void TextLayouter::Fail() {
    out_ = TextLayout{};
    failed_ = true;
}

// A run's font, found when the layout first reaches the run (a long text has many runs in few styles).
const TextRunFont* TextLayouter::FontOf(std::size_t r) {
    TextRunFont& f = runFonts_[r];
    if (f.font != nullptr) return &f;
    const RichStyle& st = in_.text->runs[r].style;
    float size = in_.fontSize;
    if (st.size > 0) size = st.size;
    else if (st.sizePercent > 0) size = in_.fontSize * st.sizePercent / 100;
    const int px = PixelSize(size * in_.scale);
    bool synthetic = false;
    f.font = fonts_.Get(in_.family, in_.bold || st.bold, px, &synthetic);
    if (f.font == nullptr) return nullptr;
    f.style = (st.italic ? TTF_STYLE_ITALIC : 0) | (synthetic ? TTF_STYLE_BOLD : 0);
    f.underline = st.underline;
    f.color = st.hasColor ? st.color : in_.color;
    f.color.a *= st.hasColor ? in_.color.a : 1;
    return &f;
}

void TextLayouter::Add(std::size_t run, const std::string& piece, float width) {
    Line& line = *line_;
    const TextRunFont& f = runFonts_[run];
    const int link = in_.text->runs[run].style.link;
    const int style = f.style | (f.underline ? TTF_STYLE_UNDERLINE : 0);
    if (!line.items.empty() && line.items.back().font == f.font && line.items.back().link == link &&
        line.items.back().style == style && line.items.back().color == f.color) {
        line.items.back().text += piece;
        line.items.back().width += width;
    } else {
        PlacedRun p;
        p.text = piece;
        p.font = f.font;
        p.style = style;
        p.color = f.color;
        p.x = line.width;
        p.width = width;
        p.link = link;
        line.items.push_back(std::move(p));
    }
    line.width += width;
    line.ascent = std::max(line.ascent, TTF_FontAscent(f.font));
    line.skip = std::max(line.skip, TTF_FontLineSkip(f.font));
}

// Places the open line under the lines before it (y from the top of the text, before any vertical
// alignment) and opens the next.
void TextLayouter::PlaceLine() {
    Line& line = *line_;
    if (line.skip == 0) {
        line.skip = TTF_FontLineSkip(baseFont_);
        line.ascent = TTF_FontAscent(baseFont_);
    }
    const float height = static_cast<float>(line.skip) * in_.lineSpacing;
    // A run is drawn as one string: its width is that string's, not the sum of its words' (at small
    // sizes each word's width rounds on its own, and the sum fell short by the last mark or two).
    float x = 0;
    for (PlacedRun& p : line.items) {
        p.x = x;
        p.width = Measure({p.font, p.style & ~TTF_STYLE_UNDERLINE, false, {}}, p.text);
        x += p.width;
    }
    line.width = x;
    const float x0 = (in_.boxWidth - line.width) * out_.align.x;
    out_.lines.push_back({y_, height, out_.runs.size()});
    for (PlacedRun& p : line.items) {
        p.x += x0;
        p.y = y_ + static_cast<float>(line.ascent - TTF_FontAscent(p.font));
        p.height = static_cast<float>(TTF_FontHeight(p.font));
        out_.left = std::min(out_.left, p.x);
        out_.right = std::max(out_.right, p.x + p.width + ((p.style & TTF_STYLE_ITALIC) != 0 ? p.height * 0.25f : 0));
        out_.bottom = std::max(out_.bottom, p.y + p.height);
        if (p.link >= 0) out_.links.push_back({p.link, {p.x, y_, p.width, height}});
        out_.runs.push_back(std::move(p));
    }
    out_.widestLine = std::max(out_.widestLine, line.width);
    y_ += height;
    out_.contentHeight = y_;
    out_.bottom = std::max(out_.bottom, y_);
    *line_ = Line{};
}

bool TextLayouter::Step(std::size_t sliceBytes) {
    if (done_) return true;
    if (failed_) return done_ = true;
    const RichText& text = *in_.text;
    std::size_t taken = 0;
    while (run_ < text.runs.size()) {
        if (taken >= sliceBytes) return false;
        const std::string& s = text.runs[run_].text;
        if (at_ >= s.size()) {
            ++run_;
            at_ = 0;
            continue;
        }
        const TextRunFont* f = FontOf(run_);
        if (f == nullptr) {
            Fail();
            return done_ = true;
        }
        if (s[at_] == '\n') {
            if (line_->skip == 0) line_->skip = TTF_FontLineSkip(f->font);
            PlaceLine();
            wrapped_ = false;
            ++at_;
            ++taken;
            continue;
        }
        if (s[at_] == '\r') {
            ++at_;
            ++taken;
            continue;
        }
        const bool space = s[at_] == ' ' || s[at_] == '\t';
        std::size_t j = at_;
        while (j < s.size() && s[j] != '\n' && s[j] != '\r' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
        const std::string piece = s.substr(at_, j - at_);
        taken += j - at_;
        doneBytes_ += j - at_;
        at_ = j;
        if (space && wrapped_ && line_->items.empty()) continue;
        const float w = Measure(*f, piece);
        if (!space && in_.wrap && line_->hasWord && line_->width + w > in_.boxWidth + 0.5f) {
            // Trailing spaces of the finished line take no room.
            Line& done = *line_;
            while (!done.items.empty()) {
                PlacedRun& last = done.items.back();
                const std::size_t keep = last.text.find_last_not_of(" \t");
                if (keep == std::string::npos) {
                    done.width -= last.width;
                    done.items.pop_back();
                    continue;
                }
                if (keep + 1 < last.text.size()) {
                    const float before = last.width;
                    last.text.resize(keep + 1);
                    last.width = Measure({last.font, last.style & ~TTF_STYLE_UNDERLINE, false, {}}, last.text);
                    done.width -= before - last.width;
                }
                break;
            }
            PlaceLine();
            wrapped_ = true;
        }
        Add(run_, piece, w);
        if (!space) line_->hasWord = true;
    }
    PlaceLine();
    doneBytes_ = total_;
    return done_ = true;
}

double TextLayouter::Progress() const {
    if (done_) return 1;
    return total_ == 0 ? 0 : static_cast<double>(doneBytes_) / static_cast<double>(total_);
}

void TextLayouter::Align() {
    if (failed_) return;
    const float shift = (in_.boxHeight - out_.contentHeight) * out_.align.y;
    for (PlacedRun& p : out_.runs) p.y += shift;
    for (LinkBox& l : out_.links) l.rect.y += shift;
    for (TextLine& l : out_.lines) l.top += shift;
    if (out_.runs.empty()) out_.left = out_.right = 0;
    out_.top = shift;
    out_.bottom += shift;
}

TextLayout LayOutText(FontLibrary& fonts, const TextLayoutInput& in) {
    TextLayout out;
    TextLayouter layouter(fonts, in, out);
    layouter.Step(std::numeric_limits<std::size_t>::max());
    layouter.Align();
    return out;
}

namespace {

// std::lround of a pixel value (0 to 255) to its byte, without the library call the browser build makes
// for every pixel of a text: a float's fraction is exact, so halves go up just as lround takes them.
std::uint8_t RoundByte(float v) {
    if (!(v > 0)) return 0;
    const int whole = static_cast<int>(v);
    return static_cast<std::uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Draws runs [begin, end) of `layout` into `out`, whose top-left pixel lies at `view` in the layout.
void DrawRuns(const TextLayout& layout, const RasterWindow& view, std::size_t begin, std::size_t end, Bitmap& out) {
    const int w = out.width, h = out.height;
    for (std::size_t i = begin; i < end; ++i) {
        const PlacedRun& p = layout.runs[i];
        if (p.text.find_first_not_of(" \t") == std::string::npos && (p.style & TTF_STYLE_UNDERLINE) == 0) continue;
        // Runs outside the window are not drawn, and a run that crosses it only as far as it needs.
        const float room = static_cast<float>(out.width) - (p.x - view.left);
        if (room <= 0 || p.x + p.width <= view.left || p.y - view.top >= static_cast<float>(out.height) ||
            p.y + p.height <= view.top)
            continue;
        // A run that begins left of the window starts a little before it, between two characters.
        std::size_t start = 0;
        float before = 0;  // pixels of the run left of where drawing starts
        if (p.x < view.left) {
            const double share = static_cast<double>(view.left - p.x) / static_cast<double>(p.width);
            start = static_cast<std::size_t>(static_cast<double>(p.text.size()) * share);
            start = start > 32 ? start - 32 : 0;
            while (start > 0 && (static_cast<unsigned char>(p.text[start]) & 0xC0) == 0x80) --start;
            if (start > 0)
                before = Measure({p.font, p.style & ~TTF_STYLE_UNDERLINE, false, {}}, p.text.substr(0, start));
        }
        const std::string drawn = CutToWidth(p.text.substr(start), room - before, p.width - before);
        TTF_SetFontStyle(p.font, p.style);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, drawn.c_str(), white);
        if (glyphs == nullptr) continue;
        SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? glyphs
                                : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != nullptr) {
            const int ox = static_cast<int>(std::lround(p.x + before - view.left));
            const int oy = static_cast<int>(std::lround(p.y - view.top));
            const float cr = Clamp01(p.color.r), cg = Clamp01(p.color.g), cb = Clamp01(p.color.b),
                        ca = Clamp01(p.color.a);
            for (int gy = 0; gy < argb->h; ++gy) {
                const int ty = oy + gy;
                if (ty < 0 || ty >= h) continue;
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  static_cast<std::ptrdiff_t>(gy) * argb->pitch);
                for (int gx = 0; gx < argb->w; ++gx) {
                    const int tx = ox + gx;
                    if (tx < 0 || tx >= w) continue;
                    const float sa = static_cast<float>((row[gx] >> 24) & 0xFF) / 255.0f * ca;
                    if (sa <= 0) continue;
                    // "Over" with straight alpha, so glyph edges keep their colour on a clear bitmap.
                    std::uint8_t* d =
                        out.rgba.data() +
                        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)) * 4;
                    const float da = static_cast<float>(d[3]) / 255.0f;
                    const float oa = sa + da * (1 - sa);
                    const auto mix = [&](std::uint8_t dst, float src) {
                        const float v = (src * sa + static_cast<float>(dst) / 255.0f * da * (1 - sa)) / oa;
                        return RoundByte(Clamp01(v) * 255.0f);
                    };
                    d[0] = mix(d[0], cr);
                    d[1] = mix(d[1], cg);
                    d[2] = mix(d[2], cb);
                    d[3] = RoundByte(oa * 255.0f);
                }
            }
            if (argb != glyphs) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(glyphs);
    }
}

}  // namespace

Bitmap RasteriseText(const TextLayout& layout, RasterWindow* window) {
    RasterWindow unused;
    RasterWindow& view = window != nullptr ? *window : unused;
    view = {layout.left, layout.top, false};
    // Measured in double: the bounds of a huge text are past the range of int.
    const double fullW = std::ceil(static_cast<double>(layout.right) - layout.left);
    const double fullH = std::ceil(static_cast<double>(layout.bottom) - layout.top);
    if (!layout.ok || !(fullW >= 1) || !(fullH >= 1) || layout.runs.empty()) return {};
    const int w = static_cast<int>(std::min(fullW, static_cast<double>(kMaxTextRasterWidth)));
    const int h = static_cast<int>(std::min(fullH, static_cast<double>(kMaxTextRasterPixels / w)));
    // A window of w x h at the text's anchor in its rectangle, kept inside the drawn bounds.
    const auto place = [](float anchor, float box, float first, float last, int size) {
        const float want = anchor * box - anchor * static_cast<float>(size);
        return std::clamp(want, first, std::max(first, last - static_cast<float>(size)));
    };
    if (w < fullW) view.left = place(layout.align.x, layout.boxWidth, layout.left, layout.right, w);
    if (h < fullH) view.top = place(layout.align.y, layout.boxHeight, layout.top, layout.bottom, h);
    view.clipped = w < fullW || h < fullH;
    Bitmap out(w, h);
    DrawRuns(layout, view, 0, layout.runs.size(), out);
    return out;
}

Bitmap RasteriseRows(const TextLayout& layout, float left, float top, int width, int height) {
    if (!layout.ok || width < 1 || height < 1) return {};
    Bitmap out(width, height);
    // The lines that reach the rows, with a line to spare either side for glyphs that reach past their own.
    const auto byTop = [](const TextLine& line, float y) { return line.top + line.height < y; };
    auto first = std::lower_bound(layout.lines.begin(), layout.lines.end(), top, byTop);
    if (first != layout.lines.begin()) --first;
    auto last = std::lower_bound(first, layout.lines.end(), top + static_cast<float>(height),
                                 [](const TextLine& line, float y) { return line.top < y; });
    if (last != layout.lines.end()) ++last;
    const std::size_t begin = first != layout.lines.end() ? first->firstRun : layout.runs.size();
    const std::size_t end = last != layout.lines.end() ? last->firstRun : layout.runs.size();
    DrawRuns(layout, {left, top, false}, begin, end, out);
    return out;
}

void AddHalo(Bitmap& raster, RasterWindow& window, float radius, Color color) {
    if (raster.empty() || !(radius > 0)) return;
    const int pad = static_cast<int>(std::ceil(radius));
    const int w = raster.width, h = raster.height;
    const int ow = w + 2 * pad, oh = h + 2 * pad;
    if (ow > kMaxTextRasterWidth || static_cast<std::int64_t>(ow) * oh > kMaxTextRasterPixels) return;
    const auto index = [](int x, int y, int stride) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x);
    };
    const auto alphaAt = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return raster.rgba[index(x, y, w) * 4 + 3];
    };
    // The halo's cover: the glyphs' alpha spread to every point within the radius (a disc of offsets,
    // the largest alpha seen wins), so its edge stays as smooth as the glyphs' own.
    std::vector<float> cover(index(0, oh, ow), 0.0f);
    std::vector<std::pair<int, int>> disc;
    for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
            if (static_cast<float>(dx * dx + dy * dy) <= radius * radius) disc.emplace_back(dx, dy);
        }
    }
    // Only pixels at a glyph's edge spread their disc: a solid pixel inside a glyph reaches no point
    // that the edge between it and that point does not already cover.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alphaAt(x, y);
            if (a == 0) continue;
            if (a == 255 && alphaAt(x - 1, y) == 255 && alphaAt(x + 1, y) == 255 && alphaAt(x, y - 1) == 255 &&
                alphaAt(x, y + 1) == 255) {
                cover[index(x + pad, y + pad, ow)] = 1;
                continue;
            }
            const float fa = static_cast<float>(a) / 255.0f;
            for (const auto& [dx, dy] : disc) {
                float& c = cover[index(x + pad + dx, y + pad + dy, ow)];
                c = std::max(c, fa);
            }
        }
    }
    Bitmap out(ow, oh);
    const float hr = Clamp01(color.r), hg = Clamp01(color.g), hb = Clamp01(color.b), ha = Clamp01(color.a);
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            const float c = cover[index(x, y, ow)] * ha;
            const int sx = x - pad, sy = y - pad;
            float sr = 0, sg = 0, sb = 0, sa = 0;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                const std::uint8_t* src = raster.rgba.data() + index(sx, sy, w) * 4;
                sr = static_cast<float>(src[0]) / 255.0f;
                sg = static_cast<float>(src[1]) / 255.0f;
                sb = static_cast<float>(src[2]) / 255.0f;
                sa = static_cast<float>(src[3]) / 255.0f;
            }
            // The glyph "over" the halo, straight alpha.
            const float oa = sa + c * (1 - sa);
            if (oa <= 0) continue;
            const auto mix = [&](float glyph, float halo) {
                return RoundByte(Clamp01((glyph * sa + halo * c * (1 - sa)) / oa) * 255);
            };
            std::uint8_t* d = out.rgba.data() + index(x, y, ow) * 4;
            d[0] = mix(sr, hr);
            d[1] = mix(sg, hg);
            d[2] = mix(sb, hb);
            d[3] = RoundByte(oa * 255);
        }
    }
    raster = std::move(out);
    window.left -= static_cast<float>(pad);
    window.top -= static_cast<float>(pad);
}

}  // namespace qb

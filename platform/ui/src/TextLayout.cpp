#include "platform/ui/src/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

struct Token {
    std::size_t run;
    std::string text;
    enum class Kind { Word, Space, Break } kind;
};

std::vector<Token> Tokenise(const RichText& text) {
    std::vector<Token> out;
    for (std::size_t r = 0; r < text.runs.size(); ++r) {
        const std::string& s = text.runs[r].text;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                out.push_back({r, {}, Token::Kind::Break});
                ++i;
                continue;
            }
            if (s[i] == '\r') {
                ++i;
                continue;
            }
            const bool space = s[i] == ' ' || s[i] == '\t';
            std::size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            out.push_back({r, s.substr(i, j - i), space ? Token::Kind::Space : Token::Kind::Word});
            i = j;
        }
    }
    return out;
}

struct RunFont {
    TTF_Font* font = nullptr;
    int style = 0;  // measuring style (no underline)
    bool underline = false;
    Color color{};
};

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

struct Line {
    std::vector<PlacedRun> items;
    float width = 0;
    int ascent = 0;
    int skip = 0;
    bool hasWord = false;
};

}  // namespace

TextLayout LayOutText(FontLibrary& fonts, const TextLayoutInput& in) {
    TextLayout out;
    const RichText& text = *in.text;
    std::vector<RunFont> runFonts(text.runs.size());
    for (std::size_t r = 0; r < text.runs.size(); ++r) {
        const RichStyle& st = text.runs[r].style;
        float size = in.fontSize;
        if (st.size > 0) size = st.size;
        else if (st.sizePercent > 0) size = in.fontSize * st.sizePercent / 100;
        const int px = PixelSize(size * in.scale);
        bool synthetic = false;
        RunFont& f = runFonts[r];
        f.font = fonts.Get(in.family, in.bold || st.bold, px, &synthetic);
        if (f.font == nullptr) return out;
        f.style = (st.italic ? TTF_STYLE_ITALIC : 0) | (synthetic ? TTF_STYLE_BOLD : 0);
        f.underline = st.underline;
        f.color = st.hasColor ? st.color : in.color;
        f.color.a *= st.hasColor ? in.color.a : 1;
    }
    const int basePx = PixelSize(in.fontSize * in.scale);
    TTF_Font* baseFont = fonts.Get(in.family, in.bold, basePx);
    if (baseFont == nullptr) return out;

    std::vector<Line> lines(1);
    const auto add = [&](const Token& t, float width) {
        Line& line = lines.back();
        const RunFont& f = runFonts[t.run];
        if (!line.items.empty() && line.items.back().font == f.font &&
            line.items.back().link == text.runs[t.run].style.link &&
            line.items.back().style == (f.style | (f.underline ? TTF_STYLE_UNDERLINE : 0)) &&
            line.items.back().color == f.color) {
            line.items.back().text += t.text;
            line.items.back().width += width;
        } else {
            PlacedRun p;
            p.text = t.text;
            p.font = f.font;
            p.style = f.style | (f.underline ? TTF_STYLE_UNDERLINE : 0);
            p.color = f.color;
            p.x = line.width;
            p.width = width;
            p.link = text.runs[t.run].style.link;
            line.items.push_back(std::move(p));
        }
        line.width += width;
        line.ascent = std::max(line.ascent, TTF_FontAscent(f.font));
        line.skip = std::max(line.skip, TTF_FontLineSkip(f.font));
    };
    bool wrapped = false;  // the current line began at a wrap: its leading spaces go
    for (const Token& t : Tokenise(text)) {
        if (t.kind == Token::Kind::Break) {
            if (lines.back().skip == 0) lines.back().skip = TTF_FontLineSkip(runFonts[t.run].font);
            lines.emplace_back();
            wrapped = false;
            continue;
        }
        if (t.kind == Token::Kind::Space && wrapped && lines.back().items.empty()) continue;
        const float w = Measure(runFonts[t.run], t.text);
        if (t.kind == Token::Kind::Word && in.wrap && lines.back().hasWord &&
            lines.back().width + w > in.boxWidth + 0.5f) {
            // Trailing spaces of the finished line take no room.
            Line& done = lines.back();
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
            lines.emplace_back();
            wrapped = true;
        }
        add(t, w);
        if (t.kind == Token::Kind::Word) lines.back().hasWord = true;
    }

    const Vec2 align = AnchorFraction(in.alignment);
    float y = 0;
    out.left = 1e30f;
    out.right = -1e30f;
    for (Line& line : lines) {
        if (line.skip == 0) {
            line.skip = TTF_FontLineSkip(baseFont);
            line.ascent = TTF_FontAscent(baseFont);
        }
        const float height = static_cast<float>(line.skip) * in.lineSpacing;
        // A run is drawn as one string: its width is that string's, not the sum of its words' (at small
        // sizes each word's width rounds on its own, and the sum fell short by the last mark or two).
        float x = 0;
        for (PlacedRun& p : line.items) {
            p.x = x;
            p.width = Measure({p.font, p.style & ~TTF_STYLE_UNDERLINE, false, {}}, p.text);
            x += p.width;
        }
        line.width = x;
        const float x0 = (in.boxWidth - line.width) * align.x;
        for (PlacedRun& p : line.items) {
            p.x += x0;
            p.y = y + static_cast<float>(line.ascent - TTF_FontAscent(p.font));
            p.height = static_cast<float>(TTF_FontHeight(p.font));
            out.left = std::min(out.left, p.x);
            out.right = std::max(out.right, p.x + p.width + ((p.style & TTF_STYLE_ITALIC) != 0 ? p.height * 0.25f : 0));
            if (p.link >= 0) out.links.push_back({p.link, {p.x, y, p.width, height}});
            out.runs.push_back(std::move(p));
        }
        out.widestLine = std::max(out.widestLine, line.width);
        y += height;
    }
    out.contentHeight = y;
    out.boxWidth = in.boxWidth;
    out.boxHeight = in.boxHeight;
    out.align = align;
    const float shift = (in.boxHeight - y) * align.y;
    for (PlacedRun& p : out.runs) p.y += shift;
    for (LinkBox& l : out.links) l.rect.y += shift;
    if (out.runs.empty()) out.left = out.right = 0;
    out.top = shift;
    out.bottom = shift + y;
    for (const PlacedRun& p : out.runs) out.bottom = std::max(out.bottom, p.y + p.height);
    out.ok = true;
    return out;
}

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
    for (const PlacedRun& p : layout.runs) {
        if (p.text.find_first_not_of(" \t") == std::string::npos && (p.style & TTF_STYLE_UNDERLINE) == 0) continue;
        // Runs outside the window are not drawn, and a run that crosses it only as far as it needs.
        const float room = static_cast<float>(w) - (p.x - view.left);
        if (room <= 0 || p.x + p.width <= view.left || p.y - view.top >= static_cast<float>(h) ||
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
                        return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
                    };
                    d[0] = mix(d[0], cr);
                    d[1] = mix(d[1], cg);
                    d[2] = mix(d[2], cb);
                    d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
                }
            }
            if (argb != glyphs) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(glyphs);
    }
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
                return static_cast<std::uint8_t>(std::lround(Clamp01((glyph * sa + halo * c * (1 - sa)) / oa) * 255));
            };
            std::uint8_t* d = out.rgba.data() + index(x, y, ow) * 4;
            d[0] = mix(sr, hr);
            d[1] = mix(sg, hg);
            d[2] = mix(sb, hb);
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
    raster = std::move(out);
    window.left -= static_cast<float>(pad);
    window.top -= static_cast<float>(pad);
}

}  // namespace qb

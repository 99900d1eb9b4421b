#include "platform/gfx/src/SurfaceRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qb {
namespace {

constexpr float kFixedOne = 65536.0f;  // texel positions step in 16.16 fixed point along a row
constexpr int kFixedShift = 16;

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel of `d` times k / 255, rounded; two channels per multiply.
inline std::uint32_t ScaleChannels(std::uint32_t d, std::uint32_t k) {
    std::uint32_t rb = (d & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// A pre-multiplied source over the frame word, without branches (a = 0 leaves d, a = 255 takes s).
// The sum cannot carry: each source channel is at most its alpha and the scaled destination channel
// at most 255 - alpha.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t s) { return s + ScaleChannels(d, 255 - (s >> 24)); }

// The same, skipping the blend where a texel is opaque or clear (nearly all texels of a sprite).
inline void PutOver(std::uint32_t& d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 255) d = s;
    else if (a != 0) d = s + ScaleChannels(d, 255 - a);
}

// A tint applied to pre-multiplied texels: colour factors already carry the tint's alpha.
struct Tint {
    std::uint32_t a = 255, r = 255, g = 255, b = 255;
    bool identity = true;
};

inline std::uint32_t Modulate(std::uint32_t s, const Tint& t) {
    return (Mul255(s >> 24, t.a) << 24) | (Mul255((s >> 16) & 255, t.r) << 16) | (Mul255((s >> 8) & 255, t.g) << 8) |
           Mul255(s & 255, t.b);
}

// Texel coordinates as an affine function of frame pixel coordinates.
struct TexelMap {
    Vec2 origin;      // a frame position
    Vec2 texel;       // the texel position there
    Vec2 perX, perY;  // texel change per frame pixel along x and along y
    Vec2 At(float x, float y) const {
        const float dx = x - origin.x, dy = y - origin.y;
        return {texel.x + perX.x * dx + perY.x * dy, texel.y + perX.y * dx + perY.y * dy};
    }
};

// The map through three corners; false when they have no area.
bool MapThrough(const Vec2 (&p)[3], const Vec2 (&t)[3], TexelMap& map) {
    const Vec2 d1 = p[1] - p[0], d2 = p[2] - p[0];
    const float det = d1.x * d2.y - d1.y * d2.x;
    if (std::abs(det) < 1e-6f) return false;
    const Vec2 t1 = t[1] - t[0], t2 = t[2] - t[0];
    map.origin = p[0];
    map.texel = t[0];
    map.perX = {(t1.x * d2.y - t2.x * d1.y) / det, (t1.y * d2.y - t2.y * d1.y) / det};
    map.perY = {(t2.x * d1.x - t1.x * d2.x) / det, (t2.y * d1.x - t1.y * d2.x) / det};
    return true;
}

// A polygon edge taken from its upper end, so an edge shared by two polygons gives both the same x.
struct Edge {
    Vec2 top;
    float bottom = 0;
    float slope = 0;  // x per row
};

int EdgesOf(const Vec2* p, int n, Edge (&edges)[4]) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
        if (a.y == b.y) continue;  // horizontal: no row crosses it
        edges[count++] = {a, b.y, (b.x - a.x) / (b.y - a.y)};
    }
    return count;
}

// Where the row through y = yc enters and leaves a convex polygon.
bool SpanAt(const Edge* edges, int n, float yc, float& left, float& right) {
    left = 1e30f;
    right = -1e30f;
    for (int i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        if (!(e.top.y <= yc && yc < e.bottom)) continue;
        const float x = e.top.x + (yc - e.top.y) * e.slope;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return left <= right;
}

std::int64_t ToFixed(float v) {
    return static_cast<std::int64_t>(std::floor(std::clamp(v, -1e9f, 1e9f) * kFixedOne + 0.5f));
}

template <bool kTinted>
inline std::uint32_t Texel(std::uint32_t s, const Tint& tint) {
    if constexpr (kTinted) return Modulate(s, tint);
    else return s;
}

#if defined(__SSE2__)
// Four pixels at a time on SSE2 (every x86-64 machine): the same arithmetic as the scalar words above,
// in 16-bit lanes.

inline __m128i Mul255Lanes(__m128i x, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The tint as 16-bit lanes in the byte order of an ARGB word in memory (b, g, r, a), twice.
inline __m128i TintLanes(const Tint& t) {
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    return _mm_setr_epi16(lane(t.b), lane(t.g), lane(t.r), lane(t.a), lane(t.b), lane(t.g), lane(t.r), lane(t.a));
}

inline __m128i ModulateFour(__m128i s, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Mul255Lanes(_mm_unpacklo_epi8(s, zero), tint), Mul255Lanes(_mm_unpackhi_epi8(s, zero), tint));
}

inline void OverFour(std::uint32_t* d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), alpha);
    inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = Mul255Lanes(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi32(inv, inv));
    const __m128i hi = Mul255Lanes(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi32(inv, inv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
}

// Nearest texels along a row; u, v in 16.16 texels, known to stay inside the picture (below 2^15
// texels each way, so one 16-bit multiply-add gives a texel's index).
template <bool kTinted>
void SampleSpan(std::uint32_t* d, int count, const PictureView& pic, std::int32_t u, std::int32_t v, std::int32_t du,
                std::int32_t dv, const Tint& tint) {
    const std::uint32_t* pixels = pic.pixels;
    const int width = pic.width;
    const __m128i tintLanes = TintLanes(tint);
    int i = 0;
    if (dv == 0 && du == (std::int32_t{1} << kFixedShift)) {
        // Upright and unscaled along the row: one source row, read in order.
        const std::uint32_t* s = pixels + static_cast<std::ptrdiff_t>(v >> kFixedShift) * width + (u >> kFixedShift);
        for (; i + 4 <= count; i += 4) {
            __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if constexpr (kTinted) four = ModulateFour(four, tintLanes);
            OverFour(d + i, four);
        }
        for (; i < count; ++i) PutOver(d[i], Texel<kTinted>(s[i], tint));
        return;
    }
    __m128i us = _mm_setr_epi32(u, u + du, u + 2 * du, u + 3 * du);
    __m128i vs = _mm_setr_epi32(v, v + dv, v + 2 * dv, v + 3 * dv);
    const __m128i du4 = _mm_set1_epi32(4 * du), dv4 = _mm_set1_epi32(4 * dv);
    const __m128i rowMask = _mm_set1_epi32(-65536);             // v's whole texels, already in the upper half
    const __m128i toIndex = _mm_set1_epi32(1 | (width << 16));  // column * 1 + row * width
    alignas(16) std::int32_t at[4];
    for (; i + 4 <= count; i += 4) {
        const __m128i where = _mm_or_si128(_mm_and_si128(vs, rowMask), _mm_srli_epi32(us, kFixedShift));
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(where, toIndex));
        __m128i four = _mm_setr_epi32(static_cast<int>(pixels[at[0]]), static_cast<int>(pixels[at[1]]),
                                      static_cast<int>(pixels[at[2]]), static_cast<int>(pixels[at[3]]));
        if constexpr (kTinted) four = ModulateFour(four, tintLanes);
        OverFour(d + i, four);
        us = _mm_add_epi32(us, du4);
        vs = _mm_add_epi32(vs, dv4);
    }
    u += i * du;
    v += i * dv;
    for (; i < count; ++i, u += du, v += dv)
        PutOver(d[i], Texel<kTinted>(pixels[static_cast<std::ptrdiff_t>(v >> kFixedShift) * width + (u >> kFixedShift)],
                                     tint));
}
#else
// Nearest texels along a row; u, v in 16.16 texels, known to stay inside the picture.
template <bool kTinted>
void SampleSpan(std::uint32_t* d, int count, const PictureView& pic, std::int32_t u, std::int32_t v, std::int32_t du,
                std::int32_t dv, const Tint& tint) {
    if (dv == 0) {
        // Upright: one source row.
        const std::uint32_t* row = pic.pixels + static_cast<std::ptrdiff_t>(v >> kFixedShift) * pic.width;
        if (du == (std::int32_t{1} << kFixedShift)) {
            const std::uint32_t* s = row + (u >> kFixedShift);
            for (int i = 0; i < count; ++i) PutOver(d[i], Texel<kTinted>(s[i], tint));
            return;
        }
        for (int i = 0; i < count; ++i, u += du) PutOver(d[i], Texel<kTinted>(row[u >> kFixedShift], tint));
        return;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const std::uint32_t s =
            pic.pixels[static_cast<std::ptrdiff_t>(v >> kFixedShift) * pic.width + (u >> kFixedShift)];
        PutOver(d[i], Texel<kTinted>(s, tint));
    }
}
#endif

// The same with every texel position clamped into the picture: centres on a quad's edge may round
// half a texel outside it.
template <bool kTinted>
void SampleSpanClamped(std::uint32_t* d, int count, const PictureView& pic, std::int64_t u, std::int64_t v,
                       std::int64_t du, std::int64_t dv, const Tint& tint) {
    const int maxX = pic.width - 1, maxY = pic.height - 1;
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const auto tx = static_cast<int>(std::clamp<std::int64_t>(u >> kFixedShift, 0, maxX));
        const auto ty = static_cast<int>(std::clamp<std::int64_t>(v >> kFixedShift, 0, maxY));
        PutOver(d[i], Texel<kTinted>(pic.pixels[static_cast<std::ptrdiff_t>(ty) * pic.width + tx], tint));
    }
}

void TexturedSpan(std::uint32_t* d, int count, const PictureView& pic, std::int64_t u, std::int64_t v, std::int64_t du,
                  std::int64_t dv, const Tint& tint) {
    const auto inside = [](std::int64_t at, int size) { return at >= 0 && (at >> kFixedShift) < size; };
    const std::int64_t lastU = u + du * (count - 1), lastV = v + dv * (count - 1);
    // Positions are linear along the row, so both ends inside means every one is.
    if (inside(u, pic.width) && inside(lastU, pic.width) && inside(v, pic.height) && inside(lastV, pic.height)) {
        const auto n32 = [](std::int64_t x) { return static_cast<std::int32_t>(x); };
        if (tint.identity) SampleSpan<false>(d, count, pic, n32(u), n32(v), n32(du), n32(dv), tint);
        else SampleSpan<true>(d, count, pic, n32(u), n32(v), n32(du), n32(dv), tint);
        return;
    }
    if (tint.identity) SampleSpanClamped<false>(d, count, pic, u, v, du, dv, tint);
    else SampleSpanClamped<true>(d, count, pic, u, v, du, dv, tint);
}

// A flat colour over a row: the dimming of a whole frame behind a panel fills millions of these.
void FlatSpan(std::uint32_t* d, int count, std::uint32_t s) {
    if ((s >> 24) == 255) {
        std::fill(d, d + count, s);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // Four at a time, as OverFour but with one source and one alpha for the whole row.
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_set1_epi32(static_cast<int>(s));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - (s >> 24)));
    for (; i + 4 <= count; i += 4) {
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = Mul255Lanes(_mm_unpacklo_epi8(dst, zero), keep);
        const __m128i hi = Mul255Lanes(_mm_unpackhi_epi8(dst, zero), keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), source));
    }
#endif
    for (; i < count; ++i) d[i] = Over(d[i], s);
}

struct Fill {
    const FramePixels* frame;
    PixelBox clip;   // the quad's own clip: where its rows start sampling
    PixelBox limit;  // the pixels written (inside clip)
    const PictureView* picture;
    Tint tint;
    std::uint32_t flat;
};

void FillPolygon(const Fill& f, const Vec2* p, int n, const TexelMap* map) {
    float top = p[0].y, bottom = p[0].y, leftmost = p[0].x, rightmost = p[0].x;
    for (int i = 1; i < n; ++i) {
        top = std::min(top, p[i].y);
        bottom = std::max(bottom, p[i].y);
        leftmost = std::min(leftmost, p[i].x);
        rightmost = std::max(rightmost, p[i].x);
    }
    // Off the clip (or the frame) altogether: nothing to do.
    if (rightmost <= static_cast<float>(f.limit.x0) - 1 || leftmost >= static_cast<float>(f.limit.x1) + 1) return;
    const int row0 = std::max(f.limit.y0, static_cast<int>(std::ceil(top - 0.5f)));
    const int row1 = std::min(f.limit.y1, static_cast<int>(std::ceil(bottom - 0.5f)));
    Edge edges[4];
    const int edgeCount = EdgesOf(p, n, edges);
    for (int y = row0; y < row1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = 0, right = 0;
        if (!SpanAt(edges, edgeCount, yc, left, right)) continue;
        // The row samples from where it starts inside the quad's clip, however little of it is
        // written: a part redrawn inside `limit` gets exactly the texels of the whole row.
        const int start = std::max(f.clip.x0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x0 = std::max(f.limit.x0, start);
        const int x1 = std::min(f.limit.x1, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        std::uint32_t* d = f.frame->pixels + static_cast<std::ptrdiff_t>(y) * f.frame->stride + x0;
        if (map == nullptr) {
            FlatSpan(d, x1 - x0, f.flat);
            continue;
        }
        const Vec2 t = map->At(static_cast<float>(start) + 0.5f, yc);
        const std::int64_t du = ToFixed(map->perX.x), dv = ToFixed(map->perX.y), skip = x0 - start;
        TexturedSpan(d, x1 - x0, *f.picture, ToFixed(t.x) + skip * du, ToFixed(t.y) + skip * dv, du, dv, f.tint);
    }
}

}  // namespace

std::uint32_t StraightArgb(Color32 c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

std::uint32_t PremultipliedArgb(Color32 c) {
    return (std::uint32_t{c.a} << 24) | (Mul255(c.r, c.a) << 16) | (Mul255(c.g, c.a) << 8) | Mul255(c.b, c.a);
}

namespace {

// Source rows [y * H / height, ceil((y + 1) * H / height)), at least one; columns alike.
int BoxFrom(int i, int src, int dst) { return static_cast<int>(std::int64_t{i} * src / dst); }
int BoxTo(int i, int src, int dst, int first) {
    return std::max(first + 1, static_cast<int>((std::int64_t{i + 1} * src + dst - 1) / dst));
}

}  // namespace

std::pair<int, int> SourceRows(int sourceHeight, int height, int y0, int y1) {
    if (sourceHeight == height) return {y0, y1};
    const int last = y1 - 1;
    return {BoxFrom(y0, sourceHeight, height), BoxTo(last, sourceHeight, height, BoxFrom(last, sourceHeight, height))};
}

void PremultipliedRows(const Bitmap& band, int bandRow0, int sourceHeight, int width, int height, int y0, int y1,
                       std::uint32_t* out) {
    const int sourceWidth = band.width;
    const std::uint8_t* rgba = band.rgba.data();
    const auto at = [&](int sx, int sy) {
        return rgba + (static_cast<std::size_t>(sy - bandRow0) * static_cast<std::size_t>(sourceWidth) +
                       static_cast<std::size_t>(sx)) *
                          4;
    };
    if (width == sourceWidth && height == sourceHeight) {
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* px = at(0, y);
            for (int x = 0; x < width; ++x, px += 4) *out++ = PremultipliedArgb({px[0], px[1], px[2], px[3]});
        }
        return;
    }
    // Boxed down straight from the RGBA rows, each source pixel pre-multiplied as it is summed: no
    // pre-multiplied copy of the whole raster beside it (a raster is often several times its drawn size).
    for (int y = y0; y < y1; ++y) {
        const int sy0 = BoxFrom(y, sourceHeight, height), sy1 = BoxTo(y, sourceHeight, height, sy0);
        for (int x = 0; x < width; ++x) {
            const int sx0 = BoxFrom(x, sourceWidth, width), sx1 = BoxTo(x, sourceWidth, width, sx0);
            std::uint32_t sum[4] = {};
            for (int sy = sy0; sy < sy1; ++sy) {
                const std::uint8_t* px = at(sx0, sy);
                for (int sx = sx0; sx < sx1; ++sx, px += 4) {
                    const std::uint32_t w = PremultipliedArgb({px[0], px[1], px[2], px[3]});
                    for (int c = 0; c < 4; ++c) sum[c] += (w >> (8 * c)) & 255;
                }
            }
            const auto n = static_cast<std::uint32_t>((sy1 - sy0) * (sx1 - sx0));
            std::uint32_t word = 0;
            for (int c = 0; c < 4; ++c) word |= ((sum[c] + n / 2) / n) << (8 * c);
            *out++ = word;
        }
    }
}

std::vector<std::uint32_t> PremultipliedPicture(const Bitmap& image, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    PremultipliedRows(image, 0, image.height, width, height, 0, height, out.data());
    return out;
}

void FillBox(const FramePixels& frame, PixelBox box, std::uint32_t word) {
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, frame.width), std::min(box.y1, frame.height)};
    if (box.empty()) return;
    for (int y = box.y0; y < box.y1; ++y) {
        std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        std::fill(row + box.x0, row + box.x1, word);
    }
}

void FillQuad(const FramePixels& frame, const RasterQuad& quad, PixelBox clip) {
    FillQuadPart(frame, quad, clip, clip);
}

void FillQuadPart(const FramePixels& frame, const RasterQuad& quad, PixelBox clip, PixelBox limit) {
    clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, frame.width), std::min(clip.y1, frame.height)};
    limit = {std::max(limit.x0, clip.x0), std::max(limit.y0, clip.y0), std::min(limit.x1, clip.x1),
             std::min(limit.y1, clip.y1)};
    if (limit.empty() || quad.tint.a == 0) return;
    Fill f{&frame, clip, limit, quad.picture, {}, 0};
    const Vec2* p = quad.corners;
    if (quad.picture == nullptr) {
        f.flat = PremultipliedArgb(quad.tint);
    } else {
        if (quad.picture->pixels == nullptr || quad.picture->width <= 0 || quad.picture->height <= 0) return;
        const Color32 c = quad.tint;
        f.tint = {c.a, Mul255(c.r, c.a), Mul255(c.g, c.a), Mul255(c.b, c.a), c == Color32{255, 255, 255, 255}};
    }
    const float w = quad.picture != nullptr ? static_cast<float>(quad.picture->width) : 0;
    const float h = quad.picture != nullptr ? static_cast<float>(quad.picture->height) : 0;
    const Rect& uv = quad.uv;
    const Vec2 t[4] = {{uv.x * w, (uv.y + uv.height) * h},
                       {uv.x * w, uv.y * h},
                       {(uv.x + uv.width) * w, uv.y * h},
                       {(uv.x + uv.width) * w, (uv.y + uv.height) * h}};
    const Vec2 gap = p[0] + p[2] - p[1] - p[3];
    const bool parallelogram = std::abs(gap.x) < 0.01f && std::abs(gap.y) < 0.01f;
    const int halves = parallelogram ? 1 : 2;
    for (int half = 0; half < halves; ++half) {
        // Corners of this part: the whole quad, or the triangles (0, 1, 2) and (0, 2, 3).
        const Vec2 tri[3] = {p[0], p[half == 0 ? 1 : 2], p[half == 0 ? 2 : 3]};
        const Vec2 triT[3] = {t[0], t[half == 0 ? 1 : 2], t[half == 0 ? 2 : 3]};
        TexelMap map;
        if (!MapThrough(tri, triT, map)) continue;
        if (parallelogram) FillPolygon(f, p, 4, quad.picture != nullptr ? &map : nullptr);
        else FillPolygon(f, tri, 3, quad.picture != nullptr ? &map : nullptr);
    }
}

}  // namespace qb

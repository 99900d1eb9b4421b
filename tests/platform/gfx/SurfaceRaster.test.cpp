#include "platform/gfx/src/SurfaceRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb::test {
namespace {

constexpr std::uint32_t kBackground = 0xFF102030u;  // opaque, r 0x10, g 0x20, b 0x30

Color32 ColorOf(std::uint32_t w) {
    return {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
            static_cast<std::uint8_t>(w >> 24)};
}

// A 100 x 100 frame of the background colour.
struct Frame {
    std::vector<std::uint32_t> words = std::vector<std::uint32_t>(100 * 100, kBackground);
    FramePixels view() { return {words.data(), 100, 100, 100}; }
    std::uint32_t At(int x, int y) const {
        return words[static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)];
    }
    void Fill(const RasterQuad& q, PixelBox clip = {0, 0, 100, 100}) { FillQuad(view(), q, clip); }
};

// Corners lower-left, upper-left, upper-right, lower-right of a square around `centre` turned by `degrees`
// (frame y runs down, so the picture's top is at smaller y).
RasterQuad Square(Vec2 centre, float half, float degrees) {
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    const Vec2 local[4] = {{-half, half}, {-half, -half}, {half, -half}, {half, half}};
    RasterQuad q;
    for (int i = 0; i < 4; ++i)
        q.corners[i] = centre + Vec2{local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c};
    return q;
}

struct Picture {
    std::vector<std::uint32_t> words;
    PictureView view;
    Picture(int w, int h, Color32 c)
        : words(static_cast<std::size_t>(w * h), PremultipliedArgb(c)), view{words.data(), w, h} {}
};

TEST(SurfaceRaster, TurnedQuadCoversItsPixelsAndNothingElse) {
    const Picture red(4, 4, {255, 0, 0, 255});
    for (const bool textured : {false, true}) {
        Frame f;
        RasterQuad q = Square({50, 50}, 20 / std::sqrt(2.0f), 45);  // a diamond reaching 20 pixels each way
        q.tint = textured ? Color32{255, 255, 255, 255} : Color32{255, 0, 0, 255};
        q.picture = textured ? &red.view : nullptr;
        f.Fill(q);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const float d = std::abs(static_cast<float>(x) + 0.5f - 50) + std::abs(static_cast<float>(y) + 0.5f - 50);
                if (std::abs(d - 20) < 0.01f) continue;  // centre on the edge: either side is right
                const std::uint32_t expected = d < 20 ? 0xFFFF0000u : kBackground;
                ASSERT_EQ(f.At(x, y), expected) << "pixel " << x << ", " << y << (textured ? " textured" : " flat");
            }
    }
}

TEST(SurfaceRaster, HalfTransparentQuadBlendsOverTheFrame) {
    Frame f;
    RasterQuad flat = Square({25, 50}, 10, 30);
    flat.tint = {255, 255, 255, 128};
    f.Fill(flat);
    // 0x10 * 127 / 255 + 128 and the like; the frame stays opaque.
    EXPECT_EQ(ColorOf(f.At(25, 50)), (Color32{136, 144, 152, 255}));

    const Picture halfRed(2, 2, {255, 0, 0, 128});
    RasterQuad textured = Square({75, 50}, 10, 30);
    textured.picture = &halfRed.view;
    f.Fill(textured);
    EXPECT_EQ(ColorOf(f.At(75, 50)), (Color32{136, 16, 24, 255}));
    EXPECT_EQ(f.At(50, 50), kBackground);
}

// A flat colour dims whole frames behind panels; its rows are filled several pixels at a time. Every
// pixel, whatever its place in the row, is the colour plus what shows through of the frame, channel by
// channel (alpha too), rounded: d * (255 - a) / 255.
TEST(SurfaceRaster, AFlatTranslucentRowBlendsEachPixelExactly) {
    const auto through = [](std::uint32_t d, std::uint32_t keep) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t c = (d >> shift) & 255;
            out |= static_cast<std::uint32_t>(std::lround(static_cast<double>(c * keep) / 255.0)) << shift;
        }
        return out;
    };
    for (const std::uint8_t alpha : {std::uint8_t{1}, std::uint8_t{77}, std::uint8_t{128}, std::uint8_t{254}}) {
        for (const int width : {1, 3, 4, 5, 17, 97}) {
            Frame f;
            for (std::size_t i = 0; i < f.words.size(); ++i)
                f.words[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x80000000u;  // every value, mostly opaque
            const std::vector<std::uint32_t> before = f.words;
            RasterQuad q;
            const float x0 = 2, x1 = 2 + static_cast<float>(width);
            q.corners[0] = {x0, 60};
            q.corners[1] = {x0, 40};
            q.corners[2] = {x1, 40};
            q.corners[3] = {x1, 60};
            q.tint = {200, 100, 50, alpha};
            f.Fill(q);
            const std::uint32_t s = PremultipliedArgb(q.tint);
            for (int y = 39; y <= 60; ++y) {
                for (int x = 0; x < 100; ++x) {
                    const std::uint32_t d = before[static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)];
                    const bool inside = y >= 40 && y < 60 && x >= 2 && x < 2 + width;
                    ASSERT_EQ(f.At(x, y), inside ? s + through(d, 255u - alpha) : d)
                        << "alpha " << int{alpha} << ", width " << width << ", pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(SurfaceRaster, TintMultipliesThePicture) {
    Frame f;
    const Picture white(2, 2, {255, 255, 255, 255});
    RasterQuad q = Square({50, 50}, 10, 0);
    q.picture = &white.view;
    q.tint = {0, 255, 0, 255};
    f.Fill(q);
    EXPECT_EQ(ColorOf(f.At(50, 50)), (Color32{0, 255, 0, 255}));
}

TEST(SurfaceRaster, PictureKeepsItsOrientation) {
    // Top row red, green; bottom row blue, white. The frame's y runs down, like the picture's rows.
    std::vector<std::uint32_t> words = {PremultipliedArgb({255, 0, 0, 255}), PremultipliedArgb({0, 255, 0, 255}),
                                        PremultipliedArgb({0, 0, 255, 255}), PremultipliedArgb({255, 255, 255, 255})};
    const PictureView view{words.data(), 2, 2};
    Frame f;
    RasterQuad upright = Square({30, 50}, 10, 0);
    upright.picture = &view;
    f.Fill(upright);
    EXPECT_EQ(f.At(25, 45), 0xFFFF0000u);  // upper left
    EXPECT_EQ(f.At(35, 45), 0xFF00FF00u);
    EXPECT_EQ(f.At(25, 55), 0xFF0000FFu);
    EXPECT_EQ(f.At(35, 55), 0xFFFFFFFFu);
    RasterQuad turned = Square({70, 50}, 10, 90);  // a quarter turn clockwise on screen
    turned.picture = &view;
    f.Fill(turned);
    EXPECT_EQ(f.At(75, 45), 0xFFFF0000u);  // the top-left texel went to the upper right
    EXPECT_EQ(f.At(65, 45), 0xFF0000FFu);
}

TEST(SurfaceRaster, QuadsSharingAnEdgeBlendEachPixelOnce) {
    Frame f;
    RasterQuad left, right;
    left.corners[0] = {10, 60}, left.corners[1] = {10, 40}, left.corners[2] = {30.3f, 40}, left.corners[3] = {30.3f, 60};
    right.corners[0] = {30.3f, 60}, right.corners[1] = {30.3f, 40}, right.corners[2] = {50, 40},
    right.corners[3] = {50, 60};
    left.tint = right.tint = {255, 255, 255, 128};
    f.Fill(left);
    f.Fill(right);
    for (int x = 10; x < 50; ++x) EXPECT_EQ(f.At(x, 50), f.At(10, 50)) << "column " << x;
    EXPECT_NE(f.At(10, 50), kBackground);
    EXPECT_EQ(f.At(9, 50), kBackground);
    EXPECT_EQ(f.At(50, 50), kBackground);
}

TEST(SurfaceRaster, QuadThatIsNoParallelogramFillsBothHalves) {
    Frame f;
    RasterQuad q;  // a trapezoid, wider at the bottom
    q.corners[0] = {20, 80}, q.corners[1] = {40, 20}, q.corners[2] = {60, 20}, q.corners[3] = {80, 80};
    q.tint = {255, 255, 255, 128};
    f.Fill(q);
    int covered = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t w = f.At(x, y);
            if (w == kBackground) continue;
            ASSERT_EQ(w, f.At(50, 50)) << "pixel " << x << ", " << y << " blended twice or partly";
            ++covered;
        }
    EXPECT_NEAR(covered, (20 + 60) / 2 * 60, 60);  // the trapezoid's area, give or take its rim
}

TEST(SurfaceRaster, ClipAndFrameBoundTheFill) {
    Frame f;
    RasterQuad q = Square({50, 50}, 80, 10);  // far larger than the frame
    q.tint = {0, 0, 255, 255};
    f.Fill(q, {20, 30, 40, 60});
    EXPECT_EQ(f.At(20, 30), 0xFF0000FFu);
    EXPECT_EQ(f.At(39, 59), 0xFF0000FFu);
    EXPECT_EQ(f.At(19, 30), kBackground);
    EXPECT_EQ(f.At(40, 59), kBackground);
    EXPECT_EQ(f.At(39, 60), kBackground);
    Frame g;
    g.Fill(Square({-500, 50}, 10, 20));  // off the frame: nothing touched
    EXPECT_EQ(g.words, Frame().words);
}

TEST(SurfaceRaster, ShrunkPictureAveragesItsTexels) {
    Bitmap image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, x % 2 == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    const std::vector<std::uint32_t> words = PremultipliedPicture(image, 2, 1);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(ColorOf(words[0]), (Color32{128, 0, 128, 255}));
    EXPECT_EQ(ColorOf(PremultipliedPicture(image, 4, 2)[1]), (Color32{0, 0, 255, 255}));
}

// Boxed down a few rows at a time from only the source rows those need, a picture is word for word the
// one boxed down whole (what a raster made in bands without holding it whole relies on).
TEST(SurfaceRaster, APictureBoxedDownInBandsOfRowsIsThePictureBoxedDownWhole) {
    const struct {
        int sourceWidth, sourceHeight, width, height, bandRows;
    } cases[] = {{37, 53, 11, 17, 3}, {20, 20, 20, 20, 7}, {10, 30, 7, 9, 1}, {64, 9, 13, 4, 2}};
    for (const auto& c : cases) {
        Bitmap image(c.sourceWidth, c.sourceHeight);
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x)
                image.SetPixel(x, y,
                               {static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 11),
                                static_cast<std::uint8_t>(x * y),
                                static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 40 + x)});
        const std::vector<std::uint32_t> whole = PremultipliedPicture(image, c.width, c.height);
        std::vector<std::uint32_t> banded(whole.size());
        for (int y = 0; y < c.height; y += c.bandRows) {
            const int end = std::min(c.height, y + c.bandRows);
            const auto [from, to] = SourceRows(c.sourceHeight, c.height, y, end);
            Bitmap band(c.sourceWidth, to - from);
            std::copy(image.rgba.begin() + std::ptrdiff_t{from} * c.sourceWidth * 4,
                      image.rgba.begin() + std::ptrdiff_t{to} * c.sourceWidth * 4, band.rgba.begin());
            PremultipliedRows(band, from, c.sourceHeight, c.width, c.height, y, end,
                              banded.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width));
        }
        EXPECT_EQ(banded, whole) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
    }
}

// A patterned picture, so that a texel off by one shows.
struct Checker {
    std::vector<std::uint32_t> words;
    PictureView view;
    Checker(int w, int h) : words(static_cast<std::size_t>(w * h)), view{words.data(), w, h} {
        for (int i = 0; i < w * h; ++i)
            words[static_cast<std::size_t>(i)] = PremultipliedArgb(
                {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(i * 5),
                 static_cast<std::uint8_t>(i % 3 == 0 ? 255 : 90 + i % 100)});
    }
};

// A part of a fill limited to a box gives exactly the pixels the whole fill gives there, and leaves
// the rest alone: turned, scaled, clipped and non-parallelogram quads, boxes cutting them anywhere.
TEST(SurfaceRaster, APartOfAFillIsExactlyThatPartOfTheWholeFill) {
    const Checker picture(13, 7);
    std::uint32_t seed = 12345;
    const auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int round = 0; round < 300; ++round) {
        RasterQuad q = Square({next(10, 90), next(10, 90)}, next(2, 45), next(0, 360));
        if (round % 4 == 1) q.corners[2] = q.corners[2] + Vec2{next(-6, 6), next(-6, 6)};  // not a parallelogram
        q.tint = round % 3 == 0 ? Color32{255, 255, 255, 255} : Color32{200, 255, 120, 180};
        q.picture = round % 5 == 4 ? nullptr : &picture.view;
        q.uv = round % 2 == 0 ? Rect{0, 0, 1, 1} : Rect{0.25f, 0.1f, 0.5f, 0.8f};
        const PixelBox clip = round % 3 == 2 ? PixelBox{20, 15, 85, 70} : PixelBox{0, 0, 100, 100};
        Frame whole;
        whole.Fill(q, clip);
        Frame part;
        const int x0 = static_cast<int>(next(0, 90)), y0 = static_cast<int>(next(0, 90));
        const PixelBox limit{x0, y0, x0 + static_cast<int>(next(1, 60)), y0 + static_cast<int>(next(1, 60))};
        FillQuadPart(part.view(), q, clip, limit);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= limit.x0 && x < limit.x1 && y >= limit.y0 && y < limit.y1;
                ASSERT_EQ(part.At(x, y), inside ? whole.At(x, y) : kBackground)
                    << "round " << round << ", pixel " << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace qb::test

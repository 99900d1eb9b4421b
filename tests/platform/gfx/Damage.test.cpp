// The damaged boxes of a frame merged into a few rectangles, and what an upload learns of a picture.
#include "platform/gfx/src/Damage.h"

#include <gtest/gtest.h>

#include "platform/gfx/src/TextureShape.h"

namespace qb::test {
namespace {

bool Covers(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const PixelBox& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

struct MergeCase {
    const char* name;
    std::vector<PixelBox> boxes;
    std::size_t maxBoxes;
    std::size_t expectedCount;
};

class MergeDamageCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeDamageCases, EveryDamagedPixelStaysInsideAFewRectangles) {
    const MergeCase& c = GetParam();
    const std::vector<PixelBox> merged = MergeDamage(c.boxes, c.maxBoxes);
    EXPECT_EQ(merged.size(), c.expectedCount);
    for (const PixelBox& b : c.boxes)
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) ASSERT_TRUE(Covers(merged, x, y)) << c.name << ": " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MergeDamageCases,
    ::testing::Values(MergeCase{"Nothing", {}, 8, 0}, MergeCase{"EmptyBoxesAreDropped", {{5, 5, 5, 9}}, 8, 0},
                      MergeCase{"MostlyOverlappingJoin", {{0, 0, 100, 100}, {10, 10, 110, 110}}, 8, 1},
                      MergeCase{"InARowJoin", {{0, 0, 10, 10}, {200, 0, 210, 10}, {400, 0, 410, 10}}, 8, 1},
                      MergeCase{"AMovedSpriteNearbyJoins", {{10, 10, 40, 40}, {12, 11, 42, 41}}, 8, 1},
                      MergeCase{"FarApartStaySeparate", {{0, 0, 100, 100}, {400, 700, 500, 800}}, 8, 2},
                      MergeCase{"AtMostTheLimit",
                                {{0, 0, 100, 100},
                                 {1000, 0, 1100, 100},
                                 {2000, 0, 2100, 100},
                                 {0, 1000, 100, 1100},
                                 {1000, 1000, 1100, 1100},
                                 {2000, 1000, 2100, 1100}},
                                3,
                                3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Damage, TheLimitJoinsThePairThatWastesTheFewestPixels) {
    // Two close pairs far apart: with two boxes allowed, each pair becomes one.
    const std::vector<PixelBox> merged =
        MergeDamage({{0, 0, 100, 100}, {0, 200, 100, 300}, {800, 0, 900, 100}, {800, 200, 900, 300}}, 2);
    ASSERT_EQ(merged.size(), 2u);
    for (const PixelBox& b : merged) EXPECT_EQ(b.x1 - b.x0, 100) << "no box spans the gap between the pairs";
}

Bitmap Filled(int w, int h, std::uint8_t alpha) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, {10, 20, 30, alpha});
    return b;
}

TEST(TextureShape, AnOpaquePictureIsOpaqueAndWhollyVisible) {
    Texture t;
    DescribeUpload(t, Filled(8, 4, 255));
    EXPECT_TRUE(t.opaque());
    EXPECT_FALSE(t.transparent());
    EXPECT_EQ(t.visible().width, 1);
    EXPECT_EQ(t.visible().height, 1);
}

TEST(TextureShape, VisibleBoundsHoldEveryTexelWithAlpha) {
    Bitmap b = Filled(10, 20, 0);
    b.SetPixel(2, 5, {255, 255, 255, 1});
    b.SetPixel(6, 14, {255, 255, 255, 200});
    Texture t;
    DescribeUpload(t, b);
    EXPECT_FALSE(t.opaque());
    const Rect v = t.visible();
    EXPECT_FLOAT_EQ(v.x, 0.2f);
    EXPECT_FLOAT_EQ(v.y, 0.25f);
    EXPECT_FLOAT_EQ(v.width, 0.5f);   // columns 2 to 6
    EXPECT_FLOAT_EQ(v.height, 0.5f);  // rows 5 to 14
}

TEST(TextureShape, AFullyTransparentPictureIsTransparentAndEveryUploadGetsANewSerial) {
    Texture t;
    DescribeUpload(t, Filled(4, 4, 0));
    EXPECT_TRUE(t.transparent());
    EXPECT_FALSE(t.opaque());
    const std::uint64_t first = t.serial();
    DescribeUpload(t, Filled(4, 4, 0));
    EXPECT_NE(t.serial(), first) << "the same pixels uploaded again still count as replaced";
    Texture other;
    DescribeUpload(other, Filled(4, 4, 0));
    EXPECT_NE(other.serial(), t.serial());
}

}  // namespace
}  // namespace qb::test

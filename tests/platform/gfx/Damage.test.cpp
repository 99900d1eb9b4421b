// What changed between two frames, the damaged boxes merged into a few rectangles, and what an upload
// learns of a picture.
#include "platform/gfx/src/Damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/gfx/src/TextureShape.h"

namespace qb::test {
namespace {

// Boxes are half-open: x0 and y0 lie inside, x1 and y1 just outside. {0, 0, 10, 10} holds 100
// pixels, and a box with x0 equal to x1 holds none.
bool Covers(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const PixelBox& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}

// maxBoxes is the limit handed to the merge; expectedCount is the exact number of boxes that must
// come out, which may be lower.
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
    // Looks up each damaged pixel by itself. The merged boxes may cover more than the damage, but
    // a pixel left out would keep its old content on screen. ASSERT stops at the first one lost,
    // as a single case can hold tens of thousands.
    for (const PixelBox& b : c.boxes)
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) ASSERT_TRUE(Covers(merged, x, y)) << c.name << ": " << x << ", " << y;
}

// Boxes join when little is gained by keeping them apart. The overlapping pair fits in 110 x 110 =
// 12100 pixels, less than its 20000 drawn separately. The three small boxes in a row span 410 x 10
// = 4100 pixels for 300 damaged ones and still join. The far pair would need 500 x 800 = 400000
// for 20000, so it stays as two. In the last case the limit forces six distant boxes into three.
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
    // Joining a close pair gives 100 x 300 = 30000 pixels, 10000 of them undamaged; joining across
    // gives 900 x 100 = 90000 with 70000 undamaged. The width of 100 proves that the cheaper joins
    // were made.
    ASSERT_EQ(merged.size(), 2u);
    for (const PixelBox& b : merged) EXPECT_EQ(b.x1 - b.x0, 100) << "no box spans the gap between the pairs";
}

// A white square of `size` pixels with its upper-left corner at (x, y), rows from the top.
DrawnQuad Square(int x, int y, int size = 10) {
    // Corners run from lower left over upper left and upper right to lower right. The clip is the
    // whole 100 x 200 frame of kGround, and the bounds reach one pixel past the square on the
    // right and at the bottom: Square(10, 10) is bounded by {10, 10, 21, 21}.
    DrawnQuad q;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fs = static_cast<float>(size);
    q.corners[0] = {fx, fy + fs};
    q.corners[1] = {fx, fy};
    q.corners[2] = {fx + fs, fy};
    q.corners[3] = {fx + fs, fy + fs};
    q.uv = {0, 0, 1, 1};
    q.tint = {255, 255, 255, 255};
    q.clip = {0, 0, 100, 200};
    q.bounds = {x, y, x + size + 1, y + size + 1};
    return q;
}

// Takes a copy, so the result differs from the quad passed in by its tint alone.
DrawnQuad Tinted(DrawnQuad q) {
    q.tint = {255, 0, 0, 255};
    return q;
}

// The ground of each first frame: an opaque black background, 100 x 200 pixels, version 1.
const FrameGround kGround{{0, 0, 0, 255}, 100, 200, nullptr, 1};

// Height and the null pointer stay as in kGround, so a case changes only what it passes in.
FrameGround With(Color32 background, int width, std::uint64_t version) {
    return {background, width, kGround.height, nullptr, version};
}

// Puts boxes in one fixed order, by left, top, right and then bottom edge, so that the comparison
// doesn't depend on the order in which they were found.
std::vector<PixelBox> Sorted(std::vector<PixelBox> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const PixelBox& a, const PixelBox& b) {
        return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    });
    return boxes;
}

// changed lists the expected boxes. If whole is set, that is one box of the second frame's size;
// differs is false only if nothing at all has changed.
struct FrameCase {
    const char* name;
    std::vector<DrawnQuad> before, after;
    FrameGround ground;  // of the second frame
    std::vector<PixelBox> changed;
    bool whole;
    bool differs;
};

class FrameChanges : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameChanges, AreTheBoxesWhereTheSecondFrameDiffersFromTheFirst) {
    const FrameCase& c = GetParam();
    // One object sees both frames, because the second is compared with the record kept from the
    // first. Each frame is BeginFrame, a Record for each quad in drawing order, then EndFrame with
    // the ground.
    Damage damage;
    damage.BeginFrame();
    for (const DrawnQuad& q : c.before) damage.Record(q);
    damage.EndFrame(kGround);
    damage.BeginFrame();
    for (const DrawnQuad& q : c.after) damage.Record(q);
    damage.EndFrame(c.ground);
    EXPECT_EQ(Sorted(damage.boxes()), Sorted(c.changed));
    EXPECT_EQ(damage.whole(), c.whole);
    EXPECT_EQ(damage.differs(), c.differs);
    // The record must now hold the second frame, as the next comparison starts from it.
    EXPECT_EQ(damage.quads().size(), c.after.size()) << "between frames the record is the last frame's";
    EXPECT_EQ(damage.ground(), c.ground);
}

// A moved quad damages two places, since the old one must be repainted with what lies behind it.
// In the cases with a quad gone or added, the rest shift by one: Square(80, 10) goes from index 2
// to 1, so comparing by index alone would wrongly report it. The last three cases keep the quads
// and change the ground; a new width of 90 gives a box of the new size, and a version going from 1
// to 2 is enough to redraw the frame.
INSTANTIATE_TEST_SUITE_P(
    Damage, FrameChanges,
    ::testing::Values(FrameCase{"AStillFrameChangesNothing", {Square(10, 10)}, {Square(10, 10)}, kGround, {}, false, false},
                      FrameCase{"AMovedQuadChangesItsOldAndNewPlaces",
                                {Square(10, 10), Square(40, 40)},
                                {Square(60, 150), Square(40, 40)},
                                kGround,
                                {Square(10, 10).bounds, Square(60, 150).bounds},
                                false,
                                true},
                      FrameCase{"ANewTintChangesItsPlace",
                                {Square(10, 10)},
                                {Tinted(Square(10, 10))},
                                kGround,
                                {Square(10, 10).bounds},
                                false,
                                true},
                      FrameCase{"AQuadGoneChangesItsPlace",
                                {Square(10, 10), Square(60, 150), Square(80, 10)},
                                {Square(10, 10), Square(80, 10)},
                                kGround,
                                {Square(60, 150).bounds},
                                false,
                                true},
                      FrameCase{"AQuadAddedUnderOthersChangesOnlyItsPlace",
                                {Square(10, 10), Square(80, 10)},
                                {Square(40, 150), Square(10, 10), Square(80, 10)},
                                kGround,
                                {Square(40, 150).bounds},
                                false,
                                true},
                      FrameCase{"ANewBackgroundChangesTheWholeFrame",
                                {Square(10, 10)},
                                {Square(10, 10)},
                                With({255, 255, 255, 255}, 100, 1),
                                {{0, 0, 100, 200}},
                                true,
                                true},
                      FrameCase{"ANewSizeChangesTheWholeFrame",
                                {Square(10, 10)},
                                {Square(10, 10)},
                                With(kGround.background, 90, 1),
                                {{0, 0, 90, 200}},
                                true,
                                true},
                      FrameCase{"ALostSurfaceChangesTheWholeFrame",
                                {Square(10, 10)},
                                {Square(10, 10)},
                                With(kGround.background, 100, 2),
                                {{0, 0, 100, 200}},
                                true,
                                true}),
    [](const auto& param) { return std::string(param.param.name); });

// There is no earlier frame to compare with, so the damage is the full 100 x 200 frame and not
// just the one quad's bounds. ended() turns true only with the first EndFrame.
TEST(Damage, TheFirstFrameIsDrawnWhole) {
    Damage damage;
    EXPECT_FALSE(damage.ended());
    damage.BeginFrame();
    damage.Record(Square(10, 10));
    damage.EndFrame(kGround);
    EXPECT_TRUE(damage.ended());
    EXPECT_TRUE(damage.whole());
    EXPECT_EQ(damage.boxes(), (std::vector<PixelBox>{{0, 0, 100, 200}}));
}

// The colour is never black, so only the alpha passed in can make the picture count as
// transparent.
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
    // The visible part is given in fractions of the picture, so the full width is 1 and not 8.
    EXPECT_EQ(t.visible().width, 1);
    EXPECT_EQ(t.visible().height, 1);
}

TEST(TextureShape, VisibleBoundsHoldEveryTexelWithAlpha) {
    Bitmap b = Filled(10, 20, 0);
    // An alpha of 1 out of 255 must already count as visible; cutting it off would lose faint
    // edges. These two texels are opposite corners of the expected bounds.
    b.SetPixel(2, 5, {255, 255, 255, 1});
    b.SetPixel(6, 14, {255, 255, 255, 200});
    Texture t;
    DescribeUpload(t, b);
    EXPECT_FALSE(t.opaque());
    const Rect v = t.visible();
    // The edges are texel positions divided by the size: 2 / 10 and 5 / 20. Both end texels count,
    // so the width is (6 - 2 + 1) / 10 and the height (14 - 5 + 1) / 20.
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
    // Kept by value, as the next upload gives the texture another serial.
    const std::uint64_t first = t.serial();
    DescribeUpload(t, Filled(4, 4, 0));
    EXPECT_NE(t.serial(), first) << "the same pixels uploaded again still count as replaced";
    Texture other;
    DescribeUpload(other, Filled(4, 4, 0));
    // Serials differ between textures as well, so equal pixels in two textures are not taken for
    // the same upload.
    EXPECT_NE(other.serial(), t.serial());
}

}  // namespace
}  // namespace qb::test

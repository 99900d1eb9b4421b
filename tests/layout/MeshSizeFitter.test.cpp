// The how-to picture's surface: the cut ratio, the placement by screen shape, the bounded height
// search and the column stacked below.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "layout/MeshSizeFitter.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "tests/support/TempFolder.h"
#include "layout/Types.h"
#include "platform/core/Types.h"

namespace qb {
namespace {

// One division and the value it must be cut to. want has at most one decimal, because the cut
// keeps no more than one digit after the point.
struct SimplifyCase {
    const char* name;
    float x, y;
    float want;
};

class SimplifyFloat : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyFloat, CutsTheRatioByItsDigits) {
    const Result<float> got = MeshSizeFitter::SimplifyFloat(GetParam().x, GetParam().y);
    ASSERT_TRUE(got) << got.ErrorText();
    EXPECT_FLOAT_EQ(got.Value(), GetParam().want);
}

// The last two rows pin the step between neighbouring heights: 1480 / 871 is about 1.6992 and cuts
// to 1.6, while 1480 / 870 is about 1.7011 and cuts to 1.7. The height search tested further down
// stops on exactly that step.
INSTANTIATE_TEST_SUITE_P(
    Ratios, SimplifyFloat,
    ::testing::Values(SimplifyCase{"SixteenByNine", 1920, 1080, 1.7f},  // "1.777778"
                      SimplifyCase{"Portrait", 1080, 1920, 0.5f},       // "0.5625"
                      SimplifyCase{"Whole", 4, 2, 2.0f},                // "2"
                      SimplifyCase{"TwelveAndAHalf", 25, 2, 1.0f},      // "12.5": the third character is the point
                      SimplifyCase{"Tiny", 1, 100000, 1.0f},            // "1E-05"
                      SimplifyCase{"JustUnder", 1480, 871, 1.6f}, SimplifyCase{"JustOver", 1480, 870, 1.7f}),
    [](const auto& param) { return std::string(param.param.name); });

// In float arithmetic 1920 / 0 is infinite and 0 / 0 is not a number, so neither division traps.
// The call itself has to turn them, and the negative ratio, into an error the caller can test.
TEST(SimplifyFloatFailures, ANegativeOrInfiniteRatioIsAnError) {
    EXPECT_FALSE(MeshSizeFitter::SimplifyFloat(-1920, 1080));
    EXPECT_FALSE(MeshSizeFitter::SimplifyFloat(1920, 0));
    EXPECT_FALSE(MeshSizeFitter::SimplifyFloat(0, 0));
}

struct ScreenCase {
    const char* name;
    int width, height;
    float base, k, r;
};

class ScreenShapes : public ::testing::TestWithParam<ScreenCase> {};

// The ratio here is height over width, the reverse of the picture's own width over height.
// Swapping the two would move a portrait phone from 1.78 to 0.56 and so into another range.
TEST_P(ScreenShapes, PlaceTheSurface) {
    const ScreenCase& c = GetParam();
    const float ratio = static_cast<float>(c.height) / static_cast<float>(c.width);
    const MeshSizeFitter::Placement p = MeshSizeFitter::PlacementFor(ratio);
    EXPECT_FLOAT_EQ(p.base, c.base);
    // 0.005 is half of the last digit written in the table: for 1080 x 1920, 2.8 - 1.7778 is
    // 1.0222 where the row says 1.02.
    EXPECT_NEAR(p.k, c.k, 0.005);
    EXPECT_NEAR(p.r, c.r, 0.005);
}

// In the rows with ratios from 1.5 to 2, both ends included, base is 200, k is 2.8 minus the ratio
// and r is the ratio: 1000 x 1500 gives k = 2.8 - 1.5 = 1.3. The two rows under 1.5 have base 450,
// a fixed k of 0.85 and half the ratio as r, so 1.333 gives 0.67. The row above 2 keeps the k and
// r of the middle range but has base 225.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(ScreenCase{"Tall1080x2340", 1080, 2340, 225, 0.63f, 2.17f},
                                           ScreenCase{"Phone1080x1920", 1080, 1920, 200, 1.02f, 1.78f},
                                           ScreenCase{"Tablet1536x2048", 1536, 2048, 450, 0.85f, 0.67f},
                                           ScreenCase{"Square", 1000, 1000, 450, 0.85f, 0.5f},
                                           ScreenCase{"ExactlyTwo", 1000, 2000, 200, 0.8f, 2.0f},
                                           ScreenCase{"ExactlyOneAndAHalf", 1000, 1500, 200, 1.3f, 1.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

class SurfaceScene : public ::testing::Test {
protected:
    SurfaceScene() {
        RegisterCoreTypes();
        RegisterLayoutTypes();
        SetLogFile(temp.File("log.txt"));
        SetLogToStderr(false);
        stage = &engine.scene().CreateObject("Stage", nullptr, true);
        stage->rectTransform()->SetSizeDelta({1080, 1920});
        fullscreen = &engine.scene().CreateObject("Fullscreen", stage, true);
        fullscreen->rectTransform()->SetSizeDelta({1080, 10});
        // The surface is one unit square, so the local scale the fitter writes is also its size in
        // layout units.
        surface = &engine.scene().CreateObject("Surface", stage, true);
        surface->rectTransform()->SetSizeDelta({1, 1});
    }
    // The log settings are made through free functions and would outlast the fixture, so they are
    // set again here. A destructor's body runs before the members are destroyed, so the temporary
    // folder still exists at this point.
    ~SurfaceScene() override {
        SetLogFile("");
        SetLogToStderr(true);
    }
    // The pivot matters to the expected positions: with a centred pivot half the element's height
    // enters the sum, with a pivot on the top edge it does not.
    GameObject& Column(const std::string& name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = engine.scene().CreateObject(name, stage, true);
        o.rectTransform()->SetPivot(pivot);
        o.rectTransform()->SetSizeDelta(size);
        return o;
    }
    std::string LogText() {
        std::ifstream in(temp.File("log.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Declared before the engine, so it is destroyed after it and the log's folder outlives the
    // whole scene.
    test::TempFolder temp;
    Engine engine;
    GameObject* stage = nullptr;
    GameObject* fullscreen = nullptr;
    GameObject* surface = nullptr;
};

// Initialize() is called directly and no frame is run, so everything checked below is the result
// of that one call.
TEST_F(SurfaceScene, FillsTheWidthWithThePicturesProportionsAndStacksTheColumn) {
    engine.SetScreenSize(1080, 1920);
    GameObject& body = Column("Body", {900, 100});
    GameObject& button = Column("Button", {300, 120}, {0.5f, 1});
    auto& fitter = surface->AddComponent<MeshSizeFitter>();
    fitter.fullscreen = fullscreen;
    fitter.constraints = {{&body, 30, 0, true}, {&button, 20, 0, false}};
    fitter.Initialize();
    // w = 1080 + 400; the search starts at 200 + 740 and ends at the first height that cuts to 1.7.
    const Vec3 scale = surface->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 1480);
    EXPECT_FLOAT_EQ(scale.y, 870);
    EXPECT_FLOAT_EQ(scale.z, 0);
    const float ratio = 1920.0f / 1080.0f;
    // With these numbers y is 1.0222 * 200 + (960 - 435), about 729.44: the placement's k times
    // its base, plus the distance that brings the surface's top edge level with the top of the
    // screen.
    const float y = (2.8f - ratio) * 200 + (1920 * 0.5f - 870 * 0.5f);
    EXPECT_NEAR(surface->transform().localPosition().y, y, 1e-3);
    EXPECT_FLOAT_EQ(surface->transform().localPosition().z, -1);
    // The body's height is rescaled by the ratio, from the height it had before the run.
    EXPECT_FLOAT_EQ(fitter.constraints[0].sizeY, 100);
    EXPECT_NEAR(body.rectTransform()->sizeDelta().y, ratio * 50, 1e-3);
    const float bodyHeight = body.rectTransform()->sizeDelta().y;
    // The body hangs 30 below the surface's lower edge: 729.44 - 435 - 44.44 - 30 = 220. Its new
    // height of 88.89 is used, so the rescaling has to come before the placing.
    const float bodyY = y - 870 * 0.5f - bodyHeight * 0.5f - 30;
    EXPECT_NEAR(body.rectTransform()->localPosition().y, bodyY, 1e-3);
    // The next one starts below the previous one's centre-based lower edge and its padding.
    EXPECT_NEAR(button.rectTransform()->localPosition().y, bodyY - bodyHeight * 0.5f - 30 - 0 - 20, 1e-3);
    EXPECT_NE(LogText().find("[MeshSizeFitter] Ratio: 1.777778"), std::string::npos) << LogText();
}

// The width comes from the fullscreen element plus 400, so a zero width leaves 400. One whole
// height is a step too coarse to meet 7.9, and without a stop the search would go back and forth
// between 50 and 51. Either of the two is accepted as the final height.
TEST_F(SurfaceScene, AHeightSearchThatCannotMatchStopsAndSaysSo) {
    // At width 400 no whole height cuts to 7.9: 400/51 gives 7.8 and 400/50 gives 8.0.
    engine.SetScreenSize(1080, 1920);
    fullscreen->rectTransform()->SetSizeDelta({0, 10});
    auto& fitter = surface->AddComponent<MeshSizeFitter>();
    fitter.fullscreen = fullscreen;
    fitter.originalVideoSize = {79, 10};
    fitter.Initialize();
    const float f = surface->transform().localScale().y;
    EXPECT_TRUE(f == 50 || f == 51) << f;
    EXPECT_NE(LogText().find("[MeshSizeFitter] no height gives ratio 7.9 at width 400"), std::string::npos) << LogText();
}

// 1920 / 0 has no usable ratio, so the fitter must give up before it writes anything. The starting
// scale has z = 1 while a successful run writes z = 0, so even a partly written scale would be
// noticed.
TEST_F(SurfaceScene, APictureWithoutHeightLeavesTheSurfaceAsItWas) {
    engine.SetScreenSize(1080, 1920);
    surface->transform().SetLocalScale({3, 4, 1});
    auto& fitter = surface->AddComponent<MeshSizeFitter>();
    fitter.fullscreen = fullscreen;
    fitter.originalVideoSize = {1920, 0};
    fitter.Initialize();
    EXPECT_EQ(surface->transform().localScale(), (Vec3{3, 4, 1}));
}

}  // namespace
}  // namespace qb

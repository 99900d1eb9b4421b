#include "platform/ui/Portrait.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

class PortraitTest : public ::testing::Test {
protected:
    int CountPixels(Rect block, Color32 colour) const {
        const Bitmap b = scene.renderer->CaptureFrame(block);
        int n = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) n += Near(b.PixelAt(x, y), colour, 40) ? 1 : 0;
        return n;
    }
    UiScene scene;
};

// A 20 x 20 red square with a green child fitted into a 100 x 100 portrait elsewhere: drawn there five
// times as large, upright although the source is turned, and still drawn at its own place.
TEST_F(PortraitTest, DrawsTheSourceAndItsChildrenFittedInItsRectangle) {
    Image& body = scene.Panel("Source", {-70, -70}, {20, 20}, {1, 0, 0, 1});  // screen 20..40
    body.transform().SetLocalRotation(30);
    scene.Panel("Eye", {5, 5}, {6, 6}, {0, 1, 0, 1}, &body.gameObject());
    Portrait& portrait = scene.Element("Portrait", {30, 30}, {100, 100}).AddComponent<Portrait>();  // 80..180
    portrait.source = &body.gameObject();
    scene.Frame();
    EXPECT_GT(CountPixels({80, 80, 100, 100}, {255, 0, 0, 255}), 80 * 80) << "upright and filling the portrait";
    EXPECT_GT(CountPixels({80, 80, 100, 100}, {0, 255, 0, 255}), 20 * 20) << "with the source's children";
    EXPECT_GT(CountPixels({10, 10, 40, 40}, {255, 0, 0, 255}), 200) << "the source itself stays where it is";
    portrait.source->SetActive(false);
    scene.Frame();
    EXPECT_EQ(CountPixels({80, 80, 100, 100}, {255, 0, 0, 255}), 0) << "a hidden source shows nothing";
}

}  // namespace
}  // namespace qb::test

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiScene.h"

namespace qb::test {
namespace {

class ImageTest : public ::testing::Test {
protected:
    int CountPixels(Rect block, Color32 colour) const {
        const Bitmap b = scene.renderer->CaptureFrame(block);
        int n = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) n += Near(b.PixelAt(x, y), colour, 60) ? 1 : 0;
        return n;
    }
    UiScene scene;
};

// A 40 x 20 picture of red, green and blue bands covering a 40 x 40 square: drawn at its own shape
// (80 x 40 as drawn), its middle kept, its sides cropped; nothing outside the square.
TEST_F(ImageTest, ACoveringPictureKeepsItsShapeAndCropsItsSides) {
    Image& image = scene.Element("Backdrop", {0, 0}, {40, 40}).AddComponent<Image>();  // screen 80..120
    image.sprite = "Images/Bands";
    image.coverAspect = true;
    scene.Frame();
    const Rect square{80, 80, 40, 40};
    EXPECT_EQ(CountPixels(square, {255, 0, 0, 255}), 0) << "the outer bands are cropped";
    EXPECT_EQ(CountPixels(square, {0, 0, 255, 255}), 0);
    EXPECT_GT(CountPixels(square, {0, 255, 0, 255}), 40 * 38) << "the middle band fills the square";
    image.coverAspect = false;
    scene.Frame();
    EXPECT_GT(CountPixels(square, {255, 0, 0, 255}), 0) << "stretched, every band shows";
}

// Under a parent scaled unevenly (a fitted surface), a picture that keeps its proportions keeps them
// as drawn: the 40 x 20 picture fills a 40 x 40 rectangle squeezed to 40 x 20.
TEST_F(ImageTest, APictureThatKeepsItsProportionsKeepsThemAsDrawn) {
    GameObject& surface = scene.Element("Surface", {0, 0}, {40, 40});
    surface.transform().SetLocalScale({1, 0.5f, 1});
    Image& image = scene.Element("Part", {0, 0}, {40, 40}, &surface).AddComponent<Image>();
    image.sprite = "Images/Red";
    image.preserveAspect = true;
    scene.Frame();
    EXPECT_GT(CountPixels({80, 90, 40, 20}, {255, 0, 0, 255}), 40 * 18) << "40 x 20 as drawn, not 40 x 10";
}

}  // namespace
}  // namespace qb::test

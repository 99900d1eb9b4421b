#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <sstream>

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

// A 40 x 40 picture with a border of 10 (a red corner at its top left, a green one at its bottom right,
// blue between) covers rectangles of any shape in nine pieces: the corners keep their size, the rest
// stretches, and no pixel of the rectangle is left out. Its raster is the picture at its own size.
TEST_F(ImageTest, APictureWithABorderKeepsItsCornersOnAnyRectangle) {
    struct Case {
        Vec2 size;
        int corner;  // pixels along a corner's side as drawn
    };
    for (const Case c : {Case{{160, 60}, 10}, Case{{30, 120}, 10}, Case{{16, 16}, 8}}) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        Image& image = scene.Element("Card", {0, 0}, c.size).AddComponent<Image>();
        image.sprite = "Images/Framed";
        scene.Frame();
        const int w = static_cast<int>(c.size.x), h = static_cast<int>(c.size.y);
        const Rect block{100 - c.size.x / 2, 100 - c.size.y / 2, c.size.x, c.size.y};
        const int corner = c.corner * c.corner;
        EXPECT_EQ(CountPixels(block, {255, 0, 0, 255}), corner);
        EXPECT_EQ(CountPixels(block, {0, 255, 0, 255}), corner);
        EXPECT_EQ(CountPixels(block, {0, 0, 255, 255}), w * h - 2 * corner);
        const auto side = static_cast<float>(c.corner);
        EXPECT_EQ(CountPixels({block.x, block.y + block.height - side, side, side}, {255, 0, 0, 255}), corner)
            << "the red corner at the top left";  // captures count rows from the bottom
        std::ostringstream memory;
        scene.renderer->DescribeMemory(memory);
        const std::string raster = std::to_string(4 * c.corner) + "x" + std::to_string(4 * c.corner);
        EXPECT_NE(memory.str().find(raster + " drawn Images/Framed"), std::string::npos) << memory.str();
        scene.engine.scene().Destroy(image.gameObject());
    }
}

}  // namespace
}  // namespace qb::test

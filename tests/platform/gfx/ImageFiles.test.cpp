#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"

namespace qb {
namespace {

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("qb-gfx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
}

Bitmap Checker() {
    Bitmap b(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) b.SetPixel(x, y, x < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    return b;
}

TEST(ImageFiles, PngKeepsEveryPixel) {
    const auto file = TempFile("a.png");
    ASSERT_TRUE(SavePng(Checker(), file.string()));
    const Bitmap back = LoadBitmap(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(back.width, 8);
    ASSERT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, Checker().rgba);
}

TEST(ImageFiles, JpegIsWrittenAndReadsBackClose) {
    const auto file = TempFile("a.jpg");
    ASSERT_TRUE(SaveJpg(Checker(), file.string(), 95));
    const Bitmap back = LoadBitmap(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(back.width, 8);
    EXPECT_GT(back.PixelAt(0, 0).r, 200);
    EXPECT_GT(back.PixelAt(7, 0).b, 200);
}

TEST(ImageFiles, UnwritablePathOrEmptyImageFailsSoftly) {
    EXPECT_FALSE(SavePng(Checker(), "/nonexistent-dir/a.png"));
    EXPECT_FALSE(SavePng(Bitmap{}, TempFile("empty.png").string()));
    EXPECT_TRUE(LoadBitmap("/nonexistent-dir/a.png").empty());
}

TEST(ImageFiles, SvgSpriteKnowsItsSizeAndRasterisesAtAScale) {
    auto sprite = Sprite::Load(std::filesystem::path(QB_TEST_DATA) / "fixtures/Images/Red.svg", "Images/Red");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind(), SpriteKind::Vector);
    EXPECT_EQ(sprite->size(), (Vec2{40, 20}));
    const Bitmap twice = sprite->Rasterise(2);
    EXPECT_EQ(twice.width, 80);
    EXPECT_EQ(twice.height, 40);
    EXPECT_EQ(twice.PixelAt(40, 20), (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace qb

/*
 * Writes small pictures to a temporary folder and loads them back to check both the pixels and
 * what a failure leaves behind. One red and blue picture is the known content that the PNG, JPEG
 * and band-by-band writers are measured against. The failure tests combine the returned Status,
 * the path in its error text and the names left in the folder. The last test loads an SVG fixture
 * instead and checks its size and a scaled raster.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/Sprite.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

namespace qb {
namespace {

// The left four columns are red and the right four blue, so swapped channels or a mirrored row
// would show.
Bitmap Checker() {
    Bitmap b(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) b.SetPixel(x, y, x < 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
    return b;
}

TEST(ImageFiles, PngKeepsEveryPixel) {
    test::TempFolder folder;
    ASSERT_TRUE(SavePng(Checker(), folder.File("a.png")));
    const Bitmap back = LoadBitmap(folder.File("a.png"));
    ASSERT_EQ(back.width, 8);
    ASSERT_EQ(back.height, 4);
    EXPECT_EQ(back.rgba, Checker().rgba);
}

TEST(ImageFiles, JpegIsWrittenAndReadsBackClose) {
    test::TempFolder folder;
    ASSERT_TRUE(SaveJpg(Checker(), folder.File("a.jpg"), 95));
    const Bitmap back = LoadBitmap(folder.File("a.jpg"));
    ASSERT_EQ(back.width, 8);
    // JPEG is lossy, so only the strong channel is held to a loose bound, in the outermost
    // columns, away from the colour edge between columns 3 and 4.
    EXPECT_GT(back.PixelAt(0, 0).r, 200);
    EXPECT_GT(back.PixelAt(7, 0).b, 200);
}

TEST(ImageFiles, UnwritablePathOrEmptyImageFailsSoftly) {
    test::TempFolder folder;
    const Status unwritable = SavePng(Checker(), "/nonexistent-dir/a.png");
    ASSERT_FALSE(unwritable);
    EXPECT_NE(unwritable.ErrorText().find("/nonexistent-dir/a.png"), std::string::npos) << unwritable.ErrorText();
    EXPECT_FALSE(SavePng(Bitmap{}, folder.File("empty.png")));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(LoadBitmap("/nonexistent-dir/a.png").empty());
}

// A disk that fills while the picture is written: the write is reported as failed, and the good picture
// written before stays as it was (SDL_image's own writer reported success and renamed a cut-off file
// over it).
TEST(ImageFiles, AFullDiskKeepsTheEarlierPictureAndSaysSo) {
    test::TempFolder folder;
    const std::string path = folder.File("Screenshot.png");
    Bitmap noise(64, 64);
    std::minstd_rand random(7);
    // The fixed seed gives the same noise on each run. Noise hardly compresses: 64 x 64 x 4 bytes
    // is 16384, far above the 1024-byte limit below, so the write cannot fit.
    for (std::uint8_t& byte : noise.rgba) byte = static_cast<std::uint8_t>(random() >> 8);
    ASSERT_TRUE(SavePng(Checker(), path));
    for (bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "on a worker" : "on the calling thread");
        // Declared outside the inner block so that the checks run after the limit's scope has
        // ended, while the status itself is read inside it.
        Status status;
        {
            const test::FileSizeLimit limit(1024);  // the noise takes about 16 KiB as a PNG
            ASSERT_TRUE(limit.active());
            if (inBackground) {
                const auto write = SavePngInBackground(noise, path);
                status = write->status();
            } else {
                status = SavePng(noise, path);
            }
        }
        EXPECT_FALSE(status) << "reported as written";
        EXPECT_EQ(LoadBitmap(path).rgba, Checker().rgba) << "the earlier picture is gone";
        // The exact list also rules out a partial file left beside the picture.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"Screenshot.png"});
    }
}

// Bands of rows from the top make the same picture as the whole; rows missing, too many or a band of
// another width write nothing and say so with the path.
TEST(ImageFiles, PngFromBandsOfRowsIsThePictureOrAFailureNamingThePath) {
    const Bitmap whole = Checker();
    const auto rows = [&whole](int first, int count, int width = 8) {
        Bitmap band(width, count);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < width; ++x) band.SetPixel(x, y, whole.PixelAt(x, first + y));
        return band;
    };
    struct Case {
        const char* what;
        std::vector<Bitmap> bands;
        bool written;
    };
    // The picture has 4 rows: 1 + 2 + 1 fits, 3 is short and 4 + 1 is over. The narrower band
    // brings the right count, 2 + 2, so only its width of 7 against 8 can fail it.
    const Case cases[] = {
        {"one band", {rows(0, 4)}, true},
        {"three bands", {rows(0, 1), rows(1, 2), rows(3, 1)}, true},
        {"a row missing", {rows(0, 3)}, false},
        {"a row too many", {rows(0, 4), rows(0, 1)}, false},
        {"a narrower band", {rows(0, 2), rows(2, 2, 7)}, false},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const std::string path = folder.File("Screenshot.png");
        PngBands png(whole.width, whole.height, path);
        for (const Bitmap& band : c.bands) png.Add(band);
        // A wrong band is looked for only here, in the status of the returned write, which
        // therefore must not be null even on failure.
        const auto write = png.Finish();
        ASSERT_NE(write, nullptr) << c.what;
        const Status& status = write->status();
        EXPECT_EQ(static_cast<bool>(status), c.written) << c.what;
        if (c.written) {
            EXPECT_EQ(LoadBitmap(path).rgba, whole.rgba) << c.what;
        } else {
            EXPECT_NE(status.ErrorText().find(path), std::string::npos) << c.what << ": " << status.ErrorText();
            EXPECT_TRUE(folder.Names().empty()) << c.what;
        }
    }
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

// Rasters made on the workers and kept in the cache folder: damaged entries are rebuilt, a second
// start reads back instead of rasterising, and a window's frame never draws a sprite whose raster is
// not there yet (nor shows a frame that must show every picture while one is being made).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/src/RasterBands.h"
#include "platform/gfx/src/RasterDiskCache.h"
#include "platform/gfx/src/RasterWorkers.h"
#include "platform/gfx/src/SurfaceRaster.h"
#include "platform/gfx/src/TextureCache.h"
#include "platform/core/WriteFile.h"
#include "tests/platform/gfx/OffscreenScene.h"
#include "tests/support/TempFolder.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(QB_TEST_DATA) / "fixtures";

Bitmap Checker(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, (x + y) % 2 ? Color32{200, 10, 10, 255} : Color32{0, 0, 0, 0});
    return b;
}

// What is done to a good entry's bytes before it is read back.
struct DamageCase {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& bytes);
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedEntry : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEntry, IsIgnoredRemovedAndRebuilt) {
    TempFolder folder;
    const RasterDiskCache cache(folder.File("rasters"));
    const Bitmap raster = Checker(6, 4);
    const std::uint64_t hash = ContentHash("<svg/>");
    cache.Write(hash, raster);
    const std::string path = cache.EntryPath(hash, 6, 4);
    auto bytes = ReadBytes(path).Value();
    GetParam().damage(bytes);
    ASSERT_TRUE(WriteFile(path, bytes));

    EXPECT_TRUE(cache.Read(hash, 6, 4).empty());
    EXPECT_FALSE(fs::exists(path)) << "a damaged entry is removed";
    cache.Write(hash, raster);
    const Bitmap again = cache.Read(hash, 6, 4);
    EXPECT_EQ(again.rgba, raster.rgba) << "and written again as good";
}

INSTANTIATE_TEST_SUITE_P(
    RasterCache, DamagedEntry,
    ::testing::Values(DamageCase{"WrongMagic", [](auto& b) { b[0] = 'X'; }},
                      DamageCase{"OtherFormatVersion", [](auto& b) { b[8] = RasterDiskCache::kVersion + 1; }},
                      DamageCase{"Truncated", [](auto& b) { b.resize(b.size() - 5); }},
                      DamageCase{"HeaderOnly", [](auto& b) { b.resize(RasterDiskCache::kHeaderBytes); }},
                      DamageCase{"Empty", [](auto& b) { b.clear(); }},
                      DamageCase{"TrailingBytes", [](auto& b) { b.push_back(0); }},
                      DamageCase{"WrongWidth", [](auto& b) { b[12] = 4, b[16] = 6; }},
                      DamageCase{"StaleContentHash", [](auto& b) { b[24] ^= 1; }},
                      DamageCase{"PixelFlipped", [](auto& b) { b[RasterDiskCache::kHeaderBytes + 9] ^= 0x40; }},
                      DamageCase{"ChecksumFlipped", [](auto& b) { b[32] ^= 0x01; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RasterCache, AFolderThatCannotBeWrittenOnlyCostsSpeed) {
    TempFolder folder;
    std::ofstream(folder.File("file")) << "not a folder";
    const RasterDiskCache cache(folder.File("file") + "/rasters");
    SetLogToStderr(false);
    cache.Write(1, Checker(2, 2));
    cache.Write(2, Checker(2, 2));
    cache.WriteDrawn(10, 10, {{"Images/Red", 2, 2, 0, 0, 1}});
    SetLogToStderr(true);
    EXPECT_TRUE(cache.Read(1, 2, 2).empty());
    EXPECT_TRUE(cache.ReadDrawn(10, 10).empty());
}

TEST(RasterCache, TrimDropsTheLeastRecentlyUsedBeyondTheBound) {
    TempFolder folder;
    const std::uintmax_t entry = RasterDiskCache::kHeaderBytes + 16 * 16 * 4;
    const RasterDiskCache cache(folder.File("rasters"), 2 * entry);
    for (std::uint64_t hash = 1; hash <= 3; ++hash) {
        cache.Write(hash, Checker(16, 16));
        fs::last_write_time(cache.EntryPath(hash, 16, 16),
                            fs::file_time_type::clock::now() - std::chrono::hours(10 - hash));
    }
    ASSERT_FALSE(cache.Read(1, 16, 16).empty());  // read: the most recent now
    cache.Trim();
    EXPECT_TRUE(fs::exists(cache.EntryPath(1, 16, 16)));
    EXPECT_FALSE(fs::exists(cache.EntryPath(2, 16, 16))) << "the oldest goes";
    EXPECT_TRUE(fs::exists(cache.EntryPath(3, 16, 16)));
}

TEST(RasterCache, DrawnListSurvivesARoundTripAndSkipsBadLines) {
    TempFolder folder;
    const RasterDiskCache cache(folder.File("rasters"));
    const std::vector<DrawnRaster> drawn{{"Images/Red", 40, 20, 40, 20, 2}, {"Images/With Blank", 9, 9, 0, 0, 0.5f}};
    cache.WriteDrawn(100, 200, drawn);
    EXPECT_EQ(cache.ReadDrawn(100, 200), drawn);
    EXPECT_TRUE(cache.ReadDrawn(200, 100).empty()) << "another screen size has its own list";
    std::ofstream(folder.File("rasters/drawn-1x1.txt")) << "1 2 3\n-4 4 0 0 1 Images/A\n5 5 0 0 1 Images/B\n";
    ASSERT_EQ(cache.ReadDrawn(1, 1).size(), 1u);
    EXPECT_EQ(cache.ReadDrawn(1, 1)[0].path, "Images/B");
}

TEST(SpriteSize, TheDeclaredSizeIsTheSizeOfARasterAtScaleOne) {
    // Every SVG the game ships: the size read from the root element is the size SDL_image rasterises.
    int checked = 0;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(QB_SOURCE_DIR) / "assets/Resources")) {
        if (file.path().extension() != ".svg") continue;
        const std::string svg = ReadText(file.path().string()).Value();
        const auto declared = DeclaredSize(svg);
        ASSERT_TRUE(declared.has_value()) << file.path();
        const Bitmap natural = LoadBitmap(file.path().string());
        EXPECT_EQ(natural.width, static_cast<int>(declared->x)) << file.path();
        EXPECT_EQ(natural.height, static_cast<int>(declared->y)) << file.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_FALSE(DeclaredSize(R"(<svg width="10mm" height="4">)").has_value()) << "units: rasterised to find out";
    EXPECT_FALSE(DeclaredSize(R"(<svg viewBox="0 0 4 4">)").has_value());
}

struct HugeSvg {
    const char* name;
    const char* root;  // the root element's width and height
    Vec2 size;
};

class HugeSprite : public ::testing::TestWithParam<HugeSvg> {};

// A root that asks for a huge size is taken at its word, not rasterised at it to learn it (that cost
// seconds and gigabytes, and aborted in SDL past its limits); drawing it is bounded as every raster is.
TEST_P(HugeSprite, IsLoadedWithItsSizeWithoutARasterAtIt) {
    TempFolder folder;
    std::ofstream(folder.File("big.svg")) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << GetParam().root
                                          << "><rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
    const std::int64_t probed = Sprite::ProbePixels();
    const std::shared_ptr<Sprite> sprite = Sprite::Load(folder.File("big.svg"), "Images/Big");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size(), GetParam().size);
    EXPECT_EQ(Sprite::ProbePixels(), probed) << "no raster made to learn the size";
}

INSTANTIATE_TEST_SUITE_P(
    Roots, HugeSprite,
    ::testing::Values(
        HugeSvg{"pixels", R"(width="12000px" height="12000px")", {12000, 12000}},
        HugeSvg{"digitsBeyondFive", R"(width="100000000" height="100000000")", {1e8f, 1e8f}},
        HugeSvg{"pixelsBeyondSdl", R"(width="100000000px" height="50px")", {1e8f, 50}},
        HugeSvg{"inches", R"(width="200in" height="100in")", {19200, 9600}},
        HugeSvg{"viewBoxOnly", R"(viewBox="0 0 100000000 100000000")", {1e8f, 1e8f}},
        HugeSvg{"percentOfAHugeViewBox", R"(width="100%" height="100%" viewBox="0 0 50000 20000")", {50000, 20000}},
        HugeSvg{"emOfAHugeViewBox", R"(width="10em" height="10em" viewBox="0,0,12000,9000")", {12000, 9000}},
        HugeSvg{"widthOverAHugeViewBox", R"(width="4000" viewBox="0 0 300 20000")", {4000, 20000}}),
    [](const auto& param) { return std::string(param.param.name); });

// Roots that give their size in other ways than plain pixels: the size read from the text is the size
// SDL_image rasterises at scale 1.
struct RootSize {
    const char* name;
    const char* root;
};

class NaturalSvgSize : public ::testing::TestWithParam<RootSize> {};

TEST_P(NaturalSvgSize, IsTheSizeOfARasterAtScaleOne) {
    TempFolder folder;
    const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + GetParam().root +
                            "><rect x=\"5\" y=\"5\" width=\"70\" height=\"30\" fill=\"#f00\"/></svg>";
    std::ofstream(folder.File("root.svg")) << svg;
    const Bitmap natural = LoadBitmap(folder.File("root.svg"));
    ASSERT_FALSE(natural.empty());
    const std::optional<Vec2> read = NaturalSize(svg);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(static_cast<int>(read->x), natural.width);
    EXPECT_EQ(static_cast<int>(read->y), natural.height);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, NaturalSvgSize,
    ::testing::Values(RootSize{"units", R"(width="10mm" height="4.5")"},
                      RootSize{"inchesAndPoints", R"(width="2.2in" height="3pt")"},
                      RootSize{"viewBoxOnly", R"(viewBox="0 0 33.3 20.5")"},
                      RootSize{"viewBoxWithCommas", R"(viewBox="10,20,300,200")"},
                      RootSize{"percentOfTheViewBox", R"(width="50%" height="100%" viewBox="0 0 300 200")"},
                      RootSize{"emOfTheViewBox", R"(width="10em" height="5ex" viewBox="0 0 120 80")"},
                      RootSize{"heightAndViewBox", R"(height="40" viewBox="0 0 300 200")"},
                      RootSize{"signsAndExponents", R"(width="+20" height=".5e2")"},
                      RootSize{"upperCaseUnits", R"(width="20PX" height="30Px")"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NaturalSvgSize, IsUnknownWhereTheDrawingDecides) {
    for (const char* root : {"", R"(width="50%" height="50%")", R"(width="10em" height="20")", R"(viewBox="0 0 300")"})
        EXPECT_FALSE(NaturalSize(std::string("<svg ") + root + "><rect width=\"9\" height=\"9\"/></svg>").has_value())
            << root;
}

struct SizelessSvg {
    const char* name;
    const char* svg;
    Vec2 size;
};

class SizelessSprite : public ::testing::TestWithParam<SizelessSvg> {};

// No size on the root: the drawing's extent decides, and learning it costs one raster fitted into a
// bounded square, however far the drawing reaches.
TEST_P(SizelessSprite, IsProbedWithinABoundedSquare) {
    TempFolder folder;
    std::ofstream(folder.File("sizeless.svg")) << GetParam().svg;
    const std::int64_t probed = Sprite::ProbePixels();
    const std::shared_ptr<Sprite> sprite = Sprite::Load(folder.File("sizeless.svg"), "Images/Sizeless");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size(), GetParam().size);
    EXPECT_LE(Sprite::ProbePixels() - probed, 512 * 512);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, SizelessSprite,
    ::testing::Values(
        SizelessSvg{"hugeDrawing",
                    R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="100000000" height="50000000" fill="#f00"/></svg>)",
                    {512, 256}},
        SizelessSvg{"percentOfNothing",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%"><rect width="60000" height="60000"/></svg>)",
                    {512, 512}},
        SizelessSvg{"emOfNothing",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="900em" height="900em"><rect width="30000" height="10000"/></svg>)",
                    {512, 171}}),
    [](const auto& param) { return std::string(param.param.name); });

// A large raster is made in bands of rows side by side: the bands put together are the whole raster.
TEST(SpriteBands, PutTogetherAreTheWholeRaster) {
    const struct {
        const char* path;
        int width, height;
    } cases[] = {{"Images/Fortuna/Wheel", 900, 900}, {"Images/Background/0", 540, 960}, {"Images/Close", 301, 97}};
    for (const auto& c : cases) {
        const std::shared_ptr<Sprite> sprite =
            Sprite::Load(fs::path(QB_SOURCE_DIR) / "assets/Resources" / (std::string(c.path) + ".svg"), c.path);
        ASSERT_NE(sprite, nullptr) << c.path;
        ASSERT_TRUE(sprite->CanRasteriseInRows()) << c.path;
        const Bitmap whole = sprite->RasteriseSized(c.width, c.height);
        const RasterPixels size = sprite->SizedPixels(c.width, c.height);
        ASSERT_EQ(whole.width, size.width) << c.path;
        ASSERT_EQ(whole.height, size.height) << c.path;
        const int rows = (whole.height + 2) / 3;
        // The rasteriser cuts a few edges a little differently in a band of its own: alike, not equal.
        double difference = 0;
        for (int row0 = 0; row0 < whole.height; row0 += rows) {
            const int count = std::min(rows, whole.height - row0);
            const Bitmap band = sprite->RasteriseRows(c.width, c.height, row0, count);
            ASSERT_EQ(band.width, whole.width) << c.path;
            ASSERT_EQ(band.height, count) << c.path;
            for (int y = 0; y < count; ++y) {
                for (int x = 0; x < whole.width; ++x) {
                    const Color32 a = band.PixelAt(x, y), b = whole.PixelAt(x, row0 + y);
                    for (const int d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) difference += std::abs(d);
                }
            }
        }
        // A band one row out of place differs by more than 1 a channel on average.
        EXPECT_LT(difference / (4.0 * whole.width * whole.height), 0.1) << c.path;
    }
    // Roots whose viewBox does not scale evenly, or that keep their own aspect rule, are made whole.
    for (const char* root : {R"(width="100" height="50" viewBox="0 0 100 100")",
                             R"(width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none")",
                             R"(width="100" height="100")"}) {
        TempFolder folder;
        std::ofstream(folder.File("root.svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << root << "><rect width=\"10\" height=\"10\"/></svg>";
        const std::shared_ptr<Sprite> sprite = Sprite::Load(folder.File("root.svg"), "Images/Root");
        ASSERT_NE(sprite, nullptr) << root;
        EXPECT_FALSE(sprite->CanRasteriseInRows()) << root;
    }
}

// Kept pixels made a band at a time (each band a step of its own) are the pixels boxed down from the
// whole raster those bands make, the last band a short one. (Boxed by a whole factor, so that no source
// row serves two bands.)
TEST(SpriteBands, KeptPixelsMadeABandAtATimeAreTheWholeRastersBoxedDown) {
    const struct {
        const char* path;
        int width, height, wordsWidth, wordsHeight;
    } cases[] = {{"Images/Background/0", 540, 1000, 0, 0},  // drawn at its raster's size
                 {"Images/Background/0", 1080, 1920, 540, 960},
                 {"Images/Fortuna/Wheel", 900, 900, 450, 450}};
    for (const auto& c : cases) {
        const std::shared_ptr<Sprite> sprite =
            Sprite::Load(fs::path(QB_SOURCE_DIR) / "assets/Resources" / (std::string(c.path) + ".svg"), c.path);
        ASSERT_NE(sprite, nullptr) << c.path;
        const RasterPixels full = sprite->SizedPixels(c.width, c.height);
        ASSERT_NE(full.height % KeptRasterBands::kBandRows, 0) << c.path;
        KeptRasterBands bands(sprite, c.width, c.height, c.wordsWidth, c.wordsHeight);
        ASSERT_TRUE(bands.Possible()) << c.path;
        Bitmap whole(full.width, full.height);
        int steps = 0, last = 0;
        while (!bands.finished()) {
            ASSERT_TRUE(bands.Next()) << c.path;
            ++steps;
            const auto [from, to] = bands.lastBand();
            ASSERT_LE(to - from, KeptRasterBands::kBandRows) << c.path;
            ASSERT_EQ(from, steps == 1 ? 0 : last) << c.path;
            last = to;
            const Bitmap band = sprite->RasteriseRows(c.width, c.height, from, to - from);
            std::copy(band.rgba.begin(), band.rgba.end(),
                      whole.rgba.begin() + static_cast<std::ptrdiff_t>(from) * full.width * 4);
        }
        EXPECT_GE(steps, full.height / KeptRasterBands::kBandRows + 1) << c.path;
        EXPECT_EQ(bands.lastBand().second, full.height) << c.path;
        const int w = c.wordsWidth > 0 ? c.wordsWidth : full.width, h = c.wordsHeight > 0 ? c.wordsHeight : full.height;
        ASSERT_EQ(bands.wordsWidth(), w) << c.path;
        ASSERT_EQ(bands.wordsHeight(), h) << c.path;
        EXPECT_TRUE(bands.TakeWords() == PremultipliedPicture(whole, w, h)) << c.path;
    }
}

// A raster job of three steps, made a step at a time (as the browser's slices make it), stopped
// between steps when nobody wants it, and finished at once by whoever waits for it.
TEST(RasterJobs, AreMadeAStepAtATimeAndStopBetweenStepsWhenCancelled) {
    const struct {
        const char* name;
        bool cancel, wait;  // after the first step
        int steps;          // made in all
        bool made;
    } cases[] = {{"stepped", false, false, 3, true},
                 {"waited for", false, true, 3, true},
                 {"cancelled", true, false, 1, false},
                 {"cancelled, then waited for", true, true, 3, true}};
    for (const auto& c : cases) {
        int steps = 0;
        RasterJob job(RasterSteps([&steps](std::shared_ptr<RasterResult>& result, bool&) {
            if (++steps < 3) return false;
            result = std::make_shared<RasterResult>();
            result->words = {1, 2, 3};
            return true;
        }));
        ASSERT_TRUE(job.Step()) << c.name;
        EXPECT_FALSE(job.done()) << c.name;
        if (c.cancel) job.Cancel();
        if (c.wait) job.Wait();
        while (job.Step()) {
        }
        EXPECT_TRUE(job.done()) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
        const std::shared_ptr<RasterResult> result = job.TakeResult();
        EXPECT_EQ(result != nullptr, c.made) << c.name;
    }
    // Threads make every step of a job handed to them; a job hurried after that is left alone.
    RasterWorkers workers(2);
    std::atomic<int> steps{0};
    const std::shared_ptr<RasterJob> job =
        workers.Submit(RasterSteps([&steps](std::shared_ptr<RasterResult>& result, bool&) {
            if (++steps < 3) return false;
            result = std::make_shared<RasterResult>();
            return true;
        }));
    job->Wait();
    workers.Hurry(job);
    while (workers.outstanding() > 0) workers.RunOne();
    EXPECT_EQ(steps.load(), 3);
    EXPECT_NE(job->TakeResult(), nullptr);
}

SpriteRenderer& AddSprite(OffscreenScene& scene, const char* path, Vec2 size) {
    auto& s = scene.engine.scene().CreateObject("Sprite").AddComponent<SpriteRenderer>();
    s.sprite = path;
    s.size = size;
    return s;
}

TEST(KeptRasters, ASecondStartReadsThemBackInsteadOfRasterising) {
    TempFolder folder;
    Bitmap first;
    {
        OffscreenScene scene{100, 200, kFixtures};
        scene.renderer->KeepRastersIn(folder.File("rasters"));
        scene.Start();
        AddSprite(scene, "Images/Red", {2, 1});
        scene.Frame();
        EXPECT_EQ(scene.renderer->SvgRasterisations(), 1);
        first = scene.renderer->CaptureFrame();
    }  // the workers finish writing before the renderer goes
    OffscreenScene scene{100, 200, kFixtures};
    scene.renderer->KeepRastersIn(folder.File("rasters"));  // asks for last start's rasters at once
    scene.Start();
    AddSprite(scene, "Images/Red", {2, 1});
    scene.Frame();
    EXPECT_EQ(scene.renderer->SvgRasterisations(), 0);
    EXPECT_EQ(scene.renderer->stats().spriteReadBacks, 1);
    EXPECT_EQ(scene.renderer->CaptureFrame().rgba, first.rgba) << "the same frame as when rasterised";
}

TEST(KeptRasters, AGameOverKeepsWhatTheNextRunDraws) {
    OffscreenScene scene{100, 200, kFixtures};
    scene.Start();
    SpriteRenderer& s = AddSprite(scene, "Images/Red", {2, 1});
    scene.Frame();
    s.gameObject().SetActive(false);
    scene.Frame();
    scene.resources.ReleaseUnused();
    EXPECT_FALSE(scene.resources.IsLoaded("Images/Red")) << "the sprite's file contents can go";
    s.gameObject().SetActive(true);
    scene.Frame();
    EXPECT_EQ(scene.renderer->SvgRasterisations(), 1) << "its raster stayed";
    EXPECT_EQ(scene.Probe(50, 100), (Color32{255, 0, 0, 255}));
}

// A window's cache: it draws only what is ready and takes rasters as they arrive.
TEST(WindowFrames, ASpriteWhoseRasterIsNotReadyIsNotDrawn) {
    Resources resources(kFixtures);
    TextureCache cache(nullptr, resources, /*keepPixels=*/true, /*wait=*/false);
    std::atomic<bool> release{false};
    cache.SetRasterGateForTests([&release] { return release.load(); });
    cache.Poll();
    EXPECT_EQ(cache.Sprite("Images/Red", {40, 20}, 1), nullptr) << "nothing in place of a raster not made";
    EXPECT_TRUE(cache.Outstanding(1));
    cache.EndFrame(1);
    cache.Poll();
    EXPECT_EQ(cache.Sprite("Images/Red", {40, 20}, 2), nullptr);
    release = true;
    cache.WaitForWorkers();
    cache.Poll();
    const Texture* texture = cache.Sprite("Images/Red", {40, 20}, 3);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->rasterWidth(), 40);
    EXPECT_FALSE(cache.Outstanding(3));
}

TEST(WindowFrames, AResizedSpriteKeepsItsOldRasterUntilTheNewOneArrives) {
    Resources resources(kFixtures);
    TextureCache cache(nullptr, resources, true, false);
    cache.Sprite("Images/Red", {40, 20}, 1);
    cache.WaitForWorkers();
    cache.Poll();
    ASSERT_NE(cache.Sprite("Images/Red", {40, 20}, 2), nullptr);
    cache.EndFrame(2);
    std::atomic<bool> release{false};
    cache.SetRasterGateForTests([&release] { return release.load(); });
    const Texture* during = cache.Sprite("Images/Red", {80, 40}, 3);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(during->rasterWidth(), 40) << "the old raster, drawn larger";
    release = true;
    cache.WaitForWorkers();
    cache.EndFrame(3);
    cache.Poll();
    EXPECT_EQ(cache.Sprite("Images/Red", {80, 40}, 4)->rasterWidth(), 80);
}

TEST(HeadlessFrames, WaitForTheRasterEvenWhenTheWorkersAreSlow) {
    Resources resources(kFixtures);
    TextureCache cache(nullptr, resources, true, true);
    std::atomic<int> polls{0};
    cache.SetRasterGateForTests([&polls] { return ++polls > 20; });  // about 20 ms late
    const Texture* texture = cache.Sprite("Images/Red", {40, 20}, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->rasterWidth(), 40);
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

// Frames taken as a window takes them, on a target in memory: a frame that must show every picture
// (the first of a scene, a panel opening) is not shown while one of them is being made.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

class HeldFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Start();
        scene.renderer->SetVerifyDamage(true);
        scene.renderer->SetLongestHold(std::chrono::hours(1));  // however slowly the test runs
        scene.renderer->textureCacheForTests().SetRasterGateForTests([this] { return released.load(); });
    }
    SpriteRenderer& AddSpriteAt(const char* path, Vec3 position) {  // 20 x 20 pixels
        SpriteRenderer& s = AddSprite(scene, path, {1, 1});
        s.transform().SetLocalPosition(position);
        return s;
    }
    // What the target holds, which a capture would draw first; screen pixels from the lower left.
    Color32 OnScreen(int x, int y) const {
        const SDL_Surface* surface = scene.target->surface();
        const std::uint32_t argb = static_cast<const std::uint32_t*>(surface->pixels)[(199 - y) * surface->pitch / 4 + x];
        return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    }

    std::atomic<bool> released{false};  // the workers' gate: it outlives them
    OffscreenScene scene{100, 200, kFixtures, 5, OffscreenFrames::AsWindow};
};

TEST_F(HeldFrameTest, KeepsTheFrameBeforeUntilItsPicturesAreMadeThenShowsAllThatChanged) {
    SpriteRenderer& white = AddSpriteAt("Images/White", {-1, 2, 0});  // a pixel sprite: there at once
    white.color = {1, 0, 0, 1};
    scene.Frame();
    ASSERT_EQ(OnScreen(30, 140), kRed);

    white.transform().SetLocalPosition({-1, -2, 0});  // 80 pixels down
    AddSpriteAt("Images/Red", {1, 0, 0});             // a vector sprite, its raster held up
    for (int frame = 0; frame < 3; ++frame) {
        scene.renderer->WaitForRastersThisFrame();
        scene.Frame();
        EXPECT_TRUE(scene.renderer->held());
        EXPECT_EQ(OnScreen(30, 140), kRed) << "the frame before stays on screen";
        EXPECT_EQ(OnScreen(30, 60), kBlack);
    }
    EXPECT_EQ(scene.renderer->stats().frames, 1) << "a held frame is not counted as drawn";
    EXPECT_EQ(scene.renderer->stats().heldFrames, 3);

    released = true;
    scene.renderer->textureCacheForTests().WaitForWorkers();
    scene.Frame();  // asked to show everything still: a held frame asks for the next one
    EXPECT_FALSE(scene.renderer->held());
    EXPECT_EQ(OnScreen(70, 100), kRed) << "the picture that was being made";
    EXPECT_EQ(OnScreen(30, 60), kRed) << "the sprite where it moved while the frames were held";
    EXPECT_EQ(OnScreen(30, 140), kBlack) << "and its place in the last frame shown is cleared";
    EXPECT_EQ(scene.renderer->stats().damageFaults, 0) << scene.renderer->stats().firstDamageFault;
}

TEST_F(HeldFrameTest, ACaptureOfAHeldFrameWaitsForItsPictures) {
    scene.Frame();
    AddSpriteAt("Images/Red", {1, 0, 0});
    scene.renderer->WaitForRastersThisFrame();
    scene.Frame();
    ASSERT_TRUE(scene.renderer->held());
    released = true;  // the worker may still be a moment from it
    EXPECT_EQ(scene.Probe(70, 100), kRed) << "the capture draws the frame, waiting for the raster";
    EXPECT_FALSE(scene.renderer->held());
}

// A window's frame that has no time to fill all it changed (budget nil: one band of 64 rows a frame)
// leaves the rest showing the frame before, and the next frames fill it first, band after band, even
// while the whole screen keeps changing. A capture fills what is left at once.
class FillBudgetTest : public HeldFrameTest {
protected:
    void SetUp() override {
        HeldFrameTest::SetUp();
        scene.renderer->SetVerifyDamage(false);  // it would fill every frame whole
        scene.renderer->SetFillBudget(std::chrono::microseconds(0));
        flash = &AddSprite(scene, "Images/White", {5, 10});  // the whole 100 x 200 screen
        Show(kBlack);
    }
    void Show(Color32 c) {
        flash->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
        scene.Frame();
    }
    // The colours of the four bands (rows 0-63, 64-127, 128-191, 192-199 from the top).
    std::vector<Color32> Bands() const {
        std::vector<Color32> out;
        for (int top : {0, 64, 128, 192}) out.push_back(OnScreen(50, 199 - top));
        return out;
    }
    SpriteRenderer* flash = nullptr;
};

constexpr Color32 kGreen{0, 255, 0, 255};

TEST_F(FillBudgetTest, FillsWhatItHadNoTimeForInTheNextFramesFirst) {
    const std::int64_t carried = scene.renderer->stats().carriedFrames;
    Show(kRed);
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kBlack, kBlack, kBlack}));
    EXPECT_EQ(scene.renderer->stats().unfilledPixels, 100 * 136);
    EXPECT_TRUE(scene.renderer->FillPending());
    Show(kGreen);  // the whole screen changes again: the band where the last frame stopped comes first
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kGreen, kBlack, kBlack}));
    for (const auto& bands :
         {std::vector<Color32>{kRed, kGreen, kGreen, kBlack}, std::vector<Color32>{kRed, kGreen, kGreen, kGreen},
          std::vector<Color32>{kGreen, kGreen, kGreen, kGreen}}) {
        scene.Frame();  // nothing new changes
        EXPECT_TRUE(scene.renderer->stats().changed) << "a frame with rows still to fill is not a still one";
        EXPECT_EQ(Bands(), bands);
    }
    EXPECT_EQ(scene.renderer->stats().unfilledPixels, 0);
    EXPECT_FALSE(scene.renderer->FillPending());
    EXPECT_EQ(scene.renderer->stats().carriedFrames - carried, 4);
    scene.Frame();
    EXPECT_FALSE(scene.renderer->stats().changed);
}

TEST_F(FillBudgetTest, ABackgroundThatChangesColourIsFilledBandByBandToo) {
    flash->color = {1, 1, 1, 0};  // not drawn: the background shows
    scene.renderer->SetFillBudget(std::nullopt);
    scene.Frame();
    scene.renderer->SetFillBudget(std::chrono::microseconds(0));
    scene.camera->backgroundColor = {1, 0, 0, 1};  // as a panel's dimming tints the sky
    scene.Frame();
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kBlack, kBlack, kBlack}));
    for (int frame = 0; frame < 3; ++frame) scene.Frame();
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kRed, kRed, kRed}));
    EXPECT_EQ(scene.renderer->stats().unfilledPixels, 0);
}

TEST_F(FillBudgetTest, ACaptureFillsWhatIsLeftFirst) {
    Show(kRed);
    ASSERT_EQ(OnScreen(50, 0), kBlack);
    EXPECT_EQ(scene.Probe(50, 0), kRed);
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kRed, kRed, kRed}));
    EXPECT_EQ(scene.renderer->stats().damageFaults, 0);
    scene.Frame();
    EXPECT_FALSE(scene.renderer->stats().changed);
}

TEST_F(FillBudgetTest, WithoutALimitAFrameFillsEverything) {
    scene.renderer->SetFillBudget(std::nullopt);
    Show(kRed);
    EXPECT_EQ(Bands(), (std::vector<Color32>{kRed, kRed, kRed, kRed}));
    EXPECT_EQ(scene.renderer->stats().unfilledPixels, 0);
}

// Headless frames never hold: each waits for its pictures, so a script's frames never depend on the
// workers' timing.
TEST(HeadlessFrames, AskedToShowEveryPictureWaitsForItInsteadOfKeepingTheFrameBefore) {
    std::atomic<int> polls{0};
    OffscreenScene scene{100, 200, kFixtures};
    scene.Start();
    scene.renderer->textureCacheForTests().SetRasterGateForTests([&polls] { return ++polls > 20; });
    scene.Frame();
    AddSprite(scene, "Images/Red", {1, 1});
    scene.renderer->WaitForRastersThisFrame();
    scene.Frame();
    EXPECT_FALSE(scene.renderer->held());
    EXPECT_EQ(scene.renderer->stats().heldFrames, 0);
    EXPECT_EQ(scene.Probe(50, 100), kRed);
}

}  // namespace
}  // namespace qb::test

#include "platform/gfx/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "tests/platform/gfx/OffscreenScene.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"

namespace qb::test {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// 100 x 200 pixels showing 5 world units above and below the centre: 20 pixels per world unit.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Start(); }
    SpriteRenderer& AddSprite(const char* name, std::string path, Vec3 position, Vec2 size) {
        GameObject& o = scene.engine.scene().CreateObject(name);
        o.transform().SetLocalPosition(position);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = std::move(path);
        s.size = size;
        return s;
    }
    OffscreenScene scene{100, 200, std::filesystem::path(QB_TEST_DATA) / "fixtures"};
};

TEST_F(RendererTest, ClearsWithTheCameraBackground) {
    scene.camera->backgroundColor = {0, 0, 1, 1};
    scene.Frame();
    EXPECT_EQ(scene.Probe(5, 5), (Color32{0, 0, 255, 255}));
}

TEST_F(RendererTest, WorldSpriteLandsWhereTheCameraPutsIt) {
    AddSprite("Sprite", "Images/Red", {2, 1, 0}, {1, 1});  // pixels 80..100 x 110..130
    scene.Frame();
    EXPECT_EQ(scene.Probe(90, 120), kRed);
    EXPECT_EQ(scene.Probe(70, 120), kBlack);
    EXPECT_EQ(scene.Probe(90, 100), kBlack);
}

TEST_F(RendererTest, FollowsTheCameraPosition) {
    AddSprite("Sprite", "Images/Red", {2, 1, 0}, {1, 1});
    scene.camera->transform().SetLocalPosition({2, 1, -10});
    scene.Frame();
    EXPECT_EQ(scene.Probe(50, 100), kRed);
}

TEST_F(RendererTest, RotatedSpriteIsDrawnTurned) {
    SpriteRenderer& s = AddSprite("Sprite", "Images/Red", {0, 0, 0}, {4, 0.5f});  // a bar 80 x 10 pixels
    scene.Frame();
    EXPECT_EQ(scene.Probe(80, 100), kRed);
    s.transform().SetLocalRotation(90);
    scene.Frame();
    EXPECT_EQ(scene.Probe(80, 100), kBlack);
    EXPECT_EQ(scene.Probe(50, 130), kRed);
}

TEST_F(RendererTest, HalfTransparentTurnedSpriteBlendsOverTheBackground) {
    SpriteRenderer& s = AddSprite("Sprite", "Images/Red", {0, 0, 0}, {2, 2});
    s.transform().SetLocalRotation(30);
    s.color = {1, 1, 1, 0.5f};
    scene.Frame();
    EXPECT_TRUE(Near(scene.Probe(50, 100), {128, 0, 0, 255}, 1));
    EXPECT_EQ(scene.Probe(50, 140), kBlack);
}

TEST_F(RendererTest, PixelSpriteIsTintedByItsColour) {
    SpriteRenderer& s = AddSprite("Sprite", "Images/White", {0, 0, 0}, {2, 2});
    s.color = {0, 1, 0, 1};
    scene.Frame();
    EXPECT_EQ(scene.Probe(50, 100), (Color32{0, 255, 0, 255}));
}

TEST_F(RendererTest, VectorSpriteComesBeforePixelSpriteOfTheSameName) {
    AddSprite("Sprite", "Images/Both", {0, 0, 0}, {2, 2});
    scene.Frame();
    EXPECT_EQ(scene.Probe(50, 100), (Color32{0, 255, 0, 255}));
}

TEST_F(RendererTest, SortingOrderDecidesWhatIsOnTop) {
    SpriteRenderer& red = AddSprite("Red", "Images/Red", {0, 0, 0}, {2, 2});
    SpriteRenderer& white = AddSprite("White", "Images/White", {0, 0, 0}, {2, 2});
    red.sortingOrder = 1;
    scene.Frame();
    EXPECT_EQ(scene.Probe(50, 100), kRed);
    white.sortingOrder = 2;
    scene.Frame();
    EXPECT_EQ(scene.Probe(50, 100), (Color32{255, 255, 255, 255}));
}

TEST_F(RendererTest, VectorSpriteIsRasterisedAgainOnlyWhenItsSizeChanges) {
    // A target in memory samples nearest, so its rasters follow the drawn size within a few percent.
    SpriteRenderer& s = AddSprite("Sprite", "Images/Red", {0, 0, 0}, {2, 1});
    scene.Frame();
    const auto first = scene.renderer->stats().spriteRasters;
    EXPECT_EQ(first, 1);
    s.size = {2.04f, 1.02f};  // +2%
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().spriteRasters, first);
    s.size = {4, 2};  // twice the size
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().spriteRasters, first + 1);
    s.size = {1, 0.5f};  // a quarter of it
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().spriteRasters, first + 2);
}

TEST_F(RendererTest, SpriteAskedBeyondTheLargestRasterIsRasterisedOnce) {
    AddSprite("Sprite", "Images/Red", {0, 0, 0}, {300, 300});  // 6000 pixels a side
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().spriteRasters, 1);
    EXPECT_EQ(scene.Probe(50, 100), kRed);
}

TEST_F(RendererTest, MissingOrBrokenSpriteDrawsNothing) {
    SetLogToStderr(false);
    AddSprite("Missing", "Images/DoesNotExist", {0, 0, 0}, {2, 2});
    AddSprite("Broken", "Images/Broken", {1, 0, 0}, {2, 2});
    scene.Frame();
    scene.Frame();
    SetLogToStderr(true);
    EXPECT_EQ(scene.Probe(50, 100), kBlack);
    EXPECT_EQ(scene.renderer->stats().quads, 0);
}

TEST_F(RendererTest, ReleaseUnusedDropsSpritesNoLongerDrawn) {
    SpriteRenderer& s = AddSprite("Sprite", "Images/Red", {0, 0, 0}, {1, 1});
    scene.Frame();
    EXPECT_TRUE(scene.resources.IsLoaded("Images/Red"));
    scene.resources.ReleaseUnused();
    EXPECT_TRUE(scene.resources.IsLoaded("Images/Red")) << "drawn in the last frame";
    s.gameObject().SetActive(false);
    scene.Frame();
    scene.resources.ReleaseUnused();
    EXPECT_FALSE(scene.resources.IsLoaded("Images/Red"));
}

TEST_F(RendererTest, TurnedQuadsOfOneTextureAreBatched) {
    // On a target in memory a batch is a run of quads of one texture, as a geometry call would be.
    for (int i = 0; i < 10; ++i)
        AddSprite("Sprite", "Images/Red", {static_cast<float>(i) * 0.2f - 1, 0, 0}, {0.1f, 0.1f})
            .transform()
            .SetLocalRotation(30);
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().quads, 10);
    EXPECT_EQ(scene.renderer->stats().batches, 1);
}

TEST_F(RendererTest, CaptureReadsABlockFromTheLowerLeft) {
    AddSprite("Sprite", "Images/Red", {-2, -4, 0}, {1, 1});
    scene.Frame();
    const Bitmap block = scene.renderer->CaptureFrame({0, 0, 40, 40});
    ASSERT_EQ(block.width, 40);
    ASSERT_EQ(block.height, 40);
    // World (-2, -4) is pixel (10, 20); the sprite covers 0..20 x 10..30, rows counted from the top.
    EXPECT_EQ(block.PixelAt(10, 39 - 20), kRed);
    EXPECT_EQ(block.PixelAt(30, 39 - 20), kBlack);
    EXPECT_TRUE(scene.renderer->CaptureFrame({200, 200, 10, 10}).empty()) << "outside the frame";
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

// On a target in memory only what changed is drawn again.
TEST_F(RendererTest, AStillFrameDrawsNothingAndAMovedSpriteOnlyItsOldAndNewPlaces) {
    SpriteRenderer& red = AddSprite("Red", "Images/Red", {-1, 2, 0}, {1, 1});
    AddSprite("Other", "Images/Red", {1, -3, 0}, {1, 1});
    scene.Frame();
    EXPECT_TRUE(scene.renderer->stats().changed);
    EXPECT_EQ(scene.renderer->stats().damagedPixels, 100 * 200) << "the first frame is drawn whole";
    scene.Frame();
    EXPECT_FALSE(scene.renderer->stats().changed);
    EXPECT_EQ(scene.renderer->stats().damagedPixels, 0);
    EXPECT_EQ(scene.renderer->stats().unchangedFrames, 1);
    red.transform().SetLocalPosition({-1, 1, 0});  // 20 pixels down
    scene.Frame();
    const RenderStats& s = scene.renderer->stats();
    EXPECT_TRUE(s.changed);
    EXPECT_GT(s.damagedPixels, 0);
    EXPECT_LE(s.damagedPixels, 22 * 42) << "the 20 x 20 sprite's old and new places, a pixel of slack around";
    EXPECT_EQ(scene.Probe(30, 120), kRed);
    EXPECT_EQ(scene.Probe(30, 140), kBlack) << "its old place is cleared";
    EXPECT_EQ(scene.Probe(70, 40), kRed) << "the other sprite is left as it was";
}

TEST_F(RendererTest, ANewBackgroundColourDrawsTheFrameWhole) {
    AddSprite("Red", "Images/Red", {0, 0, 0}, {1, 1});
    scene.Frame();
    scene.Frame();
    scene.camera->backgroundColor = {0, 0, 1, 1};
    scene.Frame();
    EXPECT_EQ(scene.renderer->stats().damagedPixels, 100 * 200);
    EXPECT_EQ(scene.Probe(5, 5), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

// A target with an SDL renderer (the GPU path), here SDL's own renderer drawing into a surface. It
// presents only frames reported to it, as the window does.
class SdlRendererTarget final : public RenderTarget {
public:
    SdlRendererTarget(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~SdlRendererTarget() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SDL_Renderer* renderer() const override { return sdl; }
    int width() const override { return surface->w; }
    int height() const override { return surface->h; }
    void AddDamage(const std::vector<PixelBox>& boxes) override { damaged = damaged || !boxes.empty(); }
    void Present() override {
        if (damaged) ++presents;
        damaged = false;
    }
    // The pixel as the SDL renderer left it, rows from the top.
    std::uint32_t Pixel(int x, int y) {
        SDL_RenderFlush(sdl);
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }

    SDL_Surface* surface;
    SDL_Renderer* sdl;
    bool damaged = false;
    int presents = 0;
};

// A scene drawn through an SdlRendererTarget.
class GpuPathTest : public ::testing::Test {
protected:
    GpuPathTest() : resources(std::filesystem::path(QB_TEST_DATA) / "fixtures") {
        RegisterCoreTypes();
        RegisterGfxTypes();
        engine.SetScreenSize(100, 200);
        engine.AddSystem(renderer);
        GameObject& cam = engine.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    }
    void SetUp() override { ASSERT_NE(target.sdl, nullptr) << SDL_GetError(); }
    SpriteRenderer& AddSprite(std::string path) {  // 20 x 20 pixels around the centre
        auto& s = engine.scene().CreateObject("Sprite").AddComponent<SpriteRenderer>();
        s.sprite = std::move(path);
        s.size = {1, 1};
        return s;
    }
    void Frame() {
        engine.Frame(1.0f / 60);
        target.Present();
    }

    SdlRendererTarget target{100, 200};
    Resources resources;
    Engine engine;
    Renderer renderer{target, resources};
};

TEST_F(GpuPathTest, AStillFrameIsNeitherDrawnNorPresentedAndACaptureStillSeesIt) {
    SpriteRenderer& s = AddSprite("Images/White");  // a pixel sprite: uploaded in the frame that draws it
    s.color = {1, 0, 0, 1};
    Frame();
    EXPECT_EQ(target.presents, 1);
    EXPECT_EQ(target.Pixel(50, 100), 0xFFFF0000u);
    SDL_FillRect(target.surface, nullptr, 0xFF0000FFu);  // whatever the GPU holds once a frame is shown
    Frame();
    EXPECT_FALSE(renderer.stats().changed);
    EXPECT_EQ(target.presents, 1) << "a still frame is not presented";
    EXPECT_EQ(target.Pixel(50, 100), 0xFF0000FFu) << "nor drawn";
    EXPECT_EQ(renderer.stats().quads, 1) << "though recorded";
    EXPECT_EQ(renderer.CaptureFrame({50, 100, 1, 1}).PixelAt(0, 0), kRed) << "a capture draws the frame first";

    s.transform().SetLocalPosition({1, 0, 0});  // 20 pixels right
    Frame();
    EXPECT_EQ(target.presents, 2);
    EXPECT_EQ(target.Pixel(70, 100), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(45, 100), 0xFF000000u) << "drawn whole: the old place is cleared";
}

// A window draws what is ready and the rest as it arrives; a frame asked to wait draws every picture,
// once it has kept the frame before on screen for as long as it may (here not at all).
TEST_F(GpuPathTest, AFrameAskedToWaitDrawsAVectorSpriteInTheFrameThatFirstAsksForIt) {
    AddSprite("Images/Red");  // a vector sprite: rasterised on the workers
    renderer.SetLongestHold(std::chrono::milliseconds(0));
    renderer.WaitForRastersThisFrame();
    Frame();
    EXPECT_EQ(renderer.stats().quads, 1);
    EXPECT_EQ(target.Pixel(50, 100), 0xFFFF0000u);
}

}  // namespace
}  // namespace qb::test

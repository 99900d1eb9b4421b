#pragma once
// Draws the scene once per frame (the engine's drawing step) onto a window or offscreen target:
// clears with the main camera's background colour, then draws the world renderables outside canvases
// and the canvases, sorted together by sorting order (equal orders keep scene order), each canvas in
// hierarchy order. Everything is placed through the main camera's orthographic mapping; without a
// camera one world unit is one pixel around the screen centre (as the canvases assume then).
//
//   auto target = OffscreenTarget::Create(1080, 1920);
//   Resources resources;  resources.SetRoot("assets/Resources");
//   Renderer renderer(*target, resources);
//   engine.AddSystem(renderer);
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RasterSlices.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderable.h"

struct SDL_Surface;

namespace qb {

class Damage;
struct DrawnQuad;
class PngWrite;
class GameObject;
class GpuBatcher;
struct FramePixels;
class Scene;
class TextureCache;
struct TextureStats;

struct RenderStats {
    std::int64_t frames = 0;
    int quads = 0;  // in the last frame
    // Geometry submissions in the last frame (quads of one texture are batched); on a target in
    // memory, runs of consecutive quads of one texture.
    int batches = 0;
    std::int64_t spriteRasters = 0;     // since start
    std::int64_t spriteReadBacks = 0;   // since start: of those, read back from the kept rasters
    std::int64_t generatedUploads = 0;  // since start (text rasters)
    // Whether the last frame differed from the one before (its quads, background or size). On a target
    // in memory only its damaged boxes were drawn: `damagedPixels` of them, in `damageBoxes` boxes.
    bool changed = true;
    int unchangedFrames = 0;         // frames in a row that changed nothing, up to the last
    std::int64_t changedFrames = 0;  // since start
    // Frames a window did not show because pictures they draw were still being made (since start).
    std::int64_t heldFrames = 0;
    // Frames of a window that had no time to fill all they changed and left the rest to the next one
    // (since start); `unfilledPixels` of the last frame are still to come.
    std::int64_t carriedFrames = 0;
    std::int64_t unfilledPixels = 0;
    std::int64_t damagedPixels = 0;
    int damageBoxes = 0;
    // With SetVerifyDamage: frames whose damaged redraw differed from a full one, and the first pixel.
    std::int64_t damageFaults = 0;
    std::string firstDamageFault;
};

class Renderer final : public EngineSystem, public RenderContext {
public:
    Renderer(RenderTarget& target, Resources& resources);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Keeps the engine's screen size equal to the target's pixel size.
    void OnInput(Engine& engine) override;
    void OnDraw(Engine& engine) override;

    // Draws one frame of `engine`'s scene now (OnDraw does exactly this).
    void DrawFrame(Engine& engine);

    void DrawQuad(const Quad& quad) override;
    const Texture* GetTexture(std::string_view resourcePath, Vec2 pixelSize) override;
    float PixelsPerUnit() const override { return 1.0f / unitsPerPixel_; }
    std::optional<SpriteShape> GetSpriteShape(std::string_view resourcePath) override;
    const Texture* GetGeneratedTexture(std::uint64_t id, std::uint64_t version,
                                       const std::function<Bitmap()>& make) override;
    std::optional<Rect> VisibleWorldRect() const override;
    bool MayGenerate() override;

    // Asks for the textures of `object`'s own renderables at the size they would be drawn now, whether
    // the object is shown or not, and draws nothing: a hidden panel's pictures can be rasterised ahead of
    // its first showing, a few objects per frame, instead of all in the frame it opens.
    void Prepare(GameObject& object);
    // Whether pictures made ahead of their showing may stay in memory while nothing draws them for long
    // (those of panels a plain start and a run never open). Not in the browser, whose heap never gives
    // memory back: there such a panel's pictures are made as it opens.
    static bool KeepsPicturesAhead();
    // The next frame shows every picture it draws, as the first frame of a scene does (a panel shown
    // before its pictures were prepared: nothing of it shows late or blank). Headless it waits for them;
    // a window keeps the frame before on screen until they are there (see Raster preparation).
    void WaitForRastersThisFrame() { waitOnce_ = true; }
    // The last frame was not shown: a picture it draws was still being made.
    bool held() const { return held_; }
    // How long at most a window keeps the frame before on screen (a quarter of a second; the launch
    // screen before the first frame of the home screen up to two seconds).
    void SetLongestHold(std::chrono::milliseconds longest) { longestHold_ = longest; }

    // A block of the drawn frame; `screenRect` in screen pixels from the lower-left corner, clipped to
    // the frame. Call it after drawing and before presenting (routines waiting for the end of the
    // drawn frame are in time). On the GPU a frame that changed nothing was not drawn: it is drawn then.
    [[nodiscard]] Bitmap CaptureFrame(Rect screenRect);
    [[nodiscard]] Bitmap CaptureFrame();
    // The same block written as a PNG in the background (SavePngInBackground); null when the frame
    // could not be read. On a target in memory the rows go to the writer a band at a time, so that no
    // copy of a whole screen is held beside the frame.
    [[nodiscard]] std::shared_ptr<PngWrite> SaveFrameInBackground(Rect screenRect, std::string path);

    const RenderStats& stats() const { return stats_; }
    // What the frame and its pictures hold in memory, a few lines of text (the console's `memory`):
    // the frame's surface, sprite rasters drawn and kept, generated pictures, the largest rasters by path.
    void DescribeMemory(std::ostream& out) const;
    RenderTarget& target() const { return *target_; }
    Resources& resources() const { return *resources_; }

    // Also draws each frame whole aside and counts every difference in stats() (slow; for tests).
    void SetVerifyDamage(bool verify) { verify_ = verify; }

    // In memory a frame fills what changed a band of rows at a time. A window's frame stops once this
    // long has passed since the frame began (after one band at least); the rest of the screen still
    // shows the frame before there, and the next frame fills it first, going on from the band this one
    // stopped at, so that every band comes round within a few frames however much changes each frame
    // (a shaking, flashing screen at a phone's pixel density). Offscreen targets fill everything, and
    // so do captures, frames checked with SetVerifyDamage and frames drawn whole. Empty: no limit.
    void SetFillBudget(std::optional<std::chrono::microseconds> budget) { fillBudget_ = budget; }
    // How long a frame held back for its pictures makes texts (one at least) before it leaves the rest
    // to the next frame; 4 ms unless set.
    void SetGenerateWhileHeld(std::chrono::microseconds budget) { generateWhileHeld_ = budget; }
    // The last frame left rows it changed to the next frames: the screen does not show it whole yet.
    bool FillPending() const { return !unfilled_.empty(); }

    // Raster preparation
    // Vector sprites are rasterised on worker threads. A target in memory (headless) waits for the
    // rasters each frame needs, so its frames do not depend on the workers' timing; a window draws what
    // is ready and the rest as it arrives, except in the first frame of a scene it switches to and in
    // frames asked to show every picture (WaitForRastersThisFrame). Such a frame does not wait: while a
    // picture it draws has no raster yet, the frame is not drawn (nothing recorded, nothing presented),
    // the one before stays on screen and the game runs on; those rasters go first on the workers (in the
    // browser, whose workers are slices of the loop, the frame not drawn also makes some itself). After a
    // quarter of a second of that (two for the launch screen; SetLongestHold), or when a capture needs
    // the frame, it waits for them. The next frame drawn is compared with the last one shown, so it
    // redraws everything changed since.
    // Finished rasters are kept in `folder` (read back at the next start), and the rasters drawn at this
    // screen size last time are asked for at once.
    void KeepRastersIn(const std::string& folder);
    // The last frame drew a sprite without its raster, or one is still coming for a sprite it drew.
    bool RastersOutstanding() const;
    // A window is still waiting for rasters it asked for (at start, from the last start's list, or for
    // what it drew); always false on a target that waits for them frame by frame.
    bool RastersComing() const;
    // The browser build's raster slices since the last call (between its frames: bench/web's figures).
    RasterSlices TakeRasterSlices();
    // SVG rasters made since start (not counting those read back from the folder).
    std::int64_t SvgRasterisations() const;
    TextureCache& textureCacheForTests() { return *cache_; }

private:
    struct Item {
        std::int32_t order;
        std::size_t sequence;
        Renderable* renderable;  // a world renderable, or null for a canvas
        GameObject* canvas;
    };
    void Collect(GameObject& object, std::vector<Item>& items);
    // Draws `object` and its children through `context`, within the clip areas among them.
    void DrawTree(GameObject& object, RenderContext& context);
    void PushClip(const ClipArea& area);
    void PopClip();
    void EndRun() { runOpen_ = false; }  // a clip or the frame's end: the next quad starts a new run
    // `quad` as recorded for the damage (its bounds left for Record to fill).
    DrawnQuad Drawn(const Quad& quad, const Vec2 (&pixels)[4]) const;
    void Record(const Quad& quad, const Vec2 (&pixels)[4]);
    void EndFrameChanges(Color32 background);
    void DrawDamage(Color32 background);
    // Fills `boxes` (frame pixels) over clear_ band by band from fillBand_, until `deadline` (one band at
    // least); reports what was filled to the target and keeps the rest in unfilled_.
    void FillBands(const std::vector<PixelBox>& boxes, std::optional<std::chrono::steady_clock::time_point> deadline);
    void FillUnfilled();          // before a frame is read: all of it now
    void Note(std::string text);  // on the frame's record of long frames (the console's frametimes)
    void VerifyDamage(const FramePixels& frame, std::uint32_t clear);
    // The whole frame from its record, through the SDL renderer; reports it to the target as damage.
    void DrawOnGpu(const std::vector<DrawnQuad>& quads, Color32 background);
    PixelBox CurrentClip() const;
    // A block of the frame in whole pixels from its lower-left corner, clipped to it (x0, y0 the low sides).
    PixelBox FrameBlock(Rect screenRect) const;
    void DrawHeldFrame();  // before a capture
    Vec2 ToPixel(Vec3 world) const;

    RenderTarget* target_;
    Resources* resources_;
    std::unique_ptr<TextureCache> cache_;
    std::size_t releaseHook_ = 0;
    RenderStats stats_;
    std::int64_t frame_ = 0;
    bool inMemory_ = false;           // the target has no SDL renderer: quads are filled into its surface
    SDL_Surface* surface_ = nullptr;  // this frame's surface on such a target
    bool runOpen_ = false;            // a run of one texture is being filled (counted as one batch)
    bool gpuDrawn_ = false;           // the last frame was sent to the SDL renderer (it changed something)
    bool verify_ = false;
    FrameTimes* times_ = nullptr;  // the engine's, once a frame has run
    std::optional<std::chrono::microseconds> fillBudget_;
    std::chrono::microseconds generateWhileHeld_{4000};
    std::vector<PixelBox> unfilled_;  // changed, not yet filled: the screen shows older pixels
    int fillBand_ = 0;                // the band the next frame starts filling at
    std::uint32_t clear_ = 0;         // the last frame's background, as the surface holds it

    // What the frame draws, and what changed since the last one.
    std::unique_ptr<Damage> damage_;
    std::unique_ptr<GpuBatcher> gpu_;  // sends the frames that changed through the SDL renderer

    // Mapping of the frame being drawn.
    float unitsPerPixel_ = 1;
    Vec2 cameraPos_{};
    Vec2 halfScreen_{};
    float screenHeight_ = 0;

    std::vector<Item> items_;
    const Texture* runTexture_ = nullptr;  // of the run being filled
    std::vector<Rect> clips_;              // in SDL pixels (top-left origin)

    // Raster preparation
    // Asks for the frame's rasters; true when the frame is held back for them.
    bool PrepareItems(const Scene& scene);
    // Until when a held frame does a piece of work: `most` from now, and no later than `sinceFrameBegan`
    // after the engine's frame began.
    std::chrono::steady_clock::time_point HeldWorkUntil(std::chrono::microseconds most,
                                                        std::chrono::microseconds sinceFrameBegan) const;
    void QueueRasters();
    const Scene* lastScene_ = nullptr;
    Engine* engine_ = nullptr;  // of the last frame drawn: a capture of a held frame draws it
    bool targetWaits_ = false;  // an offscreen target: every frame waits for its rasters
    bool waitOnce_ = false;     // WaitForRastersThisFrame
    bool waitNow_ = false;      // the frame is drawn whole now, waiting if it must (a capture)
    bool held_ = false;
    bool holdingScene_ = false;  // the frames held are the first of a scene (the launch screen stays)
    std::chrono::milliseconds longestHold_{250};
    std::optional<std::chrono::steady_clock::time_point> holdingSince_;
};

}  // namespace qb

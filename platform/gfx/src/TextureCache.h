#pragma once
// The renderer's textures. Sprites are uploaded once per path; a vector sprite is rasterised at the
// largest size it is drawn at, again when a request grows beyond that by more than a quarter, and
// smaller when for a whole frame every request stayed below three quarters of it. A cache that keeps
// pixels (for a target in memory, which samples nearest) sizes vector rasters to the drawn pixel size
// on each axis instead, within a few percent, so sprites are drawn at one texel per pixel. Text rasters and
// other generated pictures are kept by (owner id, version): an unchanged version costs a lookup.
//
// Vector rasters are made on the raster workers (and read back from, and written to, the raster disk
// cache when there is one); uploads stay on the loop. A sprite whose new raster is not there yet is
// drawn with its old one; a sprite with no raster at all is not drawn. The raster before the current
// one is kept too (up to a quarter screen), so that a panel that opens from small back to its own size
// gets its raster back.
//
// Waiting (headless targets): a frame waits for the rasters the size rules above ask for, so every
// frame is drawn exactly as if it had rasterised them itself, whatever the workers' timing (a waiting
// frame first asks for all of them, so they are made side by side); results are taken only where the
// rules wait for them. Not waiting (windows): results are taken as they arrive (Poll), and while a
// sprite's drawn size changes from frame to frame (a panel scaling open) it keeps its raster: one is
// made for the size it settles at.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RasterSlices.h"
#include "platform/gfx/Renderable.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/src/RasterDiskCache.h"

struct SDL_Renderer;

namespace qb {

class RasterJob;
class RasterWorkers;

struct TextureStats {
    std::int64_t rasterised = 0;  // sprite rasters made (vector sprites at a size, pixel sprites once)
    std::int64_t readBack = 0;    // of those, read back from the raster disk cache instead of rasterised
    std::int64_t generated = 0;   // generated pictures uploaded (text rasters)
};

// What the cache holds, in bytes of pixels, for the automation console's `memory`.
struct TextureMemory {
    struct Picture {
        std::string path;
        int width = 0, height = 0;
        std::size_t bytes = 0;
        bool drawn = false;  // in the last drawn frame
    };
    struct Count {
        std::size_t pictures = 0, bytes = 0;
        void Add(std::size_t b) {
            ++pictures;
            bytes += b;
        }
    };
    Count drawnSprites, undrawnSprites;   // sprite rasters drawn in the last frame, and the others kept
    Count spares;                         // the rasters before, kept for a size that comes back
    Count coming;                         // rasters asked for and not taken yet (at the size asked for)
    Count drawnGenerated, idleGenerated;  // text rasters and other generated pictures, drawn lately or not
    std::vector<Picture> largest;         // the largest sprite rasters, largest first
};

class TextureCache {
public:
    // `keepPixels`: keep pre-multiplied ARGB words in each Texture instead of making SDL textures.
    // `wait`: frames wait for the rasters they need (see above).
    TextureCache(SDL_Renderer* renderer, Resources& resources, bool keepPixels = false, bool wait = true);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Texture* Sprite(std::string_view path, Vec2 pixelSize, std::int64_t frame);
    std::optional<SpriteShape> Shape(std::string_view path);
    const Texture* Generated(std::uint64_t id, std::uint64_t version, const std::function<Bitmap()>& make,
                             std::int64_t frame);

    // While set, requests only hand rasters to the workers and never wait (a pass ahead of drawing, so
    // that a waiting frame's rasters are made side by side).
    void SetQueueOnly(bool queueOnly) { queueOnly_ = queueOnly; }
    // While set (a pass ahead of a frame that is held until its pictures are there), generated pictures
    // are made only until `deadline`, at least one; the others are left to the next pass (GeneratedLeft).
    void SetGenerateUntil(std::optional<std::chrono::steady_clock::time_point> deadline) {
        generateUntil_ = deadline;
        generatedLeft_ = false;
        generatedAny_ = false;
    }
    bool GeneratedLeft() const { return generatedLeft_; }
    // False once that deadline has passed and a picture was made: the caller leaves its own for the next pass.
    bool MayGenerate();
    // While set, rasters asked for wait behind the others (pictures prepared ahead of their showing).
    void SetAhead(bool ahead) { ahead_ = ahead; }
    // Whether frames wait from now on (a window waits for the first frame of a scene it switches to).
    void SetWait(bool wait) { wait_ = wait; }
    bool waits() const { return wait_; }
    // The drawn frame's size in pixels: the memory budgets are counted in screens.
    void SetScreenSize(int width, int height);
    // Once per frame before drawing: takes the rasters that arrived (not waiting only).
    void Poll();
    // Once per drawn frame: shrinks vector rasters that were drawn small all frame, forgets generated
    // pictures that nobody drew for a while beyond the memory budget.
    void EndFrame(std::int64_t frame);
    // Lets go of the sprites that were not drawn in the last frame, so that their resources can be
    // released; their rasters stay within a memory budget (the next run draws them again).
    void DropUndrawn(std::int64_t frame);

    // Keeps finished rasters in `folder` and asks at once for every raster drawn at this screen size
    // last time.
    void KeepRastersIn(const std::string& folder, int screenWidth, int screenHeight);
    // Sprites drawn (or asked for) in `frame` that are still waiting for a raster.
    bool Outstanding(std::int64_t frame) const;
    // Rasters asked for and not finished yet (those asked for at start included).
    bool Coming() const;
    // Sprites drawn (or asked for) in `frame` that have no raster at all and whose raster is still being
    // made: a frame drawn now would leave them out. Those rasters go to the front of the workers' queue.
    bool HurryUnready(std::int64_t frame);
    RasterSlices TakeSlices();
    // Where the workers are slices of the loop (the browser), runs queued raster work here for up to
    // `budget`: a frame that is not drawn has that time to spare.
    void HelpWorkers(std::chrono::microseconds budget);
    // Until the workers have nothing left to do (kept rasters written included).
    void WaitForWorkers() const;

    const TextureStats& stats() const { return stats_; }
    // SVG rasters the workers made (neither read back nor given up before starting), since start.
    std::int64_t svgRasterisations() const { return made_->load(); }
    std::size_t spriteCount() const { return sprites_.size(); }
    std::size_t generatedCount() const { return generated_.size(); }
    // What is held now; `frame` is the last drawn frame, `largest` how many sprite rasters to name.
    TextureMemory Memory(std::int64_t frame, std::size_t largest) const;

    // The workers' raster for tests: replaced, each job waits until `release` returns true.
    void SetRasterGateForTests(std::function<bool()> release) { gate_ = std::move(release); }

private:
    struct RasterKey {
        int rasterWidth = 0;
        int rasterHeight = 0;
        int drawnWidth = 0;  // kept pixels boxed down to this size; 0: as rasterised
        int drawnHeight = 0;
        float scale = 0;
        bool operator==(const RasterKey& o) const {
            return rasterWidth == o.rasterWidth && rasterHeight == o.rasterHeight && drawnWidth == o.drawnWidth &&
                   drawnHeight == o.drawnHeight;
        }
    };
    struct Pending {
        RasterKey key;
        std::shared_ptr<RasterJob> job;
        bool ahead = false;  // asked for ahead of its showing (SetAhead)
    };
    struct SpriteEntry {
        std::shared_ptr<const qb::Sprite> sprite;  // null: missing (the resources logged it), or let go
        bool letGo = false;                        // DropUndrawn let go of the sprite; its raster stays
        Texture texture;
        RasterKey key;  // of the raster in `texture`
        Texture spare;  // the raster before, by its key
        RasterKey spareKey;
        std::optional<Pending> pending;
        std::optional<RasterKey> failed;  // this raster could not be made: not asked again
        float rasterScale = 0;
        float largestThisFrame = 0;  // largest scale asked for in the current frame
        Vec2 largestPixels{};        // kept pixels: largest drawn size asked for in the current frame
        Vec2 lastFrameSize{};        // the largest of the previous drawn frame (scale, or pixels)
        bool resizing = false;       // the drawn size changed between the last two drawn frames
        std::int64_t lastUsed = 0;
        std::int64_t missing = -1;  // the frame in which it had no raster to draw
    };
    struct GeneratedEntry {
        std::uint64_t version = 0;
        Texture texture;
        std::int64_t lastUsed = 0;
    };
    // Kept pixels are resampled to width x height when those are given, or taken from `converted` when a
    // raster worker has done that already.
    bool Upload(Texture& texture, const Bitmap& pixels, int width = 0, int height = 0,
                std::vector<std::uint32_t>* converted = nullptr);
    static bool Loaded(const Texture& texture) { return texture.handle_ != nullptr || !texture.pixels_.empty(); }
    static void Release(Texture& texture);
    static void Release(const Texture& texture);  // the entry is being erased
    static std::size_t Bytes(const Texture& texture);
    static std::size_t Bytes(const RasterKey& key);  // a raster of that size, in memory
    std::size_t ScreenBytes() const;                 // a screen of kept pixels

    RasterKey ScaleKey(const SpriteEntry& entry, float scale) const;
    RasterKey PixelsKey(const SpriteEntry& entry, Vec2 pixels) const;
    // Asks for a raster; waits for it when `wait` and the cache waits. False when it is not there yet.
    void Request(SpriteEntry& entry, const RasterKey& key, bool wait);
    std::shared_ptr<RasterJob> Submit(const std::shared_ptr<const qb::Sprite>& sprite, const RasterKey& key,
                                      bool keepOnDisk);
    void Install(SpriteEntry& entry);
    bool Close(const RasterKey& have, const RasterKey& want) const;
    const Texture* Drawable(SpriteEntry& entry, std::int64_t frame);
    const Texture* DrawnSizeSprite(SpriteEntry& entry, Vec2 pixelSize);
    SpriteEntry& Entry(std::string_view path);  // found, or loaded now
    void Remember(const std::string& path, const RasterKey& key);
    void SaveDrawn();

    SDL_Renderer* renderer_;
    Resources* resources_;
    bool keepPixels_;
    bool wait_;
    bool queueOnly_ = false;
    bool ahead_ = false;
    std::optional<std::chrono::steady_clock::time_point> generateUntil_;
    bool generatedLeft_ = false;
    bool generatedAny_ = false;
    float growBeyond_;
    float shrinkBelow_;
    // Ordered with a transparent comparison so that a lookup by path needs no temporary string.
    std::map<std::string, SpriteEntry, std::less<>> sprites_;
    std::unordered_map<std::uint64_t, GeneratedEntry> generated_;
    std::size_t generatedBytes_ = 0;
    TextureStats stats_;
    std::function<bool()> gate_;
    std::shared_ptr<std::atomic<std::int64_t>> made_ = std::make_shared<std::atomic<std::int64_t>>(0);

    std::unique_ptr<RasterWorkers> workers_;
    std::shared_ptr<const RasterDiskCache> disk_;
    int screenWidth_ = 0, screenHeight_ = 0;
    int drawnScreenWidth_ = 0, drawnScreenHeight_ = 0;  // the screen size the drawn list is for
    // Rasters asked for at start from the last start's list, by path, until a request takes them.
    std::multimap<std::string, Pending, std::less<>> prefetched_;
    std::vector<DrawnRaster> drawn_;  // what this screen size draws, for the next start
    bool drawnChanged_ = false;
    std::int64_t drawnSavedAt_ = 0;
};

}  // namespace qb

#pragma once
// The renderer's textures. Sprites are uploaded once per path; a vector sprite is rasterised at the
// largest size it is drawn at, again when a request grows beyond that by more than a quarter, and
// smaller when for a whole frame every request stayed below three quarters of it. A cache that keeps
// pixels (for a target in memory, which samples nearest) sizes vector rasters to the drawn pixel size
// on each axis instead, within a few percent, so sprites are drawn at one texel per pixel. Text rasters and
// other generated pictures are kept by (owner id, version): an unchanged version costs a lookup.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <unordered_map>

#include "platform/assets/Resources.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"

struct SDL_Renderer;

namespace qb {

struct TextureStats {
    std::int64_t rasterised = 0;  // sprite rasters made (vector sprites at a size, pixel sprites once)
    std::int64_t generated = 0;   // generated pictures uploaded (text rasters)
};

class TextureCache {
public:
    // `keepPixels`: keep pre-multiplied ARGB words in each Texture instead of making SDL textures.
    TextureCache(SDL_Renderer* renderer, Resources& resources, bool keepPixels = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Texture* Sprite(std::string_view path, Vec2 pixelSize, std::int64_t frame);
    const Texture* Generated(std::uint64_t id, std::uint64_t version, const std::function<Bitmap()>& make,
                             std::int64_t frame);

    // Once per drawn frame: shrinks vector rasters that were drawn small all frame, forgets generated
    // pictures that nobody drew for a while.
    void EndFrame(std::int64_t frame);
    // Drops the sprites that were not drawn in the last frame (their resources can then be released).
    void DropUndrawn(std::int64_t frame);

    const TextureStats& stats() const { return stats_; }
    std::size_t spriteCount() const { return sprites_.size(); }
    std::size_t generatedCount() const { return generated_.size(); }

private:
    struct SpriteEntry {
        std::shared_ptr<const qb::Sprite> sprite;  // null: missing (the resources logged it)
        Texture texture;
        float rasterScale = 0;
        float largestThisFrame = 0;  // largest scale asked for in the current frame
        Vec2 largestPixels{};        // kept pixels: largest drawn size asked for in the current frame
        std::int64_t lastUsed = 0;
    };
    struct GeneratedEntry {
        std::uint64_t version = 0;
        Texture texture;
        std::int64_t lastUsed = 0;
    };
    // Kept pixels are resampled to width x height when those are given.
    bool Upload(Texture& texture, const Bitmap& pixels, int width = 0, int height = 0);
    static bool Loaded(const Texture& texture) { return texture.handle_ != nullptr || !texture.pixels_.empty(); }
    static void Release(Texture& texture);
    static void Release(const Texture& texture);  // the entry is being erased
    void Rasterise(SpriteEntry& entry, float scale);
    void RasteriseAt(SpriteEntry& entry, Vec2 pixels);
    const Texture* DrawnSizeSprite(SpriteEntry& entry, Vec2 pixelSize);

    SDL_Renderer* renderer_;
    Resources* resources_;
    bool keepPixels_;
    float growBeyond_;
    float shrinkBelow_;
    // Ordered with a transparent comparison so that a lookup by path needs no temporary string.
    std::map<std::string, SpriteEntry, std::less<>> sprites_;
    std::unordered_map<std::uint64_t, GeneratedEntry> generated_;
    TextureStats stats_;
};

}  // namespace qb

#pragma once
// Finished sprite rasters kept in the cache folder, so that a second start reads them back instead of
// rasterising. One file per raster, named by the SVG file's content hash and the raster's pixel size:
//
//   magic "QBRASTER", u32 version, u32 width, u32 height, u32 zero, u64 content hash,
//   u64 pixel checksum, then width * height RGBA pixels (little-endian numbers)
//
// An entry that does not match (another format version, a short or long file, a different size or
// content hash, a checksum that fails) is ignored and removed; it is rasterised and written again.
// Writes are atomic (a temporary file renamed over the entry) and off the loop. A folder that cannot be written only
// costs speed: the failure is logged once. Reading an entry marks it as recently used; beyond the size
// bound the least recently used entries go.
//
// The folder also remembers, per screen size, the sprites and the raster sizes drawn there
// ("drawn-WxH.txt"), so that a start can ask for all of them at once.
//
// Every operation may run on any thread (the raster workers); none of them keeps state but the
// logged-once flag.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/gfx/Bitmap.h"

namespace qb {

// 64-bit FNV-1a: the key of a sprite's contents.
std::uint64_t ContentHash(std::string_view bytes);

struct DrawnRaster {
    std::string path;     // the sprite's resource path
    int rasterWidth = 0;  // the raster rasterised
    int rasterHeight = 0;
    int drawnWidth = 0;  // kept pixels: the size it is boxed down to (0: as rasterised)
    int drawnHeight = 0;
    float scale = 0;  // the scale it was rasterised at
    bool operator==(const DrawnRaster&) const = default;
};

class RasterDiskCache {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 40;
    static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{64} << 20;

    explicit RasterDiskCache(std::string folder, std::uintmax_t limitBytes = kDefaultLimit);

    const std::string& folder() const { return folder_; }
    std::string EntryPath(std::uint64_t contentHash, int width, int height) const;

    // Empty when there is no sound entry (a damaged one is removed).
    // False in the browser, which keeps only the drawn lists (see the source).
    static bool KeepsEntries();
    [[nodiscard]] Bitmap Read(std::uint64_t contentHash, int width, int height) const;
    void Write(std::uint64_t contentHash, const Bitmap& raster) const;
    // Removes the least recently used entries beyond the size bound.
    void Trim() const;

    [[nodiscard]] std::vector<DrawnRaster> ReadDrawn(int screenWidth, int screenHeight) const;
    void WriteDrawn(int screenWidth, int screenHeight, const std::vector<DrawnRaster>& drawn) const;

    // The bytes of an entry before its pixels (for tests that damage one).
    static std::vector<std::uint8_t> EncodeHeader(std::uint64_t contentHash, const Bitmap& raster);

private:
    bool Prepared() const;
    void Failed(const std::string& what) const;
    std::string folder_;
    std::uintmax_t limit_;
    mutable std::atomic<bool> logged_{false};
};

}  // namespace qb

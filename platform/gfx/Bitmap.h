#pragma once
// A block of pixels in memory: 8-bit RGBA, rows from the top, as image files store them.
// Frame captures, text rasters and decoded PNG sprites travel in this form; the files go through
// SDL_image (PNG and JPEG).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace qb {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h);  // transparent black
    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left pixel; outside the bitmap reads as transparent black.
    Color32 PixelAt(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
};

// The picture as the bytes of a PNG or JPEG file (quality 0..100); an error for an empty picture.
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& image);
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodeJpg(const Bitmap& image, int quality = 90);
// Encodes in memory and writes the file through WriteFile (a temporary file renamed into place): a
// failure anywhere keeps the old file, and the error names the path and what failed.
[[nodiscard]] Status SavePng(const Bitmap& image, const std::string& path);
[[nodiscard]] Status SaveJpg(const Bitmap& image, const std::string& path, int quality = 90);
// Any format SDL_image reads (PNG, JPEG, SVG at its own size); empty when unreadable.
[[nodiscard]] Bitmap LoadBitmap(const std::string& path);

}  // namespace qb

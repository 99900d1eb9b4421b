/*
 * Both overloads wrap their pixel layout in a lambda that reads alpha and hand it to one scan,
 * which works in whole texels and returns the box as fractions of the picture. They then overwrite
 * the texture's serial, opacity and visible box together. The serial comes from one atomic counter
 * shared by both, so two uploads get different numbers even when their pixels are equal.
 */
#include "platform/gfx/src/TextureShape.h"

#include <algorithm>
#include <atomic>

namespace qb {

namespace {

std::atomic<std::uint64_t> nextSerial{1};

struct Shape {
    bool opaque = false;
    Rect visible{};
};

// Opacity and the visible box from `alphaAt(x, y)` over a width x height picture.
template <typename AlphaAt>
Shape Describe(int width, int height, AlphaAt alphaAt) {
    int x0 = width, y0 = height, x1 = 0, y1 = 0;
    bool opaque = width > 0 && height > 0;
    for (int y = 0; y < height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = alphaAt(x, y);
            if (alpha != 255) opaque = false;
            if (alpha == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x1 <= x0 || y1 <= y0) return {opaque, {}};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // In a 4 x 2 picture where only texels 1 and 2 of the lower row show, x0 = 1, x1 = 3, y0 = 1
    // and y1 = 2 give {0.25, 0.5, 0.5, 0.5}.
    return {opaque,
            {static_cast<float>(x0) / w, static_cast<float>(y0) / h, static_cast<float>(x1 - x0) / w,
             static_cast<float>(y1 - y0) / h}};
}

}  // namespace

void DescribeUpload(Texture& texture, const Bitmap& pixels) {
    const std::uint8_t* rgba = pixels.rgba.data();
    const auto stride = static_cast<std::size_t>(pixels.width) * 4;
    const Shape shape = Describe(pixels.width, pixels.height, [&](int x, int y) {
        return rgba[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + 3];
    });
    texture.serial_ = nextSerial++;
    texture.opaque_ = shape.opaque;
    texture.visible_ = shape.visible;
}

void DescribeUpload(Texture& texture, const std::vector<std::uint32_t>& words, int width, int height) {
    // With too few words the scan would read past the end; as 0 x 0 the picture is not opaque and
    // its box is empty.
    if (words.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) width = height = 0;
    const Shape shape = Describe(width, height, [&](int x, int y) {
        return static_cast<std::uint8_t>(
            words[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >> 24);
    });
    texture.serial_ = nextSerial++;
    texture.opaque_ = shape.opaque;
    texture.visible_ = shape.visible;
}

}  // namespace qb

#include "platform/gfx/src/TextureShape.h"

#include <algorithm>
#include <atomic>

namespace qb {

void DescribeUpload(Texture& texture, const Bitmap& pixels) {
    static std::atomic<std::uint64_t> nextSerial{1};
    texture.serial_ = nextSerial++;
    int x0 = pixels.width, y0 = pixels.height, x1 = 0, y1 = 0;
    bool opaque = !pixels.empty();
    const std::uint8_t* alpha = pixels.rgba.data() + 3;
    for (int y = 0; y < pixels.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < pixels.width; ++x, alpha += 4) {
            if (*alpha != 255) opaque = false;
            if (*alpha == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    texture.opaque_ = opaque;
    if (x1 <= x0 || y1 <= y0) {
        texture.visible_ = {};
        return;
    }
    const auto w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
    texture.visible_ = {static_cast<float>(x0) / w, static_cast<float>(y0) / h, static_cast<float>(x1 - x0) / w,
                        static_cast<float>(y1 - y0) / h};
}

}  // namespace qb

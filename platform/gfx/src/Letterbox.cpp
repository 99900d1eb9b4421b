#include "platform/gfx/Letterbox.h"

#include <cmath>

namespace qb {

FrameRect FitFrame(int width, int height, int aspectW, int aspectH) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (aspectW <= 0 || aspectH <= 0 || width <= 0 || height <= 0) return {0, 0, w, h};
    const float aspect = static_cast<float>(aspectW) / static_cast<float>(aspectH);
    if (w > h * aspect) {  // wider than the game: bands left and right
        const float fw = std::round(h * aspect);
        return {std::floor((w - fw) / 2), 0, fw, h};
    }
    const float fh = std::round(w / aspect);  // taller: bands above and below
    return {0, std::floor((h - fh) / 2), w, fh};
}

}  // namespace qb

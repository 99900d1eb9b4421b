/*
 * Provides a render target backed by a plain ARGB8888 surface in memory, with no window. Create
 * logs the reason and returns null on a bad size or a failed allocation; the target owns its
 * surface and frees it.
 */
#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/gfx/RenderTarget.h"

namespace qb {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, OffscreenFrames frames) {
    if (width <= 0 || height <= 0) {
        Log("OffscreenTarget: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target->surface_ == nullptr) {
        Log(std::string("OffscreenTarget: ") + SDL_GetError());
        return nullptr;
    }
    target->width_ = width;
    target->height_ = height;
    target->frames_ = frames;
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    // Null when Create could not get a surface and drops the half-made target.
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

}  // namespace qb

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/gfx/RenderTarget.h"

namespace qb {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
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
    target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
    if (target->renderer_ == nullptr) {
        Log(std::string("OffscreenTarget: ") + SDL_GetError());
        return nullptr;
    }
    target->width_ = width;
    target->height_ = height;
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Present() {
    // The surface is the frame; presenting only flushes the renderer's queued work into it.
    SDL_RenderFlush(renderer_);
}

}  // namespace qb

#pragma once
// Where frames are drawn: a desktop window (see Window.h) or an offscreen surface for headless runs.
// Both are SDL renderers, so the Renderer draws the same frame through the same code on either.
#include <memory>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace qb {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* renderer() const = 0;
    virtual int width() const = 0;  // pixels
    virtual int height() const = 0;
    virtual void Present() = 0;
};

// An SDL software renderer drawing into a surface in memory. Needs no display.
class OffscreenTarget final : public RenderTarget {
public:
    // Null (logged) when SDL cannot make the surface or the renderer.
    [[nodiscard]] static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void Present() override;

private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace qb

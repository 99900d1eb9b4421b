#pragma once
// Where frames are drawn: a desktop window (see Window.h) or an offscreen surface for headless runs.
// Both are SDL renderers, so the Renderer draws the same frame through the same code on either; on a
// target that also shows its frame as a surface in memory the renderer fills the quads itself.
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
    // The frame's pixels (ARGB8888) when the target is a surface in memory; null for a window.
    virtual SDL_Surface* surface() const { return nullptr; }
};

// A surface in memory (with an SDL software renderer over it for reading back). Needs no display.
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
    SDL_Surface* surface() const override { return surface_; }

private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace qb

#pragma once
// Where frames are drawn: a desktop window (see Window.h) or an offscreen surface for headless runs.
// A target either has an SDL renderer (the window on a machine with a GPU) or keeps its frame as a
// surface in memory that the Renderer fills itself (headless, and the window where GL would be drawn
// by the processor anyway). On the latter the Renderer redraws only what changed and tells the target
// which boxes those were, so that presenting sends only them; through an SDL renderer it draws a frame
// whole, and only when it differs from the last one.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace qb {

// Half-open box of pixels: x0 <= x < x1, y0 <= y < y1, rows from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Null on targets in memory.
    virtual SDL_Renderer* renderer() const = 0;
    virtual int width() const = 0;  // the game's frame in pixels
    virtual int height() const = 0;
    virtual void Present() = 0;

    // Targets in memory: the surface holding the frame (32-bit, ARGB8888 or XRGB8888), null otherwise.
    // A window replaces it when its size changes, so ask again every frame.
    virtual SDL_Surface* surface() const { return nullptr; }
    // Where the frame's top-left pixel sits in surface() (a window's bands lie around it).
    virtual int frameLeft() const { return 0; }
    virtual int frameTop() const { return 0; }
    // Changes whenever surface() was replaced or its contents were lost (or, through an SDL renderer,
    // what the display showed of the frame): the next frame is drawn whole.
    virtual std::uint64_t surfaceVersion() const { return 0; }
    // The frame changed inside `boxes` (frame pixels) since the last present; the next Present sends
    // those (through an SDL renderer: the whole frame). No call, or no boxes, and Present sends nothing.
    virtual void AddDamage(const std::vector<PixelBox>& boxes) { (void)boxes; }
    // An offscreen target shows its frames to nobody while they are drawn (headless runs, tests): each
    // frame waits for the rasters it draws, so that what it holds never depends on the workers' timing.
    virtual bool offscreen() const { return false; }
    // The browser's software window: every present puts the frame into the page's canvas, so a capture
    // can be copied from there after the present (SavePageBlockAfterPresent) instead of read here.
    virtual bool pageCanvas() const { return false; }
};

// How an offscreen target's frames are taken: `Hidden` waits for every picture (headless runs, tests);
// `AsWindow` draws them as a window does (what is ready; a frame whose pictures are still being made is
// not shown), so that a benchmark measures the frames a player would see.
enum class OffscreenFrames { Hidden, AsWindow };

// A surface in memory, ARGB8888. Needs no display.
class OffscreenTarget final : public RenderTarget {
public:
    // Null (logged) when SDL cannot make the surface.
    [[nodiscard]] static std::unique_ptr<OffscreenTarget> Create(int width, int height,
                                                                 OffscreenFrames frames = OffscreenFrames::Hidden);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* renderer() const override { return nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void Present() override {}  // the surface is the frame
    SDL_Surface* surface() const override { return surface_; }
    bool offscreen() const override { return frames_ == OffscreenFrames::Hidden; }

private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    OffscreenFrames frames_ = OffscreenFrames::Hidden;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace qb

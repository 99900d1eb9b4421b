#pragma once
// What changed on screen since the last frame. The renderer records every quad a frame draws (in frame
// pixels); at the end of the frame Damage compares the record with the last frame's and keeps the
// boxes that changed, merged into a few rectangles: a frame in memory redraws and sends only those,
// and a frame that changed nothing is neither drawn on the GPU nor presented.
//
// MergeDamage joins boxes: overlapping or touching boxes join, and while there are more than
// `maxBoxes` the pair that wastes the fewest pixels joins. Every pixel of every input box stays inside
// the result.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/RenderTarget.h"

struct SDL_Surface;

namespace qb {

class Texture;

[[nodiscard]] std::vector<PixelBox> MergeDamage(const std::vector<PixelBox>& boxes, std::size_t maxBoxes);

// The smallest box holding both.
PixelBox Union(const PixelBox& a, const PixelBox& b);
PixelBox Intersection(const PixelBox& a, const PixelBox& b);

// A quad as a frame drew it, in frame pixels (rows from the top).
struct DrawnQuad {
    const Texture* texture = nullptr;
    std::uint64_t serial = 0;  // the texture's, so that new pixels at a reused address count as a change
    Vec2 corners[4];
    Rect uv;
    Color32 tint;
    PixelBox clip;
    PixelBox bounds;  // every pixel it may cover, inside clip
    // The same on screen: bounds follow from the rest.
    bool operator==(const DrawnQuad& o) const;
};

// What a frame is drawn on besides its quads; any change to it draws the frame whole.
struct FrameGround {
    Color32 background;
    int width = 0, height = 0;  // frame pixels
    const SDL_Surface* surface = nullptr;
    std::uint64_t surfaceVersion = 0;
    bool operator==(const FrameGround&) const = default;
};

class Damage {
public:
    // Starts a frame's record; the frame recorded until now becomes the one it is compared with.
    void BeginFrame();
    void Record(const DrawnQuad& quad) { drawn_.push_back(quad); }
    // Compares the frame recorded since BeginFrame with the last one.
    void EndFrame(const FrameGround& ground);

    // The frame recorded since BeginFrame (between frames: the last one drawn).
    const std::vector<DrawnQuad>& quads() const { return drawn_; }
    // Of that frame, set by EndFrame: the merged boxes that changed (frame pixels); the whole frame
    // when its ground changed; none when it looks as the one before.
    const std::vector<PixelBox>& boxes() const { return boxes_; }
    bool whole() const { return whole_; }
    // Drawn whole only because the background's colour changed: the surface and the frame's size are
    // those of the last frame, so what is on screen is still that frame.
    bool wholeForBackground() const { return wholeForBackground_; }
    // Some quad differs from the last frame's, even one that changes no pixel.
    bool differs() const { return differs_; }
    // A frame has ended; then `ground()` is what it was drawn on.
    bool ended() const { return ended_; }
    const FrameGround& ground() const { return ground_; }

private:
    std::vector<PixelBox> ChangedBoxes();  // sets differs_

    std::vector<DrawnQuad> drawn_, lastDrawn_;
    std::vector<PixelBox> boxes_;
    FrameGround ground_;
    bool ended_ = false;
    bool whole_ = false;
    bool wholeForBackground_ = false;
    bool differs_ = false;
};

}  // namespace qb

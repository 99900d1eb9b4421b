#pragma once
// The game is laid out for one portrait shape. In a window of any other shape its frame keeps that
// shape, as large as fits and centred; the bands beside it (pillarbox) or above and below it
// (letterbox) show the clear colour. Pixels, upper-left origin, y downwards, as SDL counts them.
namespace qb {

struct FrameRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FrameRect&) const = default;
};

// The frame of aspect `aspectW` : `aspectH` inside a `width` x `height` drawable, on whole pixels.
// An aspect of 0 fills the drawable.
FrameRect FitFrame(int width, int height, int aspectW, int aspectH);

}  // namespace qb

#pragma once
// Frames in memory: the game's own quad filler at work on a target without an SDL renderer (headless,
// and the window where GL would be drawn by the processor). Only the boxes that changed are redrawn:
// inside them the frame is then what a full redraw gives, outside them it is what it was.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/src/SurfaceRaster.h"

struct SDL_Surface;

namespace qb {

class Damage;
struct DrawnQuad;

// A surface the filler writes words into: 32-bit ARGB8888 or XRGB8888, needing no lock.
bool WordSurface(const SDL_Surface* surface);

// The game's frame inside the target's surface.
FramePixels FrameOf(SDL_Surface* surface, const RenderTarget& target);

// Clears each box of `damage` to `clear` and fills every quad of its frame that reaches into it,
// clipped to the box. A frame drawn whole clears the bands around it too (as the GPU path's clear
// leaves them).
void FillDamage(SDL_Surface& surface, const FramePixels& frame, const Damage& damage, std::uint32_t clear);

// The quads that reach into `box`, filled inside it.
void FillQuads(const FramePixels& frame, const std::vector<DrawnQuad>& quads, const PixelBox& box);

// Draws `quads` whole aside over `clear` and compares with `frame`: the first pixel that differs,
// said as "pixel (x, y) from the top: … drawn, … in a full redraw"; nothing when none does.
std::optional<std::string> FirstFillFault(const FramePixels& frame, const std::vector<DrawnQuad>& quads,
                                          std::uint32_t clear);

// The block x0 <= x < x1, y0 <= y < y1 of the frame (pixels from its lower-left corner) as RGBA rows
// from the top; empty when the surface cannot be read or the block reaches past the frame.
Bitmap ReadFrame(SDL_Surface* surface, const RenderTarget& target, int x0, int y0, int x1, int y1);

}  // namespace qb

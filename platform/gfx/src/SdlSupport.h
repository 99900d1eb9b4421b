#pragma once
// Small SDL helpers shared by the drawing sources.
#include <SDL.h>

#include "platform/gfx/Bitmap.h"

namespace qb {

// Loads the PNG and JPEG codecs once.
void EnsureImageCodecs();

// Copies any surface into RGBA rows; empty when the surface cannot be converted.
Bitmap BitmapFromSurface(SDL_Surface* surface);

}  // namespace qb

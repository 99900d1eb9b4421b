#pragma once
// Sends a recorded frame to an SDL renderer (the GPU path): the whole frame, cleared to its
// background, with runs of quads of one texture and one blend mode batched into one geometry call.
// Pictures are trimmed to their visible texels first, and opaque ones under an opaque tint are drawn
// without blending: fewer pixels go through the blender.
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace qb {

struct DrawnQuad;
struct PixelBox;
class Texture;

class GpuBatcher {
public:
    explicit GpuBatcher(SDL_Renderer* renderer);

    // Draws `quads` over `background` (the bands around the frame too) in a frame of `frame` pixels;
    // returns the number of geometry calls.
    int Draw(const std::vector<DrawnQuad>& quads, Color32 background, const PixelBox& frame);

private:
    void Add(const DrawnQuad& quad);
    void Flush();

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const Texture* texture_ = nullptr;
    bool opaque_ = false;  // the batch is drawn without blending
    int calls_ = 0;        // in the Draw running
};

}  // namespace qb

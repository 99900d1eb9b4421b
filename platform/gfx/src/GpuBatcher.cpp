#include "platform/gfx/src/GpuBatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Texture.h"
#include "platform/gfx/src/Damage.h"

namespace qb {
namespace {

// `uv` of a parallelogram quad narrowed to `keep` (both normalised), with its corners moved to match;
// false when nothing of it is left.
bool Trim(Vec2 (&p)[4], Rect& uv, const Rect& keep) {
    const float u0 = std::max(uv.x, keep.x), u1 = std::min(uv.x + uv.width, keep.x + keep.width);
    const float v0 = std::max(uv.y, keep.y), v1 = std::min(uv.y + uv.height, keep.y + keep.height);
    if (u1 <= u0 || v1 <= v0) return false;
    // Corner 1 is the top-left texel, 1 -> 2 runs along u, 1 -> 0 along v.
    const Vec2 origin = p[1], alongU = p[2] - p[1], alongV = p[0] - p[1];
    const auto at = [&](float u, float v) {
        return origin + alongU * ((u - uv.x) / uv.width) + alongV * ((v - uv.y) / uv.height);
    };
    p[0] = at(u0, v1);
    p[1] = at(u0, v0);
    p[2] = at(u1, v0);
    p[3] = at(u1, v1);
    uv = {u0, v0, u1 - u0, v1 - v0};
    return true;
}

}  // namespace

GpuBatcher::GpuBatcher(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_ != nullptr) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

int GpuBatcher::Draw(const std::vector<DrawnQuad>& quads, Color32 background, const PixelBox& frame) {
    calls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);  // the bands around the frame too
    PixelBox clip = frame;
    texture_ = nullptr;
    for (const DrawnQuad& q : quads) {
        if (!(q.clip == clip)) {
            Flush();
            clip = q.clip;
            const SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            SDL_RenderSetClipRect(renderer_, clip == frame ? nullptr : &rect);
        }
        Add(q);
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    return calls_;
}

void GpuBatcher::Add(const DrawnQuad& quad) {
    Vec2 p[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
    Rect uv = quad.uv;
    const Texture* texture = quad.texture;
    if (texture != nullptr) {
        // Trimmed to the texels that show: fewer pixels go through the blender.
        const Rect keep = texture->visible();
        const Vec2 gap = p[0] + p[2] - p[1] - p[3];
        const bool parallelogram = std::abs(gap.x) < 0.01f && std::abs(gap.y) < 0.01f;
        const bool trimmed = keep.x > 0 || keep.y > 0 || keep.width < 1 || keep.height < 1;
        if (trimmed && parallelogram && uv.width > 0 && uv.height > 0 && !Trim(p, uv, keep)) return;
    }
    // An opaque picture (or colour) under an opaque tint replaces what is below: no blending.
    const bool opaque = quad.tint.a == 255 && (texture == nullptr || texture->opaque());
    if (!vertices_.empty() && (texture != texture_ || opaque != opaque_)) Flush();
    texture_ = texture;
    opaque_ = opaque;
    const SDL_Color color{quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
    // Corners: lower-left, upper-left, upper-right, lower-right; v runs down from the top row.
    const SDL_FPoint tex[4] = {{uv.x, uv.y + uv.height},
                               {uv.x, uv.y},
                               {uv.x + uv.width, uv.y},
                               {uv.x + uv.width, uv.y + uv.height}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{p[i].x, p[i].y}, color, tex[i]});
    for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void GpuBatcher::Flush() {
    if (vertices_.empty()) return;
    const SDL_BlendMode blend = opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_Texture* handle = texture_ != nullptr ? texture_->handle() : nullptr;
    if (handle != nullptr) SDL_SetTextureBlendMode(handle, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, handle, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
    ++calls_;
}

}  // namespace qb

#include "bench/game/Keeper.h"

#include <algorithm>
#include <cmath>

namespace qb::bench {
namespace {

// Height gained by a jump of speed `v0` under gravity `g` and linear drag `c` (per second).
float Rise(float v0, float g, float c) {
    if (c <= 1e-4f) return v0 * v0 / (2 * g);
    return v0 / c - g / (c * c) * std::log(1 + c * v0 / g);
}

// Height after `t` seconds from vertical speed `v0` under gravity `g` and drag `c`.
float HeightAfter(float y0, float v0, float g, float c, float t) {
    if (c <= 1e-4f) return y0 + v0 * t - g * t * t / 2;
    const float terminal = g / c;
    return y0 + (v0 + terminal) * (1 - std::exp(-c * t)) / c - terminal * t;
}

}  // namespace

bool Keeper::WantsTap(const FieldView& v, float dt) const {
    if (!v.playing || dt <= 0) return false;
    const float apex = v.y + Rise(def_.jumpSpeed, v.gravity, v.drag);
    if (apex > v.bandTop - def_.topMargin) return false;
    const int steps = std::max(1, static_cast<int>(def_.horizon / dt));
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) * dt;
        const float fall = HeightAfter(v.y, v.vy, v.gravity, v.drag, t);
        if (fall < v.Floor(v.scroll * t) + def_.margin) return true;
    }
    return false;
}

}  // namespace qb::bench

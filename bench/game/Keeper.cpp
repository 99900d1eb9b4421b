#include "bench/game/Keeper.h"

#include <algorithm>

namespace qb::bench {

bool Keeper::WantsTap(const FieldView& v, float dt) const {
    if (!v.playing || dt <= 0) return false;
    const float apex = v.y + def_.jumpSpeed * def_.jumpSpeed / (2 * v.gravity);
    if (apex > v.bandTop - def_.topMargin) return false;
    const int steps = std::max(1, static_cast<int>(def_.horizon / dt));
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) * dt;
        const float fall = v.y + v.vy * t - v.gravity * t * t / 2;
        if (fall < v.Floor(v.scroll * t) + def_.margin) return true;
    }
    return false;
}

}  // namespace qb::bench

#pragma once
// The benchmark's pilot: it keeps the character alive by tapping at the last safe moment. Each frame
// it follows the character's fall without a tap over a short horizon against the chain as it will
// be by then (the chain scrolls in from the right), and taps when the fall would come within
// `margin` of the food or the bottom of the band. It never taps when the lift of a tap would carry
// the character out over the top.
#include "bench/game/FieldView.h"

namespace qb::bench {

struct KeeperDef {
    float horizon = 0.35f;    // seconds of fall checked ahead
    float margin = 0.12f;     // world units kept clear below the character
    float topMargin = 0.06f;  // world units kept clear of the band's top at the top of a lift
    float jumpSpeed = 3;      // world units per second a tap gives
};

class Keeper {
public:
    explicit Keeper(KeeperDef def = {}) : def_(def) {}
    // Whether to tap before the coming frame.
    bool WantsTap(const FieldView& view, float dt) const;

private:
    KeeperDef def_;
};

}  // namespace qb::bench

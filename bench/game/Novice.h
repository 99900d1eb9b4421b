#pragma once
// A crude new player. It sees the field late (a reaction time of 150-250 ms), looks at the chain just
// under the character rather than far ahead, and taps whenever the character has sunk below a height
// it feels comfortable at above the chain. It cannot tap faster than a few times a second, avoids
// tapping near the top of the sky, and sometimes mistimes: a tap that never comes, one that comes
// late, or a nervous second tap.
#include <array>
#include <cstdint>
#include <random>

#include "bench/game/FieldView.h"

namespace qb::bench {

struct NoviceDef {
    float reactionMin = 0.15f, reactionMax = 0.25f;  // seconds from seeing to tapping
    float comfortMin = 0.35f, comfortMax = 0.8f;     // world units above the chain, drawn per player
    float glance = 0.15f;                            // seconds of chain ahead that the player takes in
    float tapInterval = 0.2f;                        // seconds between two deliberate taps at the least
    float ceiling = 3.4f;                            // world height above which the player holds back
    float missChance = 0.08f;                        // a tap that never comes
    float lateChance = 0.1f;                         // a tap 100-200 ms later still
    float doubleChance = 0.05f;                      // a second tap 120 ms after the first
    float firstTapMin = 0.4f, firstTapMax = 1.2f;    // seconds after the start before the first tap
    // 0: the player acts on the height it saw; 1: it carries the motion it saw on over its own delay.
    float anticipation = 0;
};

class Novice {
public:
    Novice(std::uint64_t seed, NoviceDef def = {});
    // A new run begins at this game time (seconds).
    void Begin(double now);
    // Sees the field at game time `now`; returns whether to tap before the coming frame.
    bool Step(const FieldView& view, double now);
    float comfort() const { return comfort_; }

private:
    struct Sight {
        double time = 0;
        float y = 0, vy = 0, floor = 0;
    };
    const Sight* SeenAt(double time) const;
    bool Tap(double now);
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    NoviceDef def_;
    std::mt19937_64 rng_;
    float comfort_ = 0;
    float reaction_ = 0;
    double startedAt_ = 0;
    double lastDecision_ = -1;
    double pendingAt_ = -1;  // a tap decided on, due at this time
    double secondAt_ = -1;   // a nervous second tap
    bool started_ = false;
    std::array<Sight, 64> sights_{};  // about a second of frames, oldest overwritten
    std::size_t next_ = 0;
};

}  // namespace qb::bench

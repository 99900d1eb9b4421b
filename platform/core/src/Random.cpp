/*
 * Draws uniform random numbers from one engine; both overloads return the lower bound when the
 * range is empty or reversed.
 */
#include "platform/core/Random.h"

namespace qb {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both of its ends, so the exclusive bound is lowered by one.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(engine_);
}

}  // namespace qb

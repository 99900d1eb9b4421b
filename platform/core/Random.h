#pragma once
// The engine's one random generator, seeded once (--seed) so that a headless run repeats exactly.
#include <cstdint>
#include <random>

namespace qb {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); an empty range gives minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);

private:
    std::mt19937_64 engine_;
};

}  // namespace qb

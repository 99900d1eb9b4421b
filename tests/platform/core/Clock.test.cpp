/*
 * Checks that a fixed clock moves with unscaled frame time, that date parsing is strict, and that
 * equal seeds give equal random sequences.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace qb {
namespace {

TEST(Clock, FixedClockFollowsTheFramesUnscaledTime) {
    Engine engine;
    engine.clock().SetFixed(*Clock::Parse("2026-12-31T23:59:58"));
    engine.time().timeScale = 0;
    // 180 frames of 1/60 s make 3 s, so 23:59:58 passes midnight into the new year even with the
    // time scale at 0.
    for (int i = 0; i < 180; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(Clock::Format(engine.clock().Now()), "2027-01-01T00:00:01");
}

TEST(Clock, ParsesOnlyRealDates) {
    for (const char* bad : {"2026-02-29T10:00:00", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "2026-01-01T24:00:00",
                            "2026-01-01T00:00:00Z", ""})
        EXPECT_FALSE(Clock::Parse(bad)) << bad;
    // 2024 is a leap year and 2026 is not, so 29 February passes only here.
    EXPECT_TRUE(Clock::Parse("2024-02-29T10:00:00"));
}

TEST(Random, SameSeedSameSequenceAndHalfOpenRanges) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(-30, 30);
        EXPECT_EQ(x, b.Range(-30, 30));
        EXPECT_GE(x, -30);
        EXPECT_LT(x, 30);
        sawLow = sawLow || x == -30;
        sawHigh = sawHigh || x == 29;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace qb

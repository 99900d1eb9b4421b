/*
 * Measures frames with a clock moved by hand, so each phase's share is an exact number. Start sets
 * the limit and how many frames to keep, BeginFrame and EndFrame enclose a frame, and nested
 * Scopes decide which phase the passing time belongs to. The tests cover that sharing out, the
 * choice of kept frames, and a recorder that is off or stopped halfway.
 */
#include "platform/core/FrameTimes.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// A clock the test moves by hand, in milliseconds, counting how often it is read.
struct HandClock {
    double now = 0;
    int reads = 0;
    // The function refers to this clock, so the clock must outlive the FrameTimes that reads it.
    FrameTimes::Milliseconds Reader() {
        return [this] {
            ++reads;
            return now;
        };
    }
};

double PhaseMs(const FrameTimes::Frame& f, FramePhase p) { return f.phases[static_cast<std::size_t>(p)]; }

TEST(FrameTimes, EveryMillisecondGoesToTheInnermostPhase) {
    HandClock clock;
    FrameTimes times(clock.Reader());
    // With a limit of 0, the 10 ms frame counts as long and is kept.
    times.Start(0);
    times.BeginFrame();  // 0
    clock.now = 1;
    {
        FrameTimes::Scope input(times, FramePhase::Input);
        clock.now = 3;
        {
            const FrameTimes::Scope sound(times, FramePhase::Sound);
            times.Note("device opened");
            clock.now = 7;
        }
        clock.now = 8;
        // Changes the phase within the same scope: 7 to 8 went back to Input when the sound scope
        // closed, and 8 to 8.5 goes to Draw.
        input.Then(FramePhase::Draw);
        clock.now = 8.5;
    }
    clock.now = 10;
    times.EndFrame();

    ASSERT_EQ(times.kept().size(), 1u);
    const FrameTimes::Frame& f = times.kept()[0];
    EXPECT_DOUBLE_EQ(f.ms, 10);
    // Other gets the time outside any scope: 0 to 1 before the first and 8.5 to 10 after the last.
    EXPECT_DOUBLE_EQ(PhaseMs(f, FramePhase::Other), 1 + 1.5);
    EXPECT_DOUBLE_EQ(PhaseMs(f, FramePhase::Input), 2 + 1);
    EXPECT_DOUBLE_EQ(PhaseMs(f, FramePhase::Sound), 4);
    EXPECT_DOUBLE_EQ(PhaseMs(f, FramePhase::Draw), 0.5);
    EXPECT_EQ(f.notes, std::vector<std::string>{"device opened"});
    // Phases are listed from the longest down, and those without time are left out.
    EXPECT_EQ(times.Report(),
              "1 frames, 1 over 0.0 ms, the longest 10.0 ms; a frame's mean 10.00 ms: sound 4.00, input 3.00, "
              "other 2.50, draw 0.50\n"
              "frame 1: 10.0 ms = sound 4.0 + input 3.0 + other 2.5 + draw 0.5 [device opened]\n");
}

TEST(FrameTimes, KeepsTheLongestFramesOverTheLimitLongestFirst) {
    HandClock clock;
    FrameTimes times(clock.Reader());
    times.Start(8, 3);
    for (const double ms : {2.0, 9.0, 30.0, 8.0, 12.0, 20.0, 40.0}) {
        times.BeginFrame();
        clock.now += ms;
        times.EndFrame();
    }
    std::vector<std::pair<std::int64_t, double>> kept;
    for (const FrameTimes::Frame& f : times.kept()) kept.emplace_back(f.number, f.ms);
    // Of the five frames over 8 ms, only three fit: 40, 30 and 20, which were frames 7, 3 and 6.
    // The frames of 9 and 12 ms give way to them.
    EXPECT_EQ(kept, (std::vector<std::pair<std::int64_t, double>>{{7, 40}, {3, 30}, {6, 20}}));
    EXPECT_EQ(times.frames(), 7);
    EXPECT_EQ(times.longFrames(), 5);  // 8 ms itself is not over the limit

    times.Start(8, 3);  // afresh
    EXPECT_TRUE(times.kept().empty());
    EXPECT_EQ(times.frames(), 0);
}

TEST(FrameTimes, OffItReadsNoClockAndKeepsNothing) {
    HandClock clock;
    FrameTimes times(clock.Reader());
    // Start has not been called, so each of these calls must do nothing, not even read the clock.
    for (int i = 0; i < 3; ++i) {
        const FrameTimes::Recorded frame(times);
        FrameTimes::Scope scope(times, FramePhase::Fill);
        times.Note("filled");
        scope.Then(FramePhase::Present);
        clock.now += 50;
    }
    EXPECT_EQ(clock.reads, 0);
    EXPECT_EQ(times.frames(), 0);

    times.Start(1);
    times.BeginFrame();
    clock.now += 5;
    times.Stop();  // in the middle of a frame: it is dropped, not kept half measured
    times.EndFrame();
    EXPECT_TRUE(times.kept().empty());
}

}  // namespace
}  // namespace qb::test

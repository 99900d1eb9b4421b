#pragma once
// What the loop's frames spent their time on, for finding the long ones: while recording, every
// millisecond of a frame goes to exactly one phase (the one most recently entered and not yet left), and
// frames longer than a limit are kept with their phases and notes. Off (the default) it reads no clock.
//
//   console:  frametimes on 8    keep frames over 8 ms
//             frametimes         the kept frames, longest first, and the mean of every phase
//             frametimes off
//
// The loop's host begins and ends each frame; the engine and the modules enter phases with a Scope:
//
//   FrameTimes::Scope scope(engine.frameTimes(), FramePhase::Present);
//
// Game-loop thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qb {

enum class FramePhase {
    Other,     // time of the frame in no phase below
    Events,    // the window's events (the page's touches)
    Input,     // input state and the systems' input step
    Sound,     // the sound backend's frame (opening the device, decoding clips)
    Starts,    // Start of new components
    Physics,   // fixed steps and their callbacks
    Updates,   // Update and LateUpdate
    Calls,     // delayed calls
    Routines,  // routines, at their waits and at the end of the frame
    Layout,    // the systems' layout step
    Draw,      // collecting and recording the frame's quads, waiting for rasters
    Fill,      // filling the changed boxes in memory (the software path)
    Capture,   // reading the frame back (the result picture)
    Present,   // sending the frame to the screen (the page's canvas)
    Scenes,    // destroys and scene switches at the end of the frame
    Count
};

const char* FramePhaseName(FramePhase phase);

class FrameTimes {
public:
    using Milliseconds = std::function<double()>;
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Count);

    struct Frame {
        std::int64_t number = 0;  // the host's count of frames since recording started, from 1
        double ms = 0;
        std::array<double, kPhases> phases{};  // milliseconds, summing to ms
        std::vector<std::string> notes;
    };

    // The clock in milliseconds; a steady clock unless a test gives its own.
    explicit FrameTimes(Milliseconds now = {});

    // Starts recording afresh: frames longer than `longerThanMs` are kept, the `keep` longest of them.
    void Start(double longerThanMs, std::size_t keep = 32);
    // Stops recording; a frame in progress is dropped. What was kept stays for Report.
    void Stop();
    bool on() const { return on_; }

    void BeginFrame();
    void EndFrame();
    // Something worth knowing about this frame ("3 clips decoded"); kept with it if it turns out long.
    void Note(std::string text);

    // One frame of the host, begun and ended with the scope.
    class Recorded {
    public:
        explicit Recorded(FrameTimes& times) : times_(times) { times_.BeginFrame(); }
        ~Recorded() { times_.EndFrame(); }
        Recorded(const Recorded&) = delete;
        Recorded& operator=(const Recorded&) = delete;

    private:
        FrameTimes& times_;
    };

    // Enters a phase for its lifetime; the phase it interrupts resumes when it ends.
    class Scope {
    public:
        Scope(FrameTimes& times, FramePhase phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // The scope goes on in another phase (a sequence of steps in one scope).
        void Then(FramePhase phase);

    private:
        FrameTimes* times_;  // null when not recording
        FramePhase outer_ = FramePhase::Other;
    };

    // The kept frames, longest first.
    const std::vector<Frame>& kept() const { return kept_; }
    std::int64_t frames() const { return frames_; }
    std::int64_t longFrames() const { return longFrames_; }
    // What the console prints: a summary line, then a line per kept frame.
    std::string Report() const;

private:
    void Switch(FramePhase to);

    Milliseconds now_;
    bool on_ = false;
    bool inFrame_ = false;
    double limit_ = 0;
    std::size_t keep_ = 0;
    double frameStart_ = 0;
    double mark_ = 0;  // when the current phase was entered (or resumed)
    FramePhase current_ = FramePhase::Other;
    Frame frame_;
    std::int64_t frames_ = 0;
    std::int64_t longFrames_ = 0;
    double longest_ = 0;
    std::array<double, kPhases> totals_{};  // over every frame since Start
    std::vector<Frame> kept_;
};

}  // namespace qb

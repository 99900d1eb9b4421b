/*
 * Measures how long each phase of a frame takes and keeps the longest frames for a text report.
 * Between BeginFrame and EndFrame one phase is current, and Switch charges the time since the last
 * mark to it before changing over. Scope objects make such switches and return to the outer phase
 * when they end, so nested time is not counted twice. EndFrame adds the phases to the totals and
 * decides whether the frame is kept; Report reads the results.
 */
#include "platform/core/FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace qb {
namespace {

constexpr double kShownMs = 0.05;  // phases below this are left out of a frame's line

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "fill 12.0 + present 8.1 + ...": the phases that took time, the largest first.
std::string PhaseList(const std::array<double, FrameTimes::kPhases>& phases, double scale, int decimals,
                      const char* between) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        // The limit applies to the scaled value, so in the means a phase is judged by its average
        // per frame.
        if (phases[i] * scale >= kShownMs) order.push_back(i);
    }
    // The stable sort leaves phases of equal time in enum order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return phases[a] > phases[b]; });
    std::string text;
    for (const std::size_t i : order) {
        if (!text.empty()) text += between;
        text += FramePhaseName(static_cast<FramePhase>(i));
        text += ' ';
        text += Fixed(phases[i] * scale, decimals);
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace

const char* FramePhaseName(FramePhase phase) {
    static constexpr std::array<const char*, FrameTimes::kPhases> kNames = {"other",    "events",  "input",   "sound",
                                                                            "starts",   "physics", "updates", "calls",
                                                                            "routines", "layout",  "draw",    "fill",
                                                                            "capture",  "present", "scenes"};
    const auto i = static_cast<std::size_t>(phase);
    return i < kNames.size() ? kNames[i] : "?";
}

FrameTimes::FrameTimes(Milliseconds now) : now_(std::move(now)) {
    // A caller may supply its own time source in milliseconds; without one the steady clock is
    // used, which wall clock changes do not affect.
    if (!now_) {
        now_ = [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
}

void FrameTimes::Start(double longerThanMs, std::size_t keep) {
    on_ = true;
    inFrame_ = false;
    limit_ = longerThanMs;
    keep_ = keep;
    frames_ = 0;
    longFrames_ = 0;
    longest_ = 0;
    totals_ = {};
    kept_.clear();
}

void FrameTimes::Stop() {
    on_ = false;
    inFrame_ = false;
}

void FrameTimes::BeginFrame() {
    if (!on_) return;
    inFrame_ = true;
    // Both marks come from one reading, so the phase times add up to the frame's length.
    frameStart_ = mark_ = now_();
    current_ = FramePhase::Other;
    frame_ = Frame{};
    frame_.number = ++frames_;
}

void FrameTimes::Switch(FramePhase to) {
    const double at = now_();
    // If input began at 10 ms and the switch comes at 12, input gains 2 ms and the next phase
    // counts from 12.
    frame_.phases[static_cast<std::size_t>(current_)] += at - mark_;
    mark_ = at;
    current_ = to;
}

void FrameTimes::EndFrame() {
    if (!on_ || !inFrame_) return;
    // Charges the last stretch to its phase and sets mark_ to the frame's end, which the length
    // below needs.
    Switch(FramePhase::Other);
    inFrame_ = false;
    frame_.ms = mark_ - frameStart_;
    for (std::size_t i = 0; i < kPhases; ++i) totals_[i] += frame_.phases[i];
    longest_ = std::max(longest_, frame_.ms);
    // Totals and the longest time cover short frames too; only those above the limit go on to be
    // counted and kept.
    if (frame_.ms <= limit_) return;
    ++longFrames_;
    const auto longer = [](const Frame& a, const Frame& b) { return a.ms > b.ms; };
    // kept_ is sorted longest first, with earlier frames ahead on ties. If keep_ is 2 and it holds
    // 40 and 30 ms, a 35 ms frame goes between them and 30 is dropped, while a 25 ms frame lands
    // at position 2 and is not stored.
    const auto at = std::upper_bound(kept_.begin(), kept_.end(), frame_, longer);
    if (static_cast<std::size_t>(at - kept_.begin()) >= keep_) return;
    kept_.insert(at, std::move(frame_));
    if (kept_.size() > keep_) kept_.pop_back();
}

void FrameTimes::Note(std::string text) {
    if (on_ && inFrame_) frame_.notes.push_back(std::move(text));
}

// Outside a recorded frame times_ stays null and the scope does nothing.
FrameTimes::Scope::Scope(FrameTimes& times, FramePhase phase) : times_(times.inFrame_ ? &times : nullptr) {
    if (times_ == nullptr) return;
    outer_ = times_->current_;
    times_->Switch(phase);
}

void FrameTimes::Scope::Then(FramePhase phase) {
    if (times_ != nullptr && times_->inFrame_) times_->Switch(phase);
}

FrameTimes::Scope::~Scope() {
    // inFrame_ is tested again because the frame may have ended, or recording stopped, while the
    // scope was open.
    if (times_ != nullptr && times_->inFrame_) times_->Switch(outer_);
}

std::string FrameTimes::Report() const {
    std::string text = std::to_string(frames_) + " frames, " + std::to_string(longFrames_) + " over " +
                       Fixed(limit_, 1) + " ms, the longest " + Fixed(longest_, 1) + " ms";
    if (frames_ > 0) {
        double sum = 0;
        for (const double t : totals_) sum += t;
        // Turns totals into means per frame; frames_ is above zero in this branch.
        const double scale = 1.0 / static_cast<double>(frames_);
        text += "; a frame's mean " + Fixed(sum * scale, 2) + " ms: " + PhaseList(totals_, scale, 2, ", ");
    }
    text += "\n";
    for (const Frame& f : kept_) {
        text += "frame " + std::to_string(f.number) + ": " + Fixed(f.ms, 1) + " ms = " + PhaseList(f.phases, 1, 1, " + ");
        for (std::size_t i = 0; i < f.notes.size(); ++i) text += (i == 0 ? " [" : "; ") + f.notes[i];
        if (!f.notes.empty()) text += "]";
        text += "\n";
    }
    return text;
}

}  // namespace qb

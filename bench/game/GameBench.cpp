// Figures for the whole game, run headless on the real scenes.
//
//   game_bench steady [--frames N] [--draw] [--seed S] [--steady-from F] [--probe-url URL]
//       One long session kept alive by the Keeper: frames per second, frame times, heap allocations
//       per frame (after frame F), peak resident memory, and the Keeper's lives and runs.
//   game_bench keeper [--runs N] [--seed S] [--seconds T]
//       The Keeper alone on N seeds without drawing: how long its lives last.
//   game_bench novice [--runs N] [--seed S] [--seconds T]
//       The first run of N new players (each a fresh game and store, its own seed): run lengths.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/game/AllocationCounter.h"
#include "bench/support/PeakMemory.h"
#include "bench/game/GameRig.h"
#include "bench/game/Keeper.h"
#include "bench/game/Novice.h"
#include "platform/core/Log.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The defaults are a run with no options: 18000 frames are five minutes at 60 per second. Zero or
// a negative number switches off trace, slowMs, gravityScale and drag, except that a drag of 0 is
// a real setting.
struct Args {
    std::string mode;
    long frames = 18000;
    long steadyFrom = 300;
    bool draw = false;
    std::uint64_t seed = 1;
    int runs = 50;
    double seconds = 300;
    std::string probeUrl;
    long trace = 0;     // print the field every this many frames
    double slowMs = 0;  // print every frame slower than this
    KeeperDef keeper;
    NoviceDef novice;
    float gravityScale = 0;  // > 0: replaces the character's gravity scale (a what-if for tuning)
    float drag = -1;         // >= 0: replaces the character's drag (a what-if for tuning)
    // Not empty when the command line was rejected; main then prints it with the usage and runs
    // nothing.
    std::string error;
};

// The mode is the first argument and options start at the second. An option whose value is missing
// fails its hasValue test and falls through to the "unknown argument" branch. Values that are not
// numbers are read as 0.
Args Parse(int argc, char** argv) {
    Args a;
    if (argc > 1) a.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--draw") a.draw = true;
        else if (arg == "--frames" && hasValue) a.frames = std::atol(argv[++i]);
        else if (arg == "--steady-from" && hasValue) a.steadyFrom = std::atol(argv[++i]);
        else if (arg == "--seed" && hasValue) a.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--runs" && hasValue) a.runs = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue) a.seconds = std::atof(argv[++i]);
        else if (arg == "--margin" && hasValue) a.keeper.margin = std::strtof(argv[++i], nullptr);
        else if (arg == "--horizon" && hasValue) a.keeper.horizon = std::strtof(argv[++i], nullptr);
        else if (arg == "--anticipation" && hasValue) a.novice.anticipation = std::strtof(argv[++i], nullptr);
        else if (arg == "--no-slips") a.novice.missChance = a.novice.lateChance = a.novice.doubleChance = 0;
        else if (arg == "--reaction" && hasValue) {
            const float r = std::strtof(argv[++i], nullptr);  // centre of a 100 ms band
            // A centre of 0.30 gives 0.25 to 0.35 s; a centre of 0.02 gives 0 to 0.07 s, since a
            // reaction time cannot be negative.
            a.novice.reactionMin = std::max(0.0f, r - 0.05f);
            a.novice.reactionMax = r + 0.05f;
        } else if (arg == "--gravity-scale" && hasValue) a.gravityScale = std::strtof(argv[++i], nullptr);
        else if (arg == "--first-tap" && i + 2 < argc) {
            // Takes two values, hence the i + 2 test above. They are read in separate statements
            // so that the minimum comes first.
            a.novice.firstTapMin = std::strtof(argv[++i], nullptr);  // seconds after the start, a range
            a.novice.firstTapMax = std::strtof(argv[++i], nullptr);
        } else if (arg == "--drag" && hasValue) a.drag = std::strtof(argv[++i], nullptr);
        else if (arg == "--slow" && hasValue) a.slowMs = std::atof(argv[++i]);
        else if (arg == "--trace" && hasValue) a.trace = std::atol(argv[++i]);
        else if (arg == "--probe-url" && hasValue) a.probeUrl = argv[++i];
        else a.error = "unknown argument " + std::string(arg);
    }
    // Many short sessions: an unreachable probe address would hold each teardown for the web time-out.
    if (a.probeUrl.empty() && a.mode != "steady") a.probeUrl = "http://127.0.0.1:9/";
    // Checked after the options, so a wrong mode replaces an earlier message about an argument.
    if (a.mode != "steady" && a.mode != "keeper" && a.mode != "novice") a.error = "mode: steady, keeper or novice";
    return a;
}

// The q-quantile (0..1) by linear interpolation; the values get sorted.
double Quantile(std::vector<double>& values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q = 0.25, at is 0.75, which lies between the first two values and
    // gives 10 + 10 * 0.75 = 17.5. For q = 1 the clamp on hi keeps the index inside the vector.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(at);
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

// Takes a copy because it sorts; the caller's vector keeps its order.
void PrintSpread(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%s: none\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%s: n %zu, p25 %.1f, median %.1f, p75 %.1f, min %.1f, max %.1f\n", what, values.size(),
                Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75), values.front(), values.back());
}

// Prints the spread, the totals by cause and then one line per life in the order given. Each
// comparison adds 0 or 1 to its counter.
void PrintLives(const std::vector<Life>& lives) {
    std::vector<double> seconds;
    int food = 0, top = 0, bottom = 0, shortLives = 0;
    for (const Life& l : lives) {
        seconds.push_back(l.seconds);
        food += l.cause == EndCause::Food;
        top += l.cause == EndCause::Top;
        bottom += l.cause == EndCause::Bottom;
        shortLives += l.seconds < 2;
    }
    PrintSpread("life seconds", seconds);
    std::printf("ends: food %d, top %d, bottom %d; lives under 2 s: %d\n", food, top, bottom, shortLives);
    for (const Life& l : lives) {
        std::printf("  life at %.1f s: %.2f s, speed %.3f, %s%s, score %d\n", l.startedAt, l.seconds,
                    static_cast<double>(l.speed), EndCauseName(l.cause), l.afterContinue ? " (after continue)" : "",
                    l.score);
    }
}

// Chain health seen while playing: frames with no food under the character and the chain's right end.
struct ChainWatch {
    long emptyFrames = 0;
    // Stays -1 when food was under the character in every playing frame, and is printed that way.
    double firstEmptyAt = -1;
    // Starts far to the right so that the first playing frame replaces it.
    float lowestEnd = 1e9f;
    void See(GameRig& rig, const FieldView& v) {
        if (!v.playing) return;
        // Floor() starts from bandBottom and only rises, so equality means that no capsule lifts
        // it at the character's x.
        if (v.Floor(0) <= v.bandBottom) {
            ++emptyFrames;
            if (firstEmptyAt < 0) firstEmptyAt = rig.now();
        }
        // The smallest x of the chain's end, meaning how close the end came to running out on the
        // right, not a height.
        lowestEnd = std::min(lowestEnd, rig.reader().ChainEndX());
    }
    void Print() const {
        std::printf(
            "chain: %ld playing frames with no food under the character (first at %.1f s); "
            "lowest right end x %.2f\n",
            emptyFrames, firstEmptyAt, static_cast<double>(lowestEnd));
    }
};

// "ahead" is the highest floor over the next half second at the current rate: a scroll of 3 looks
// at shifts up to 1.5 in ten steps.
void Trace(GameRig& rig, const FieldView& v) {
    std::printf("t %.2f playing %d y %.2f vy %.2f floor %.2f ahead %.2f scroll %.2f items %zu end %.2f taps %d\n",
                rig.now(), v.playing, static_cast<double>(v.y), static_cast<double>(v.vy),
                static_cast<double>(v.Floor(0)), static_cast<double>(v.FloorAhead(v.scroll * 0.5f, 10)),
                static_cast<double>(v.scroll), v.chain.size(), static_cast<double>(rig.reader().ChainEndX()), rig.taps());
}

// Runs one session for a fixed number of frames with the Keeper tapping, storing time and
// allocations per frame and working out the summary only afterwards. Returns 2 if the rig does not
// start, otherwise 0.
int Steady(const Args& a) {
    RigDef def;
    def.seed = a.seed;
    def.draw = a.draw;
    def.probeUrl = a.probeUrl;
    const auto bootStart = Clock::now();
    GameRig rig(def);
    if (!rig.started()) {
        std::fprintf(stderr, "game_bench: %s\n", rig.started().ErrorText().c_str());
        return 2;
    }
    const double bootMs = std::chrono::duration<double, std::milli>(Clock::now() - bootStart).count();
    Keeper keeper(a.keeper);
    ChainWatch chain;
    const auto count = static_cast<std::size_t>(a.frames);
    // Sized before the loop, so storing a frame's figures allocates nothing.
    std::vector<double> frameMs(count);
    std::vector<std::uint64_t> allocs(count);
    const float dt = 1.0f / 60;

    const auto runStart = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 30) rig.PressStart();  // half a second on the home screen first
        const FieldView& v = rig.View();
        chain.See(rig, v);
        // The decision uses the field as it stands before the frame, and the tap is handed over
        // before Frame() so that this frame can act on it.
        if (keeper.WantsTap(v, dt)) rig.Tap();
        if (a.trace > 0 && i % static_cast<std::size_t>(a.trace) == 0) Trace(rig, v);
        // A copy, because the slow-frame line needs the raster and upload counts from before the
        // frame to subtract; quads is printed as it stands afterwards.
        const RenderStats drawnBefore = rig.renderer() != nullptr ? rig.renderer()->stats() : RenderStats{};
        const AllocationCount before = Allocations();
        // Only rig.Frame() lies between the two pairs of readings. The cost of reading the field,
        // deciding, tapping and tracing stays out of both figures.
        const auto t0 = Clock::now();
        rig.Frame();
        frameMs[i] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        allocs[i] = Allocations().calls - before.calls;
        // Needs a renderer for its counts, so a session without one prints no slow frames whatever
        // the limit.
        if (a.slowMs > 0 && frameMs[i] > a.slowMs && rig.renderer() != nullptr) {
            const RenderStats& drawn = rig.renderer()->stats();
            std::printf(
                "slow frame %zu at %.2f s: %.1f ms, %llu allocations, quads %d, sprite rasters +%lld, "
                "text uploads +%lld\n",
                i, rig.now(), frameMs[i], static_cast<unsigned long long>(allocs[i]), drawn.quads,
                static_cast<long long>(drawn.spriteRasters - drawnBefore.spriteRasters),
                static_cast<long long>(drawn.generatedUploads - drawnBefore.generatedUploads));
        }
    }
    // Covers the whole loop, including the Keeper and any printing, while the sum below holds the
    // frames alone. That is why two rates are reported.
    const double runS = std::chrono::duration<double>(Clock::now() - runStart).count();

    double frameSum = 0;
    for (double ms : frameMs) frameSum += ms;
    std::uint64_t steadyAllocs = 0, worst = 0;
    std::size_t worstAt = 0, framesWithAllocs = 0;
    // Skips the frames before steadyFrom, where start-up and the home screen would swell the
    // count. If steadyFrom is not below count, the loop does not run and the sums stay 0.
    for (std::size_t i = static_cast<std::size_t>(a.steadyFrom); i < count; ++i) {
        steadyAllocs += allocs[i];
        framesWithAllocs += allocs[i] > 0;
        // Strictly greater, so among equally bad frames the earliest is reported.
        if (allocs[i] > worst) {
            worst = allocs[i];
            worstAt = i;
        }
    }
    // 18000 frames from 300 on leave 17700. The min keeps the unsigned subtraction from wrapping
    // when steadyFrom is past the end; the result is then 0, and the max(1.0, ...) in the average
    // avoids dividing by it.
    const double steadyFrames = static_cast<double>(count - std::min(count, static_cast<std::size_t>(a.steadyFrom)));

    std::printf("steady run: %ld frames at dt 1/60, %s, seed %llu\n", a.frames,
                a.draw ? "drawing at 1080x1920" : "no drawing", static_cast<unsigned long long>(a.seed));
    std::printf("boot (Session + SampleScene): %.0f ms\n", bootMs);
    std::printf("wall %.2f s: %.0f frames/s overall, %.0f frames/s in frames alone\n", runS,
                static_cast<double>(a.frames) / runS, static_cast<double>(a.frames) / (frameSum / 1000));
    // Frame times are taken over the whole run, home screen included, unlike the allocation
    // figures.
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("frame ms: median %.3f, p99 %.3f, max %.3f\n", Quantile(sorted, 0.5), Quantile(sorted, 0.99),
                sorted.back());
    std::printf("allocations per frame after frame %ld: average %.2f, worst %llu (frame %zu), frames with any %zu\n",
                a.steadyFrom, static_cast<double>(steadyAllocs) / std::max(1.0, steadyFrames),
                static_cast<unsigned long long>(worst), worstAt, framesWithAllocs);
    std::printf("peak memory (ru_maxrss): %.1f MB\n", PeakRssMb());
    std::printf("taps %d, runs ended %d, lives %zu\n", rig.taps(), rig.runsEnded(), rig.lives().size());
    chain.Print();
    PrintLives(rig.lives());
    return 0;
}

// Plays one life per seed, each in a new rig, with seeds counting up from a.seed so that any
// single life can be repeated with --seed and --runs 1. A rig that does not start ends the batch
// with 2, before any summary.
int KeeperRuns(const Args& a) {
    std::vector<Life> all;
    ChainWatch chain;
    Keeper keeper(a.keeper);
    for (int r = 0; r < a.runs; ++r) {
        RigDef def;
        def.seed = a.seed + static_cast<std::uint64_t>(r);
        def.draw = false;
        // Without continues a run ends at its first death, which is the one life measured here.
        def.continues = false;
        def.probeUrl = a.probeUrl;
        GameRig rig(def);
        if (!rig.started()) return 2;
        // The extra 30 frames make up for the home screen, so 300 s become 18030 frames and the
        // time limit counts from the start press.
        const long frames = static_cast<long>(a.seconds * 60) + 30;
        for (long i = 0; i < frames && rig.lives().empty(); ++i) {
            if (i == 30) rig.PressStart();
            const FieldView& v = rig.View();
            chain.See(rig, v);
            if (keeper.WantsTap(v, 1.0f / 60)) rig.Tap();
            rig.Frame();
        }
        // A seed that outlives the limit is only printed here. It does not enter the list, so the
        // spread below describes lives that ended.
        if (rig.lives().empty()) {
            std::printf("seed %llu: alive after %.0f s\n", static_cast<unsigned long long>(def.seed), a.seconds);
        } else {
            all.push_back(rig.lives().front());
        }
    }
    std::printf("keeper: %d seeds from %llu, at most %.0f s each\n", a.runs, static_cast<unsigned long long>(a.seed),
                a.seconds);
    chain.Print();
    PrintLives(all);
    return 0;
}

// Gives each seed a new game and a new Novice, plays until the first life ends or the time is up,
// then sums up lengths, chain speeds and causes of the end.
int NoviceRuns(const Args& a) {
    std::vector<double> seconds, speeds;
    int survived = 0, food = 0, top = 0, bottom = 0, beforePeak = 0;
    for (int r = 0; r < a.runs; ++r) {
        RigDef def;
        def.seed = a.seed + static_cast<std::uint64_t>(r);
        def.draw = false;
        def.continues = false;
        def.probeUrl = a.probeUrl;
        GameRig rig(def);
        if (!rig.started()) return 2;
        // The player's seed follows from the game's, so a run can be repeated, but differs from
        // it: game seed 1 gives 7932 and seed 2 gives 15851.
        Novice novice(def.seed * 7919 + 13, a.novice);
        // Set for each rig, since each one brings its own body, and before the first frame so that
        // the whole run uses the value.
        if (a.gravityScale > 0) rig.reader().body().SetGravityScale(a.gravityScale);
        if (a.drag >= 0) rig.reader().body().SetDrag(a.drag);
        // One second of home screen is added to the limit, matching the press at frame 60 below.
        const long frames = static_cast<long>(a.seconds * 60) + 60;
        bool peaked = false;  // the first tap's jump has reached its top
        for (long i = 0; i < frames && rig.lives().empty(); ++i) {
            if (i == 60) {
                rig.PressStart();
                // Passes the moment of the press, in the same clock that Step() is given.
                novice.Begin(rig.now());
            }
            const FieldView& view = rig.View();
            // Tested before this frame's Step(), so falling before the first tap does not count as
            // a peak. Once set it stays set, and later jumps do not matter.
            if (rig.taps() > 0 && view.vy <= 0) peaked = true;
            if (novice.Step(view, rig.now())) rig.Tap();
            if (a.trace > 0 && i % a.trace == 0) Trace(rig, rig.View());
            rig.Frame();
        }
        if (rig.lives().empty()) {
            ++survived;
            // A survivor enters the spread with the time limit as its length, so the upper
            // quartiles can sit at the cap. It adds no chain speed, so the two spreads may have a
            // different n.
            seconds.push_back(a.seconds);
            std::printf("player %d: still flying after %.0f s\n", r, a.seconds);
            continue;
        }
        // The loop above stops once a life is recorded, so the first entry is the run just played.
        const Life& l = rig.lives().front();
        seconds.push_back(l.seconds);
        speeds.push_back(static_cast<double>(l.speed));
        food += l.cause == EndCause::Food;
        top += l.cause == EndCause::Top;
        bottom += l.cause == EndCause::Bottom;
        // Counts players who hit food while still rising from their first tap, or before tapping
        // at all.
        beforePeak += l.cause == EndCause::Food && !peaked;
        std::printf("player %d (comfort %.2f): %.1f s, %s, score %d, taps %d\n", r,
                    static_cast<double>(novice.comfort()), l.seconds, EndCauseName(l.cause), l.score, rig.taps());
    }
    // The string made by to_string lives until the end of this statement, so its c_str() is still
    // valid while printf reads it.
    std::printf("new players: %d first runs (seeds from %llu), capped at %.0f s, anticipation %.2f, gravity scale %s\n",
                a.runs, static_cast<unsigned long long>(a.seed), a.seconds, static_cast<double>(a.novice.anticipation),
                a.gravityScale > 0 ? std::to_string(a.gravityScale).c_str() : "as in the scene");
    PrintSpread("first run seconds", seconds);
    PrintSpread("chain speed at the end", speeds);
    std::printf("ends: food %d, top %d, bottom %d, still flying %d; by food before the first jump peaked %d\n", food,
                top, bottom, survived, beforePeak);
    return 0;
}

}  // namespace
}  // namespace qb::bench

// Returns 2 for a rejected command line; otherwise the chosen mode's result becomes the exit code.
// Parse has already refused other modes, so the last line can only mean novice.
int main(int argc, char** argv) {
    const qb::bench::Args args = qb::bench::Parse(argc, argv);
    if (!args.error.empty()) {
        std::fprintf(stderr,
                     "game_bench: %s\nusage: game_bench steady|keeper|novice [options]; see bench/game/README.md\n",
                     args.error.c_str());
        return 2;
    }
    // Done before a mode builds its first rig, so that messages from starting the game are
    // silenced too.
    qb::SetLogToStderr(false);  // the game's log lines would bury the figures
    if (args.mode == "steady") return qb::bench::Steady(args);
    if (args.mode == "keeper") return qb::bench::KeeperRuns(args);
    return qb::bench::NoviceRuns(args);
}

// Figures for the rewards, run headless on the real scenes.
//
//   rewards_bench spin [--spins N] [--idle F]
//       At 1080x1920 with drawing: N rounds of the open wheel at rest (F frames), a real spin and the
//       "you win" show after it; frame times of each as the median and the longest frame.
//   rewards_bench bot [--seeds N] [--seconds T] [--player 0|1]
//       The bot of prize 4 switched on at the start of a run, on N seeds without drawing: how long
//       each run stays alive, whether it lasts the bot's whole minute and, when it does, how long the
//       run goes on after it. A run that meets food within a tenth of a second of the minute's end had
//       the character inside food when its colliders turned solid again. With --player 1 a stand-in
//       player takes over when the minute ends (after a human's reaction time); with 0 nobody taps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "gameplay/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/store/PreferenceStore.h"
#include "rewards/DateText.h"
#include "rewards/Fortuna.h"

namespace qb::bench {
namespace {

using Steady = std::chrono::steady_clock;

HeadlessGameDef Def(std::uint64_t seed, int width, int height) {
    HeadlessGameDef def;
    def.width = width;
    def.height = height;
    def.seed = seed;
    def.probeUrl = "http://127.0.0.1:9/";  // nothing answers: no download during the figures
    def.clock = "2026-05-07T09:00:00";
    return def;
}

struct Game : HeadlessGame {
    Game(std::uint64_t seed, int width, int height) : HeadlessGame(Def(seed, width, height)) {}
    PreferenceStore& prefs() { return *engine().Service<PreferenceStore>(); }
    GameObject* Find(std::string_view path) { return engine().scene().FindPath(path); }
    // One frame; its wall-clock time in milliseconds.
    double Frame() {
        const auto start = Steady::now();
        HeadlessGame::Frame();
        return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    }
};

struct Stats {
    double median = 0, longest = 0;
    std::size_t frames = 0;
};

Stats Summarise(std::vector<double> ms) {
    Stats s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.longest = ms.back();
    return s;
}

void Print(const char* what, const Stats& s) {
    std::printf("%-18s %6zu frames   median %7.3f ms   longest %7.3f ms\n", what, s.frames, s.median, s.longest);
}

int Spin(int spins, int idleFrames) {
    Game game(1, 1080, 1920);
    if (!game.started()) {
        std::fprintf(stderr, "rewards_bench: %s\n", game.started().ErrorText().c_str());
        return 1;
    }
    for (int i = 0; i < 120; ++i) game.Frame();
    GameObject* screen = game.Find("Wheel/FortunaScreen");
    Fortuna* wheel = screen != nullptr ? screen->GetComponent<Fortuna>() : nullptr;
    if (wheel == nullptr) {
        std::fprintf(stderr, "rewards_bench: the scene has no wheel\n");
        return 1;
    }
    wheel->FortunaAction();
    for (int i = 0; i < 60; ++i) game.Frame();
    // Rounds of the wheel at rest and then spinning, so that a change in the machine's load falls on
    // both; after the first round the wheel rests at whatever angle the last spin left it.
    std::vector<double> idle, spin, show;
    for (int n = 0; n < spins; ++n) {
        for (int i = 0; i < idleFrames; ++i) idle.push_back(game.Frame());
        game.prefs().SetString(keys::kOpenTime, "");  // every spin allowed
        wheel->isRightRot = n % 2 == 0;
        wheel->Rotate();
        while (!wheel->isRotatedFortunaAction) spin.push_back(game.Frame());
        for (int i = 0; i < 4 * 60; ++i) show.push_back(game.Frame());  // the 3.5 s show and a little more
    }
    std::printf("wheel at 1080x1920, drawn headless, %d spins\n", spins);
    Print("idle wheel", Summarise(idle));
    Print("spin", Summarise(spin));
    Print("you-win show", Summarise(show));
    const Stats a = Summarise(idle), b = Summarise(spin);
    std::printf("spin over idle: median %+.3f ms\n", b.median - a.median);
    return 0;
}

struct AfterMinute {
    int flown = 0, inFood = 0, alive1 = 0, alive5 = 0;
    std::vector<double> lives, after;
};

// A stand-in for the player taking over from the bot: after a human's reaction time it taps whenever
// food lies close below or just ahead of the character and it has not tapped in the last moment, and
// whenever the character sinks near the bottom. Its tap is a jump, as a tap after the minute is.
class StandIn {
public:
    static constexpr double kReaction = 0.25;  // seconds after the minute before the first look
    static constexpr double kBetween = 0.3;    // seconds between taps at the quickest

    void Step(GameManager& manager, double now) {
        if (now < kReaction || now - lastTap_ < kBetween || manager.player == nullptr) return;
        const Vec3 at = manager.player->transform().position();
        if (at.y < -3.5f || FoodBelow(manager, {at.x, at.y})) {
            if (auto* player = manager.player->GetComponent<Player>()) player->AIJump();
            lastTap_ = now;
        }
    }

private:
    // World units: the character's reach is about 0.4; food within the next 0.6 below it calls for a tap.
    static bool FoodBelow(GameManager& manager, Vec2 at) {
        if (manager.generatorInstance == nullptr) return false;
        for (GameObject* item : manager.generatorInstance->sausages) {
            if (item == nullptr || !item->activeInHierarchy()) continue;
            auto* capsule = item->GetComponent<CapsuleCollider2D>();
            if (capsule == nullptr || !capsule->IsSimulated()) continue;
            for (float dx : {-0.3f, 0.f, 0.4f, 0.8f})
                for (float dy = 0.4f; dy <= 1.0f; dy += 0.1f)
                    if (capsule->OverlapPoint({at.x + dx, at.y - dy})) return true;
        }
        return false;
    }

    double lastTap_ = -1;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Bot(int seeds, double seconds, bool standIn) {
    std::printf("seed  alive (s)  bot left (s)  after the minute (s)  ended by\n");
    constexpr double kInFood = 0.1;  // seconds: food this soon after the minute was already touching
    AfterMinute figures;
    for (int seed = 1; seed <= seeds; ++seed) {
        Game game(static_cast<std::uint64_t>(seed), 1080, 1920);
        if (!game.started()) {
            std::fprintf(stderr, "rewards_bench: %s\n", game.started().ErrorText().c_str());
            return 1;
        }
        Engine& engine = game.engine();
        if (auto* renderer = engine.Service<Renderer>()) engine.RemoveSystem(*renderer);
        // Prize 4 as a win leaves it, then a fresh start of the scene reads it.
        game.prefs().SetInt(keys::kWinIndex, keys::kPrizeBot);
        game.prefs().SetString(keys::kWinTime, FormatDateText(engine.clock().NowSeconds() + 3600));
        if (const Status loaded = game.session().scenes().LoadScene("SampleScene"); !loaded) {
            std::fprintf(stderr, "rewards_bench: %s\n", loaded.ErrorText().c_str());
            return 1;
        }
        for (int i = 0; i < 30; ++i) game.Frame();
        GameManager* manager = game.Find("GameManager")->GetComponent<GameManager>();
        manager->PressStart();
        game.Frame();
        manager->BotPress();
        const double start = engine.time().time;
        double minuteEnd = -1;  // run time at which the budget ran out with the run still going
        StandIn player;
        while (manager->gameStatus == GameManager::kPlaying && engine.time().time - start < seconds) {
            if (standIn && minuteEnd >= 0) player.Step(*manager, engine.time().time - start - minuteEnd);
            game.Frame();
            if (minuteEnd < 0 && manager->botTime == 0 && manager->gameStatus == GameManager::kPlaying)
                minuteEnd = engine.time().time - start;
        }
        const double lasted = engine.time().time - start;
        const bool ended = manager->gameStatus != GameManager::kPlaying;
        const char* cause = "still flying";
        bool food = false;
        if (ended && manager->player != nullptr) {
            const float y = manager->player->transform().position().y;
            cause = y > 4.5f ? "top" : (y < -4.5f ? "bottom" : "food");
            food = y <= 4.5f && y >= -4.5f;
        }
        figures.lives.push_back(lasted);
        if (minuteEnd >= 0) {
            const double after = lasted - minuteEnd;
            ++figures.flown;
            figures.after.push_back(after);
            if (ended && food && after <= kInFood) ++figures.inFood;
            if (!ended || after >= 1) ++figures.alive1;
            if (!ended || after >= 5) ++figures.alive5;
            std::printf("%4d  %9.2f  %12.2f  %20.2f  %s\n", seed, lasted, static_cast<double>(manager->botTime), after,
                        cause);
        } else {
            std::printf("%4d  %9.2f  %12.2f  %20s  %s\n", seed, lasted, static_cast<double>(manager->botTime), "-",
                        cause);
        }
    }
    std::sort(figures.lives.begin(), figures.lives.end());
    std::printf("the bot's whole minute flown on %d of %d seeds; median life %.2f s, shortest %.2f s\n", figures.flown,
                seeds, Median(figures.lives), figures.lives.front());
    std::printf(
        "at the minute's end: inside food on %d of %d; alive 1 s after on %d, 5 s after on %d; "
        "median life after the minute %.2f s (%s)\n",
        figures.inFood, figures.flown, figures.alive1, figures.alive5, Median(figures.after),
        standIn ? "a stand-in player taps" : "nobody tapping");
    return 0;
}

}  // namespace
}  // namespace qb::bench

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    int spins = 8, idle = 300, seeds = 20;
    double seconds = 70;
    int standIn = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--spins") spins = std::atoi(argv[i + 1]);
        else if (arg == "--idle") idle = std::atoi(argv[i + 1]);
        else if (arg == "--seeds") seeds = std::atoi(argv[i + 1]);
        else if (arg == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (arg == "--player") standIn = std::atoi(argv[i + 1]);
    }
    qb::SetLogToStderr(false);
    if (mode == "spin") return qb::bench::Spin(std::max(spins, 1), std::max(idle, 1));
    if (mode == "bot") return qb::bench::Bot(std::max(seeds, 1), seconds, standIn != 0);
    std::fprintf(stderr,
                 "usage: rewards_bench spin [--spins N] [--idle F] | bot [--seeds N] [--seconds T] [--player 0|1]\n");
    return 2;
}

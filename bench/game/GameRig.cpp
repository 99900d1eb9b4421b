/*
 * Drives one headless game frame by frame and records the lives that end in a game over. Frame
 * advances the game and then calls Track, which compares the play status with that of the frame
 * before to spot starts and ends, and answers a game over some frames later through the pending
 * state. Taps go through the engine's input queue instead. The field reader exists only once the
 * game has started, so started() must be checked before Frame, PressStart or playing.
 */
#include "bench/game/GameRig.h"

#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/Score.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"

namespace qb::bench {
namespace {

// Frames between a game over and the player's answer, and between Refresh and the next start.
constexpr std::int64_t kAnswerFrames = 30;

}  // namespace

const char* EndCauseName(EndCause cause) {
    switch (cause) {
        case EndCause::Food: return "food";
        case EndCause::Top: return "top";
        case EndCause::Bottom: return "bottom";
    }
    return "";
}

GameRig::GameRig(const RigDef& def) : def_(def) {
    HeadlessGameDef game;
    game.width = def.width;
    game.height = def.height;
    game.seed = def.seed;
    game.dt = def.dt;
    game.probeUrl = def.probeUrl;
    game_ = std::make_unique<HeadlessGame>(game);
    started_ = game_->started();
    if (!started_) return;
    Engine& engine = game_->engine();
    if (!def.draw) {
        if (auto* renderer = engine.Service<Renderer>()) engine.RemoveSystem(*renderer);
    }
    reader_ = std::make_unique<FieldReader>(engine.scene());
    if (!reader_->ok()) started_ = Error{"the game scene lacks GameManager, Generator or the character"};
    lives_.reserve(4096);
}

GameRig::~GameRig() = default;

bool GameRig::Tap() {
    Input& input = game_->engine().input();
    // One press and release at a time: while input is still queued nothing is added and taps_
    // stays as it was.
    if (input.HasQueued()) return false;
    // Centre-right of the screen, a little above the middle: no button there while playing.
    const Vec2 at{static_cast<float>(def_.width) * 0.5f, static_cast<float>(def_.height) * 0.625f};
    input.Queue({PointerEventKind::Down, at});
    input.Queue({PointerEventKind::Up, at});
    ++taps_;
    return true;
}

void GameRig::PressStart() { reader_->manager().PressStart(); }

Renderer* GameRig::renderer() const { return game_->engine().Service<Renderer>(); }

double GameRig::now() const { return game_->engine().time().time; }

bool GameRig::playing() const { return reader_->manager().gameStatus == GameManager::kPlaying; }

void GameRig::Frame() {
    game_->Frame();
    ++frame_;
    Track();
}

void GameRig::Track() {
    GameManager& manager = reader_->manager();
    const bool isPlaying = manager.gameStatus == GameManager::kPlaying;
    if (isPlaying && !wasPlaying_) lifeStart_ = now();
    // Only a change from playing to kEnded closes a life; leaving play for another status records
    // nothing.
    if (!isPlaying && wasPlaying_ && manager.gameStatus == GameManager::kEnded) {
        const FieldView& v = reader_->Read();
        Life life;
        life.startedAt = lifeStart_;
        life.seconds = now() - lifeStart_;
        life.speed = reader_->generator().speed;
        // Food is what remains: with y between bandBottom and bandTop, or exactly on either,
        // neither edge is the cause.
        life.cause = v.y > v.bandTop ? EndCause::Top : v.y < v.bandBottom ? EndCause::Bottom : EndCause::Food;
        life.afterContinue = resumed_;
        if (manager.score != nullptr) {
            if (auto* score = manager.score->GetComponent<Score>()) life.score = score->currentScore;
        }
        lives_.push_back(life);
        if (def_.continues) {
            // One continue per run: the first end offers it, the second shows the result.
            pending_ = manager.gameOverCount == 1 ? Pending::Continue : Pending::Refresh;
            // An end seen at frame 100 is answered at frame 130.
            pendingFrame_ = frame_ + kAnswerFrames;
        }
        if (manager.gameOverCount != 1) ++runsEnded_;
    }
    // Stored before the early return below; otherwise a start would be seen again on the next
    // frame and lifeStart_ would keep moving.
    wasPlaying_ = isPlaying;

    if (pending_ == Pending::None || frame_ < pendingFrame_) return;
    switch (pending_) {
        case Pending::Continue:
            // Marks the life that follows as afterContinue, until Start clears it for a new run.
            resumed_ = true;
            manager.PressGameOverAds(0);
            pending_ = Pending::None;
            break;
        // A new run takes two steps: refreshed at frame 130, it starts at frame 160.
        case Pending::Refresh:
            manager.Refresh();
            pending_ = Pending::Start;
            pendingFrame_ = frame_ + kAnswerFrames;
            break;
        case Pending::Start:
            resumed_ = false;
            manager.PressStart();
            pending_ = Pending::None;
            break;
        case Pending::None: break;
    }
}

}  // namespace qb::bench

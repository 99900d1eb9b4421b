#pragma once
// One headless game on the real scenes, driven from outside like a player would: taps go into the
// engine's input queue, and the game-over flow is answered through GameManager's operations (the
// continue once, then Refresh and PressStart for a new run). It records every life of the
// character: from the moment it plays until the run ends, how long, how fast the chain was and
// what ended it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "bench/game/FieldView.h"
#include "bench/support/HeadlessGame.h"

namespace qb {
class Renderer;
}  // namespace qb

namespace qb::bench {

struct RigDef {
    std::uint64_t seed = 1;
    int width = 1080, height = 1920;  // screen pixels
    double dt = 1.0 / 60;             // seconds per frame
    bool draw = true;                 // false: the Renderer leaves the engine
    bool continues = true;            // answer game overs (continue once, then a new run)
    std::string probeUrl;             // empty: the game's own settings
};

enum class EndCause { Food, Top, Bottom };
const char* EndCauseName(EndCause cause);

struct Life {
    double startedAt = 0;  // game seconds
    double seconds = 0;
    float speed = 0;  // the generator's speed when it ended
    EndCause cause = EndCause::Food;
    bool afterContinue = false;
    std::int32_t score = 0;
};

class GameRig {
public:
    explicit GameRig(const RigDef& def);
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;
    ~GameRig();

    // Fails saying why the game does not run.
    const Status& started() const { return started_; }

    // The field as of the last frame.
    const FieldView& View() { return reader_->Read(); }
    FieldReader& reader() { return *reader_; }
    // Queues a press and a release at a spot where no button lies during a run; false while an
    // earlier tap is still queued.
    bool Tap();
    void PressStart();
    // One frame, then the bookkeeping of the game-over flow.
    void Frame();

    double now() const;
    std::int64_t frame() const { return frame_; }
    bool playing() const;
    const std::vector<Life>& lives() const { return lives_; }
    int runsEnded() const { return runsEnded_; }
    int taps() const { return taps_; }
    // The game's renderer (still there when it no longer draws).
    Renderer* renderer() const;

private:
    enum class Pending { None, Continue, Refresh, Start };
    void Track();

    std::unique_ptr<HeadlessGame> game_;
    std::unique_ptr<FieldReader> reader_;
    Status started_;
    RigDef def_;
    std::int64_t frame_ = 0;
    bool wasPlaying_ = false;
    bool resumed_ = false;
    double lifeStart_ = 0;
    Pending pending_ = Pending::None;
    std::int64_t pendingFrame_ = 0;
    std::vector<Life> lives_;
    int runsEnded_ = 0;
    int taps_ = 0;
};

}  // namespace qb::bench

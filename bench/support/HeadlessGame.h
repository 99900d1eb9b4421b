#pragma once
// One headless game on the real scenes for a benchmark, in a temporary folder of its own that goes
// with it: the benchmarks' one way to start the game. It starts the game as the scenario tests do
// (tests/support/HeadlessStart.h); QB_SOURCE_DIR names the checkout, whose assets the game reads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Session.h"
#include "tests/support/HeadlessStart.h"
#include "tests/support/TempFolder.h"

namespace qb::bench {

struct HeadlessGameDef {
    int width = 1080, height = 1920;  // screen pixels
    std::uint64_t seed = 1;
    double dt = 1.0 / 60;         // seconds per frame
    std::string clock;            // YYYY-MM-DDTHH:MM:SS; empty: the real clock
    std::string probeUrl;         // empty: the game's own settings
    std::string streamingAssets;  // the text assets' folder or URL; empty: the game's own
    // Frames as a window takes them (drawn with what is ready, not shown while a picture they need is
    // being made) rather than each waiting for its pictures: the frames a player sees.
    bool windowFrames = false;
    // Runs on the data folder before the game starts (to place a save file, say).
    std::function<void(const std::string& dataFolder)> prepare;
};

class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessGameDef& def) {
        if (folder_.path.empty()) {
            started_ = Error{"cannot make a temporary folder"};
            return;
        }
        test::HeadlessStart start = test::HeadlessStartIn(folder_.path);
        start.options.screenWidth = def.width;
        start.options.screenHeight = def.height;
        start.options.seed = def.seed;
        start.options.dt = def.dt;
        start.options.clock = def.clock;
        start.options.probeUrl = def.probeUrl;
        start.options.windowFrames = def.windowFrames;
        if (!def.streamingAssets.empty()) start.folders.streamingAssets = def.streamingAssets;
        std::filesystem::create_directories(start.folders.data);
        if (def.prepare) def.prepare(start.folders.data);
        Result<std::unique_ptr<Session>> started = test::StartHeadless(start);
        if (started) session_ = std::move(started).Value();
        else started_ = started.GetError();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() { session_.reset(); }  // the game lets go of its files before the folder goes

    // Fails saying why the game does not run.
    const Status& started() const { return started_; }
    Session& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    void Frame() { session_->RunFrame(); }
    const std::string& folder() const { return folder_.path; }

private:
    test::TempFolder folder_;
    std::unique_ptr<Session> session_;
    Status started_;
};

}  // namespace qb::bench

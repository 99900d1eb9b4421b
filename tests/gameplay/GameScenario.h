#pragma once
// Scenario tests run the real game headless in-process: the real scenes, every module wired as the
// program wires them, driven through the automation console and inspected through the C++ API.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Session.h"
#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "gameplay/Score.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/PreferenceStore.h"
#include "rewards/DateText.h"
#include "rewards/FortunaArrow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

namespace qb::test {

class GameScenario : public ::testing::Test {
protected:
    // Starts the game on `scene` with a fresh store; `prepare` may adjust the options and folders.
    void Boot(const std::string& scene = "SampleScene", const std::function<void(Options&, Folders&)>& prepare = {}) {
        Options options;
        options.headless = true;
        options.screenWidth = 270;  // small frames keep the drawing cheap; the layout scales
        options.screenHeight = 480;
        options.scene = scene;
        options.seed = 7;
        options.probeUrl = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/";
        Folders folders;
        folders.data = temp.File("data");
        folders.cache = temp.File("cache");
        folders.assets = std::string(QB_SOURCE_DIR) + "/assets";
        folders.streamingAssets = folders.assets + "/StreamingAssets";
        std::filesystem::create_directories(folders.data);
        if (prepare) prepare(options, folders);
        session = std::make_unique<Session>(options, folders);
        const std::string error = session->Start();
        ASSERT_EQ(error, "");
        console = std::make_unique<Console>(
            session->engine(), [this] { session->RunFrame(); }, out);
        session->AddConsoleCommands(*console);
    }

    // Runs console lines; a script error or a failed expect fails the test with the line.
    void Run(const std::string& script) {
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t before = out.str().size();
            const std::string error = console->RunLine(line);
            ASSERT_EQ(error, "") << line;
            const std::string said = out.str().substr(before);
            ASSERT_EQ(said.find("FAIL"), std::string::npos) << said;
        }
    }
    void Frames(int n) { console->RunFrames(n); }
    void Seconds(double s) { Run("seconds " + std::to_string(s)); }

    Engine& engine() { return session->engine(); }
    PreferenceStore& prefs() { return *engine().Service<PreferenceStore>(); }
    GameObject& Object(const std::string& path) {
        GameObject* o = console->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    GameManager& manager() { return *Object("GameManager").GetComponent<GameManager>(); }
    Generator& generator() { return *Object("GameManager").GetComponent<Generator>(); }
    Player& player() { return *Object("Field/StandartSkins/Player0").GetComponent<Player>(); }
    Rigidbody2D& body() { return *Object("Field/StandartSkins/Player0").GetComponent<Rigidbody2D>(); }
    Score& score() { return *Object("Field/Score").GetComponent<Score>(); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    void ReloadScene() { ASSERT_EQ(session->scenes().LoadScene("SampleScene"), ""); }

    // Holds prize `winIndex` for the next hour of the game's clock, as a win leaves it; the clock is
    // fixed first when it still follows the real one.
    void HoldPrize(int winIndex) {
        Clock& clock = engine().clock();
        if (!clock.fixed()) clock.SetFixed(*Clock::Parse("2026-05-07T09:00:00"));
        prefs().SetInt("winIndex", winIndex);
        prefs().SetString("winTime", FormatDateText(clock.NowSeconds() + 3600));
        Object("Wheel/FortunaScreen/Arrow").GetComponent<FortunaArrow>()->LoadPrize();
    }

    // Starts a run and keeps the character clear of everything: its body leaves the simulation, so
    // only the chain, the score line and the clock move. It counts as released (dynamic): a character
    // still hanging where it started scores nothing.
    void StartUntouchableRun() {
        manager().PressStart();
        Frames(1);
        body().SetSimulated(false);
        body().SetBodyType(RigidbodyType2D::Dynamic);
    }

    // Flies the character out over the top of the band: the run ends without a contact.
    void FlyOutOfTheTop() {
        for (int i = 0; i < 400 && manager().gameStatus == GameManager::kPlaying; ++i) {
            if (i % 6 == 0) Run("tap 135 300");
            Frames(1);
        }
        ASSERT_EQ(manager().gameStatus, GameManager::kEnded);
    }

    TempFolder temp;
    std::ostringstream out;
    std::unique_ptr<Session> session;
    std::unique_ptr<Console> console;
};

}  // namespace qb::test

#pragma once
// Scenario tests run the real game headless in-process: the real scenes, every module wired as the
// program wires them, driven through the automation console and inspected through the C++ API. A game that
// does not start, a console line that fails and an object or component that is not where a test looks
// stop the test with a message naming it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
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
#include "tests/support/HeadlessStart.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/Wait.h"

namespace qb::test {

class GameScenario : public ::testing::Test {
protected:
    // Starts the game on `scene` with a fresh store; `prepare` may adjust the options and folders. A game
    // that does not start stops the test with the reason.
    void Boot(const std::string& scene = "SampleScene", const std::function<void(Options&, Folders&)>& prepare = {}) {
        HeadlessStart start = HeadlessStartIn(temp.path);
        start.options.screenWidth = 270;  // small frames keep the drawing cheap; the layout scales
        start.options.screenHeight = 480;
        start.options.scene = scene;
        start.options.seed = 7;
        start.options.probeUrl = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/";
        if (prepare) prepare(start.options, start.folders);
        Result<std::unique_ptr<Session>> started = StartHeadless(start);
        if (!started) Stop("the game did not start on " + scene + ": " + started.ErrorText());
        session = std::move(started).Value();
        console = std::make_unique<Console>(
            session->engine(), [this] { session->RunFrame(); }, out);
        session->AddConsoleCommands(*console);
    }

    // Runs console lines; a script error or a failed expect stops the test with the line.
    void Run(const std::string& script) {
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line)) {
            const std::size_t before = out.str().size();
            if (const Status ran = console->RunLine(line); !ran) Stop(line + ": " + ran.ErrorText());
            const std::string said = out.str().substr(before);
            if (said.find("FAIL") != std::string::npos) Stop(line + ": " + said);
        }
    }
    void Frames(int n) { console->RunFrames(n); }
    void Seconds(double s) { Run("seconds " + std::to_string(s)); }
    // Frames until `done()` holds, for what a worker finishes (a PNG, a download, a scene parse); a wait
    // past `deadline` of wall-clock time stops the test.
    template <class Done>
    void FramesUntil(Done&& done, const std::string& what, std::chrono::milliseconds deadline = kWaitDeadline) {
        if (!StepsUntil([this] { Frames(1); }, done, deadline)) Stop("still waiting after the deadline: " + what);
    }

    Engine& engine() { return session->engine(); }
    PreferenceStore& prefs() { return *engine().Service<PreferenceStore>(); }
    // The object at `path`; none there stops the test with the path.
    GameObject& Object(const std::string& path) {
        GameObject* o = console->FindObject(path);
        if (o == nullptr) Stop("no object at " + path);
        return *o;
    }
    // The object's component of type T; none there stops the test with the path.
    template <class T>
    T& ComponentAt(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (component == nullptr) Stop("the object at " + path + " has no such component");
        return *component;
    }
    GameManager& manager() { return ComponentAt<GameManager>("GameManager"); }
    Generator& generator() { return ComponentAt<Generator>("GameManager"); }
    Player& player() { return ComponentAt<Player>("Field/StandartSkins/Player0"); }
    Rigidbody2D& body() { return ComponentAt<Rigidbody2D>("Field/StandartSkins/Player0"); }
    Score& score() { return ComponentAt<Score>("Field/Score"); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    void ReloadScene() { ASSERT_EQ(session->scenes().LoadScene("SampleScene").ErrorText(), ""); }

    // Holds prize `winIndex` for the next hour of the game's clock, as a win leaves it; the clock is
    // fixed first when it still follows the real one.
    void HoldPrize(int winIndex) {
        Clock& clock = engine().clock();
        if (!clock.fixed()) clock.SetFixed(*Clock::Parse("2026-05-07T09:00:00"));
        prefs().SetInt("winIndex", winIndex);
        prefs().SetString("winTime", FormatDateText(clock.NowSeconds() + 3600));
        ComponentAt<FortunaArrow>("Wheel/FortunaScreen/Arrow").LoadPrize();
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

    // Fails the test with `why` and leaves it at once: the helpers return references, and a test that
    // went on past a missing object would only crash. Google Test reports the exception and moves on.
    [[noreturn]] static void Stop(const std::string& why) {
        ADD_FAILURE() << why;
        throw ScenarioStopped(why);
    }
    struct ScenarioStopped : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    TempFolder temp;
    std::ostringstream out;
    std::unique_ptr<Session> session;
    std::unique_ptr<Console> console;
};

}  // namespace qb::test

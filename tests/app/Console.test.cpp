/*
 * Runs text scripts through a Console on a real engine and checks the exit status, the printed
 * text and the state the engine is left in. The fixture loads a small scene and adds a Holder
 * object with a Recorder, whose fields and operations the scripts use, and a probe that logs the
 * pointer on each update. Run feeds one script in and keeps its output and errors apart. Status 0
 * means the script went through, 1 that an expect failed, and 2 that a line could not be carried
 * out.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "platform/core/Canvas.h"
#include "platform/core/SceneLoader.h"
#include "tests/support/Recorder.h"
#include "platform/core/Types.h"

namespace qb::test {
namespace {

// Reads the raw pointer as game code does, one line per frame.
class PointerProbe : public Component {
public:
    // One character per update, in frame order; it grows until a test clears it.
    std::string seen;

protected:
    void Update() override {
        const Input& in = engine().input();
        // The edges are asked before the held state, so a frame that has both an edge and a held
        // button is logged as the edge.
        seen += in.GetMouseButtonDown() ? "D" : in.GetMouseButtonUp() ? "U" : in.GetMouseButton() ? "h" : ".";
    }
};

class ConsoleTest : public ::testing::Test {
protected:
    // Component types are registered before the scene file that may name them is loaded. A failed
    // load is a fatal failure, after which gtest skips the test body, so the tests can use
    // `recorder` and `probe` without a null check.
    void SetUp() override {
        RegisterCoreTypes();
        RegisterRecorder();
        Registry::Get().Add<PointerProbe>("PointerProbe");
        SceneLoadResult r = LoadSceneFile(engine, std::string(QB_TEST_DATA) + "/fixture/scenes/Console.json");
        ASSERT_TRUE(r) << r.ErrorText();
        engine.SetScene(std::move(r).Value());
        GameObject& holder = engine.scene().CreateObject("Holder");
        recorder = &holder.AddComponent<Recorder>();
        recorder->label = "rec";
        probe = &holder.AddComponent<PointerProbe>();
    }
    // Both streams are emptied first, so a test sees only the last script's text. The engine is
    // not reset: counters, clock and frame count carry over from one Run to the next within a
    // test.
    int Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return console.Run(in, err);
    }
    Engine engine;
    std::ostringstream out, err;
    // Holds on to `engine` and `out`, so it is declared after them and destroyed before them. Each
    // frame a script asks for is one fixed step of 1/60 s.
    Console console{engine, [this] { engine.Frame(1.0f / 60); }, out};
    Recorder* recorder = nullptr;
    PointerProbe* probe = nullptr;
};

TEST_F(ConsoleTest, FramesSecondsAndPointerStepsReachTheGameOneEdgePerFrame) {
    EXPECT_EQ(Run("frames 3\nseconds 0.5\n"), 0);
    // 3 frames, then 0.5 s at 60 frames a second, which is 30 more.
    EXPECT_EQ(engine.time().frameCount, 33);
    probe->seen.clear();
    EXPECT_EQ(Run("tap 10 20\nframes 3\ndown 5 5\nmove 50 60\nframes 2\nup 50 60\nframes 1\n"), 0);
    // Six characters for the 3 + 2 + 1 frames asked for, so the pointer steps run no frames
    // themselves. The tap spreads over two frames as D and U, and the third is idle; down and move
    // give D then h; up gives U.
    EXPECT_EQ(probe->seen,
              "DU.Dh"
              "U");
    EXPECT_EQ(engine.input().mousePosition(), (Vec2{50, 60}));
}

TEST_F(ConsoleTest, CallGetSetAndStatePrintWhatTheRegistryKnows) {
    EXPECT_EQ(Run("call Holder Recorder.PingInt 4\n"
                  "call Holder Recorder.Ping\n"
                  "get Holder Recorder.counter\n"
                  "set Holder Recorder.target \"Canvas/Menu\"\n"
                  "get Holder Recorder.target\n"
                  "set Holder Recorder.label \"a # b\"   # a comment after a quoted value\n"
                  "get Holder Recorder.label\n"
                  "print hello there\n"),
              0)
        << err.str();
    // Four lines for eight commands: call and set print nothing. The # inside the quotes belongs
    // to the value, while the one after them starts a comment.
    EXPECT_EQ(out.str(),
              "Holder Recorder.counter = 5\n"
              "Holder Recorder.target = \"Canvas/Menu\"\n"
              "Holder Recorder.label = \"a # b\"\n"
              "hello there\n");
    out.str("");
    EXPECT_EQ(Run("state Canvas/Menu/Start\n"), 0);
    // Parsing the whole output also proves that state prints a single JSON value and nothing
    // around it.
    const auto state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["path"], "Canvas/Menu/Start");
    EXPECT_EQ(state["active"], false);
    EXPECT_EQ(state["rect"]["anchoredPosition"], nlohmann::json::parse("[0.0,-40.0]"));
    EXPECT_EQ(state["components"], nlohmann::json::array());
}

TEST_F(ConsoleTest, ExpectPrintsOkOrFailAndTheExitStatusFollows) {
    EXPECT_EQ(Run("expect Holder Recorder.counter == 0\n"
                  "expect Canvas Canvas.sortingOrder < 3\n"
                  "expect Canvas Canvas.sortingOrder >= 2\n"
                  "expect Canvas .rect.sizeDelta[0] > 100\n"
                  "expect Canvas/Menu .localScale != [2, 2, 2]\n"
                  "expect @Camera .name == \"Main Camera\"\n"),
              0)
        << out.str() << err.str();
    EXPECT_EQ(out.str().find("FAIL"), std::string::npos);
    // A failed expect does not stop the script: the counter is 0, so the first line fails, the
    // second still runs and passes, and the status stays 1.
    EXPECT_EQ(Run("expect Holder Recorder.counter == 1\nexpect Holder Recorder.counter <= 0\n"), 1);
    EXPECT_NE(out.str().find("FAIL: Holder Recorder.counter == 1 (got 0)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ok: Holder Recorder.counter <= 0"), std::string::npos);
}

TEST_F(ConsoleTest, ScriptErrorsStopWithTheLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"frames 1\nbogus 3\n", "script:2: unknown command \"bogus\""},
          Case{"call Holder Recorder.PingInt x\n", "script:1: bad argument \"x\""},
          Case{"get Holder Recorder.nothing\n", "script:1: Recorder has no field nothing"},
          Case{"set Holder Recorder.counter \"x\"\n", "script:1: Recorder.counter: expected a number"},
          Case{"expect Holder Recorder.counter ~ 1\n", "script:1: unknown comparison"},
          Case{"frames -1\n", "script:1: usage: frames N"}, Case{"frames 1e18\n", "script:1: frames: at most 10000000"},
          Case{"seconds 1e300\n", "script:1: seconds: at most 86400"},
          Case{"set Holder Recorder.counter 1e30\n", "expected a 32-bit integer, got 1e+30"},
          Case{"set Holder Recorder.counter -2147483649\n", "expected a 32-bit integer"},
          Case{"clock = 2026-02-30T00:00:00\n", "script:1: bad time"},
          Case{"frametimes on -1\n", "script:1: usage: frametimes [on [MS] | off]"},
          Case{"frametimes sideways\n", "script:1: usage: frametimes"}}) {
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

// Neither byte is valid UTF-8 where it stands, and each comes out as EF BF BD, the replacement
// character U+FFFD. Status 1 comes from the expect, which shows that get and state before it did
// not end the script.
TEST_F(ConsoleTest, BytesThatAreNotUtf8ArePrintedReplacedNotFatal) {
    recorder->label = "caf\xE9 \xFF";  // Latin-1 bytes, as a hand-edited text file may hold
    EXPECT_EQ(Run("get Holder Recorder.label\nstate Holder\nexpect Holder Recorder.label == \"x\"\n"), 1);
    EXPECT_NE(out.str().find("Holder Recorder.label = \"caf\xEF\xBF\xBD \xEF\xBF\xBD\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL: Holder Recorder.label"), std::string::npos) << out.str();
}

// With a leading dot the path is looked up in what state prints; without it the registry field is
// read directly. Both have to give the same value.
TEST_F(ConsoleTest, StateKeysAreTheRegistryFieldsThatGetReads) {
    recorder->counter = 5;
    EXPECT_EQ(Run("expect Holder .Recorder.counter == 5\nexpect Holder Recorder.counter == 5\n"
                  "expect Holder .Recorder.label == \"rec\"\nexpect Holder .Recorder.enabled == true\n"),
              0)
        << out.str();
}

TEST_F(ConsoleTest, FrameTimesRecordsTheFramesOfTheLoopBetweenOnAndOff) {
    // The program's loop marks its frames as ModuleHost does.
    Console timed{engine,
                  [this] {
                      // Needs a name: it marks the frame for as long as it lives, and an unnamed
                      // temporary would be gone before engine.Frame runs.
                      const FrameTimes::Recorded frame(engine.frameTimes());
                      engine.Frame(1.0f / 60);
                  },
                  out};
    for (const char* line : {"frames 2", "frametimes on 1000", "frames 3", "frametimes off", "frames 4"})
        ASSERT_TRUE(timed.RunLine(line)) << line;
    ASSERT_TRUE(timed.RunLine("frametimes"));
    // rfind from position 0 tests for a prefix, leaving the measured times after it unchecked. Of
    // the 2 + 3 + 4 frames only the 3 between on and off count.
    EXPECT_EQ(out.str().rfind("(not recording) 3 frames, 0 over 1000.0 ms", 0), 0u) << out.str();
}

TEST_F(ConsoleTest, ClockAndQuit) {
    // 09:05:03 plus 2 h and 90 s is 11:06:33. The unknown command after quit would give status 2
    // if it were read, so 0 shows that quit ends the script at once.
    EXPECT_EQ(Run("clock = 2026-05-07T09:05:03\nclock +2h\nclock +90s\nquit\nbogus\n"), 0);
    EXPECT_EQ(Clock::Format(engine.clock().Now()), "2026-05-07T11:06:33");
    EXPECT_TRUE(console.quitRequested());
}

}  // namespace
}  // namespace qb::test

// The launch scene with its connectivity probe, and the text assets the controller loads once online.
#include "tests/support/GameScenario.h"

#include <fstream>

#include "platform/core/Inspect.h"
#include "platform/core/SceneLoader.h"
#include "platform/os/GameService.h"
#include "platform/ui/Text.h"

namespace qb::test {
namespace {

// One probe outcome: `name` becomes the suffix of the test's name, so it must be unique and made
// of characters GoogleTest accepts there.
struct ProbeCase {
    const char* name;
    bool serverUp;
    // The value expected in the store: 1 when the probe got an answer, 0 when it could not
    // connect.
    int launchNet;
};

// GameScenario already derives from testing::Test, so only the parameter interface is added.
class LaunchScene : public GameScenario, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(LaunchScene, ActivatesTheGameSceneAndStoresWhatTheProbeFound) {
    TestHttpServer server;
    Boot("Launch", [&](Options& options, Folders&) {
        // The offline case points at a closed loopback port, so the connection is refused rather
        // than left waiting for a timeout.
        options.probeUrl = GetParam().serverUp
                               ? server.Url("/hello")
                               : "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/";
    });
    // 7 is neither of the two expected results. Without it, an offline 0 could not be told from a
    // value nobody has written yet, since a missing key also reads as 0.
    prefs().SetInt("launchNet", 7);  // an earlier run's value, overwritten once the probe answers
    EXPECT_EQ(engine().scene().name(), "Launch");
    // The parse and the request run elsewhere.
    FramesUntil([this] { return engine().scene().name() == "SampleScene" && prefs().GetInt("launchNet") != 7; },
                "the game scene and the probe's answer");
    EXPECT_EQ(engine().scene().name(), "SampleScene");
    EXPECT_EQ(prefs().GetInt("launchNet"), GetParam().launchNet);
    EXPECT_NE(engine().scene().Find("GameManager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Network, LaunchScene,
                         ::testing::Values(ProbeCase{"online", true, 1}, ProbeCase{"offline", false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameScenario, AProbeThatOutlastsTheLaunchSceneIsStoredWhenItAnswersAndTheTextsLoadThen) {
    // The answer is held back so that the game scene is up before the probe finishes.
    TestHttpServer server({{"/hello", {"hello", 1500}}});
    {
        std::filesystem::create_directories(temp.File("streaming"));
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before Boot. Binary mode keeps the line ends exactly as written on every
        // platform.
        std::ofstream(temp.File("streaming/NamesButton.txt"), std::ios::binary) << "A\nB\nC";
        std::ofstream(temp.File("streaming/id.txt"), std::ios::binary) << "first\nboard-7\n";
    }
    Boot("Launch", [&](Options& options, Folders& folders) {
        options.probeUrl = server.Url("/hello");
        folders.streamingAssets = temp.File("streaming");
    });
    // Headless frames can pass faster than real time, so each one is followed by a short sleep
    // that gives background work a chance to finish. The loop stops as soon as the scene changes.
    for (int i = 0; i < 600 && engine().scene().name() != "SampleScene"; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(engine().scene().name(), "SampleScene");
    // Guards the premise of the test: 0 here means nothing stored yet. Had the probe answered
    // first, the rest would only repeat the ordinary online start.
    ASSERT_EQ(prefs().GetInt("launchNet"), 0) << "the game scene came before the probe's answer";
    Frames(1);
    // Sleeps for at least two seconds in total before giving up, and leaves early once the stored
    // value changes.
    for (int i = 0; i < 1000 && prefs().GetInt("launchNet") == 0; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(prefs().GetInt("launchNet"), 1);
    Frames(2);
    // No scene is reloaded in between, so the running GameManager must itself notice the late
    // answer. The id is the second line of id.txt; "first" is passed over.
    EXPECT_EQ(manager().txtStrokes2[0]->text, "A");
    EXPECT_EQ(manager().leaderbordId, "board-7");
}

// Every object of a scene as the console's `state` sees it, in scene order.
nlohmann::json DescribeScene(const Scene& scene) {
    nlohmann::json all = nlohmann::json::array();
    scene.ForEach([&all](const GameObject& object) {
        // The descriptions are kept in an array, so comparing two scenes also compares the order
        // of their objects.
        all.push_back(DescribeObject(object));
        return true;
    });
    return all;
}

// The browser parses and builds the game scene a few milliseconds a frame while the launch screen
// shows: piece by piece it is the scene built at once.
TEST_F(GameScenario, TheGameSceneBuiltInPiecesIsTheSceneBuiltAtOnce) {
    Boot("Launch");
    const std::string path = session->scenes().PathOf("SampleScene");
    Result<nlohmann::json> data = ReadSceneJson(path);
    ASSERT_TRUE(data) << data.ErrorText();
    // Both builds use the same engine and the same file, so a difference between them can only
    // come from the way they were built.
    SceneLoadResult atOnce = BuildScene(engine(), path, data.Value());
    ASSERT_TRUE(atOnce) << atOnce.ErrorText();

    SceneParse parse(path, 1024);
    // Starts at 1 because the final Step, the one that returns true, ends the loop without
    // counting. Two unfinished steps and a finishing one give 1 + 2 = 3.
    int parseSteps = 1;
    for (; !parse.Step([] { return true; }); ++parseSteps) {
    }
    // Taken only once Step has reported the end. The result is checked before its value is moved
    // into the build below.
    Result<nlohmann::json> parsed = parse.Take();
    ASSERT_TRUE(parsed) << parsed.ErrorText();
    SceneBuild build(engine(), path, std::move(parsed).Value());
    int buildSteps = 1;
    for (; !build.Step([] { return true; }); ++buildSteps) {
    }
    SceneLoadResult inPieces = build.Take();
    ASSERT_TRUE(inPieces) << inPieces.ErrorText();

    // These lower bounds show that the work really was split up; a parse and a build done in one
    // step each would pass the comparison below without testing anything.
    EXPECT_GT(parseSteps, 100);
    EXPECT_GT(buildSteps, 1000) << "each object and each field value is a piece";
    const nlohmann::json whole = DescribeScene(*atOnce.Value());
    // Keeps two empty or nearly empty scenes from passing as equal.
    EXPECT_GT(whole.size(), 900u);
    EXPECT_EQ(DescribeScene(*inPieces.Value()), whole);
}

TEST_F(GameScenario, TheLoadingOverlayHidesItselfAfterSevenSeconds) {
    Boot("Launch", [](Options&, Folders& folders) {
        folders.assets = std::string(QB_TEST_DATA) + "/launch-only";  // no game scene: the launch scene stays
    });
    // The two waits bracket the limit: 6.9 seconds is just short of seven, and the further 0.2
    // brings it to 7.1.
    Seconds(6.9);
    EXPECT_TRUE(Shown("Canvas/Loading"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("Canvas/Loading"));
}

// `names` and `id` are the raw contents of the two text files; the last two fields are what the
// game should make of them.
struct TextsCase {
    const char* name;
    const char* names;
    const char* id;
    // Must hold four entries, one for each element of txtStrokes2. The first line of the names
    // file fills the first two captions, so A, B, C becomes A, A, B, C.
    std::vector<std::string> captions;
    // The second line of the id file, or empty when there is no such line.
    std::string leaderboardId;
};

class TextAssets : public GameScenario, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(TextAssets, FillTheCaptionsAndTheLeaderboardIdOnceOnline) {
    const TextsCase& c = GetParam();
    {
        std::filesystem::create_directories(temp.File("streaming"));
        std::ofstream(temp.File("streaming/NamesButton.txt"), std::ios::binary) << c.names;
        std::ofstream(temp.File("streaming/id.txt"), std::ios::binary) << c.id;
    }
    // Through a URL, as on a phone where the folder lies inside the app package.
    Boot("SampleScene",
         [&](Options&, Folders& folders) { folders.streamingAssets = "file://" + temp.File("streaming"); });
    // The store exists only after Boot, so the online value is set now and the scene loaded again
    // to start with it.
    prefs().SetInt("launchNet", 1);
    ReloadScene();
    Frames(10);
    // Fetched after the reload, which builds a new GameManager; a reference taken earlier would
    // belong to the old scene.
    const auto& captions = manager().txtStrokes2;
    ASSERT_EQ(captions.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(captions[i]->text, c.captions[i]) << "caption " << i;
    EXPECT_EQ(manager().leaderbordId, c.leaderboardId);
}

// Lines are split at the line feed alone, so "A\r\n" yields "A\r". In the last case "Solo" fills
// the first two captions and the other two keep the scene's texts; its id file has no second line,
// so the id stays empty.
INSTANTIATE_TEST_SUITE_P(
    Files, TextAssets,
    ::testing::Values(TextsCase{"threeLines", "A\nB\nC", "first\nboard-7\n", {"A", "A", "B", "C"}, "board-7"},
                      TextsCase{"carriageReturnsStay",
                                "A\r\nB\r\nC\r\n",
                                "first\r\nboard-7\r\n",
                                {"A\r", "A\r", "B\r", "C\r"},
                                "board-7\r"},
                      // A line that is missing stops the filling; the scene's own captions stay.
                      TextsCase{"oneLine", "Solo", "only", {"Solo", "Solo", "Settings", "How to play"}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameScenario, AFailedFetchOfTheTextAssetsKeepsTheScenesCaptions) {
    TestHttpServer server;  // every file is a 404
    Boot("SampleScene", [&](Options&, Folders& folders) { folders.streamingAssets = server.Url(""); });
    prefs().SetInt("launchNet", 1);
    ReloadScene();
    // At least 200 milliseconds of sleep, so that the failed answers can arrive and be handled
    // before the captions are checked.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto& captions = manager().txtStrokes2;
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0]->text, "Leaderboard");
    EXPECT_EQ(captions[1]->text, "Leaderboard");
    EXPECT_EQ(captions[2]->text, "Settings");
    EXPECT_EQ(manager().leaderbordId, "");
}

TEST_F(GameScenario, ALongCaptionLineIsKeptShortAndCutWhereACharacterStarts) {
    // One byte followed by 200 two-byte characters, 401 bytes in all. The leading "a" makes each
    // accented character start at an odd offset, so one of them covers bytes 255 and 256 and
    // straddles a cut at 256.
    const std::string accented = "a" + [] {
        std::string e;
        for (int i = 0; i < 200; ++i) e += "\xC3\xA9";
        return e;
    }();
    {
        std::filesystem::create_directories(temp.File("streaming"));
        // An 8 MiB first line tests the length limit, and about a million empty lines at the end
        // test the limit on how many lines are kept.
        std::ofstream(temp.File("streaming/NamesButton.txt"), std::ios::binary) << std::string(8 << 20, 'x') << "\n"
                                                                                << accented << "\nC\n"
                                                                                << std::string(1 << 20, '\n');
        std::ofstream(temp.File("streaming/id.txt"), std::ios::binary) << "first\n" << std::string(4096, 'b') << "\n";
    }
    Boot("SampleScene", [&](Options&, Folders& folders) { folders.streamingAssets = temp.File("streaming"); });
    prefs().SetInt("launchNet", 1);
    ReloadScene();
    Frames(10);
    const auto& captions = manager().txtStrokes2;
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0]->text, std::string(256, 'x'));
    // Cutting at 256 bytes would leave half a character, so the cut moves back to 255: the "a" and
    // 127 whole accented characters, 1 + 254 bytes.
    EXPECT_EQ(captions[2]->text, accented.substr(0, 255)) << "not inside the character at byte 256";
    EXPECT_EQ(captions[3]->text, "C");
    EXPECT_EQ(manager().strokes2.size(), 16u) << "the lines past the first few are not kept";
    // The id is held to the same 256 bytes as a caption.
    EXPECT_EQ(manager().leaderbordId, std::string(256, 'b'));
}

TEST_F(GameScenario, OfflineTheTextAssetsAreNotReadAndTheProbeRetries) {
    Boot();
    // Boot's default probe address is a closed port, so the game stays offline for all of these
    // seconds.
    Seconds(7);
    EXPECT_EQ(manager().leaderbordId, "");
    EXPECT_EQ(manager().txtStrokes2[0]->text, "Leaderboard") << "the scene's caption stays";
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

TEST_F(GameScenario, TheLeaderboardButtonOpensTheDesktopListAndItsCloseButtonShutsIt) {
    Boot();
    auto* service = engine().Service<GameService>();
    // The score is reported before the list is opened, so the button press has a row to show. The
    // sign-in result is ignored, as the rows checked below depend on the score.
    service->SignIn([](bool) {});
    service->ReportScore(42, "board-7");
    Frames(2);
    Run("press Canvas/Menu/BottomPanel/LeaderboardButton\nframes 3\n"
        "expect LeaderboardOverlay/Rows/Row0/Rank .Text.text == \"1.\"\n"
        "expect LeaderboardOverlay/Rows/Row0/Score .Text.text == \"42\"\n"
        "press LeaderboardOverlay/Close\nframes 3\n");
    // Closing removes the overlay from the scene rather than hiding it, so the lookup itself must
    // come back empty.
    EXPECT_EQ(engine().scene().Find("LeaderboardOverlay"), nullptr);
}

}  // namespace
}  // namespace qb::test

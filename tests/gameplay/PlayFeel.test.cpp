// How the first minute feels, on the real scene: no points while the character hangs, the countdown
// to the release after a continue, guarded buttons, keys, pause and resume, play again, and the
// desktop leaderboard.
#include "tests/support/GameScenario.h"

#include <cmath>

#include "app/LeaderboardOverlay.h"
#include "gameplay/PlayControls.h"
#include "gameplay/Presentation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Camera.h"
#include "platform/core/RectTransform.h"
#include "platform/os/DesktopGameService.h"
#include "platform/os/GameService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qb::test {
namespace {

// Tests drive the game two ways: by calling the manager directly, or through console lines given
// to Run, which end in a newline and are followed by frames so that the scene can react. State is
// then read from the live scene objects.
class PlayFeel : public GameScenario {
protected:
    // Scaled game time, the clock that continueAcceptedAt is compared with. The start guard is
    // measured on unscaledTime instead, so the two readings must not be mixed.
    double Now() { return engine().time().time; }
    // World x of the chain. It falls while the field runs, so a smaller value later means that the
    // chain has moved.
    float ChainX() { return Object("Field/Chain").transform().position().x; }
    // Waits before the press, so call it once the panel is already open; the two frames afterwards
    // let the button's action show in the scene. Tests of the guard itself use a plain press
    // instead.
    void PressWhenReady(const std::string& path) {
        Seconds(0.45);  // past the panel's guard
        Run("press " + path + "\nframes 2\n");
    }
    // Leaves the continue panel freshly opened, with its guard still running. Callers must wait
    // that out before pressing a button or key that should count. The run starts through the
    // manager, so no start button or home screen press is involved.
    void EndARun() {
        manager().PressStart();
        FlyOutOfTheTop();
        Frames(2);
    }
    PlayControls& controls() { return *Object("GameManager").GetComponent<PlayControls>(); }
};

TEST_F(PlayFeel, ACharacterHangingStillScoresNothingAndAReleasedOneScores) {
    Boot();
    Frames(2);
    manager().PressStart();
    Seconds(12);  // the flat start of the chain and more pass the score line
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    // The character must still be held after the 12 seconds. Had it been released meanwhile, a
    // score of 0 would say nothing about hanging.
    ASSERT_EQ(body().bodyType(), RigidbodyType2D::Static);
    EXPECT_EQ(score().currentScore, 0) << "food through a hanging character is no point";

    // Scoring has to follow the body type alone here: the body turns Dynamic, but with simulation
    // off it neither falls nor collides, so the run goes on for the 8 seconds in which food
    // passes.
    body().SetBodyType(RigidbodyType2D::Dynamic);  // released, and kept out of harm's way
    body().SetSimulated(false);
    Seconds(8);
    EXPECT_GE(score().currentScore, 2);
}

TEST_F(PlayFeel, TheContinueCountdownEmptiesFromTheAcceptanceToTheRelease) {
    Boot();
    Frames(2);
    EndARun();
    EXPECT_FALSE(Shown("Field/HoldBar/Fill"));
    PressWhenReady("Canvas/ContinuePanel/BtnContinue");
    // The time is negative until a continue is accepted, so a value of 0 or more shows that the
    // press was taken. All the later checks count from this moment.
    const double acceptedAt = manager().continueAcceptedAt;
    ASSERT_GE(acceptedAt, 0);
    Frames(1);
    EXPECT_TRUE(Shown("Field/HoldBar/Fill"));
    EXPECT_TRUE(Shown("Field/HoldBar/Back"));
    const auto width = [this] { return Object("Field/HoldBar/Fill").rectTransform()->sizeDelta().x; };
    float last = width();
    // Stops short of the release at 1.5 s, because the bar is hidden from then on and its width
    // would mean nothing.
    while (Now() - acceptedAt < 1.4) {
        Frames(1);
        // The bar may stand still between two frames but must not grow; 1e-3 leaves room for float
        // rounding.
        EXPECT_LE(width(), last + 1e-3f);
        last = width();
    }
    // The width falls in a straight line from 120 to 0 over 1.5 s. At 1.4 s that is 120 * (1 - 1.4
    // / 1.5) = 8, and the tolerance of 3 units stands for about 0.04 s of countdown.
    EXPECT_NEAR(width(), 120 * (1 - (Now() - acceptedAt) / 1.5), 3);
    while (body().bodyType() != RigidbodyType2D::Dynamic && Now() - acceptedAt < 3) Frames(1);
    // The wait above gives up after 3 s, so a release that never comes fails the checks below
    // instead of hanging the test. This extra frame lets the bar react to the release before it is
    // looked up.
    Frames(1);
    EXPECT_NEAR(Now() - acceptedAt, 1.5, 0.1) << "the bar ends with the release";
    EXPECT_FALSE(Shown("Field/HoldBar/Fill"));
    EXPECT_FALSE(Shown("Field/HoldBar/Back"));
}

TEST_F(PlayFeel, AReleaseByATapEndsTheCountdownAtOnce) {
    Boot();
    Frames(2);
    EndARun();
    PressWhenReady("Canvas/ContinuePanel/BtnContinue");
    // The tap is sent as soon as the run is back, with no guard waited out as after a start.
    // Waiting longer would let the countdown release the character by itself and prove nothing
    // about the tap.
    FramesUntil([this] { return manager().gameStatus == GameManager::kPlaying; }, "the run after the continue");
    Run("tap 135 300\nframes 2\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(Shown("Field/HoldBar/Fill"));
}

TEST_F(PlayFeel, PanelButtonsIgnorePressesInTheirFirstMoments) {
    Boot();
    Frames(2);
    EndARun();
    ASSERT_TRUE(Shown("Canvas/ContinuePanel"));
    // Pressed without PressWhenReady on purpose: the panel opened only a few frames ago, so its
    // guard is still running.
    Run("press Canvas/ContinuePanel/BtnContinue\nframes 3\n");
    EXPECT_TRUE(Shown("Canvas/ContinuePanel")) << "a tap meant for the character does not accept";
    Seconds(0.45);
    Run("press Canvas/ContinuePanel/BtnDecline\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/ContinuePanel"));
    ASSERT_TRUE(Shown("Canvas/ResultPanel"));
    // The result panel has just replaced the continue panel and counts its own guard from its own
    // opening. The time already waited on the first panel does not carry over, so the status stays
    // kEnded.
    Run("press Canvas/ResultPanel/BtnRefresh\nframes 3\n");
    EXPECT_EQ(manager().gameStatus, GameManager::kEnded) << "mashing does not skip the result";
}

TEST_F(PlayFeel, TheClickAfterStartIsNoFlapButALaterOneIs) {
    Boot();
    Frames(2);
    Run("press Canvas/Menu/StartButton\nframes 3\n");
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    // The same tap is sent twice in this test, and the wait in between is the one difference. The
    // first falls inside the guard that begins with the run, the second after it.
    Run("tap 135 300\nframes 2\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "the second click of a double-click";
    Seconds(0.25);
    Run("tap 135 300\nframes 2\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic);
}

// Mashing the button that starts a run: the taps right after it are no flap, whichever button it was.
struct StartWay {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits, as googletest demands. The other case structs below follow the same
    // rule.
    const char* name;
    bool afterARun;  // play again on the result panel, else Start on the home screen
    const char* button;
};

class MashingStart : public PlayFeel, public ::testing::WithParamInterface<StartWay> {};

TEST_P(MashingStart, TapsInsideTheFirstFlapGuardKeepTheCharacterHeld) {
    Boot();
    Frames(2);
    // Reaching play again takes two panels: the decline on the continue panel, then the result
    // panel that it opens. Each has its own guard, hence the second wait of 0.45 s.
    if (GetParam().afterARun) {
        EndARun();
        PressWhenReady("Canvas/ContinuePanel/BtnDecline");
        Seconds(0.45);
    }
    Run(std::string("press ") + GetParam().button + "\nframes 2\n");
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    // Read two frames after the press, so the guard is already a little older than this says. The
    // 0.05 s taken off the loop's limit makes up for that and keeps the last tap inside the guard.
    const double startedAt = engine().time().unscaledTime;
    int taps = 0;
    while (engine().time().unscaledTime - startedAt < GameManager::kStartFlapGuard - 0.05) {
        Run("tap 135 300\nframes 2\n");  // a tap every 2 frames, as fast as a player mashes
        ++taps;
    }
    // Keeps the test from passing on nothing: with a guard of about 0.05 s or less the loop would
    // not run once, and a character that was never tapped is still Static.
    ASSERT_GE(taps, 3);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "a mashed tap flung the character";
    // Checked besides the body type, since a tap could leave its upward speed on the held body and
    // fling it later at the release.
    EXPECT_EQ(body().velocity().y, 0);
    // Makes up the 0.05 s that the loop stopped short of and goes beyond the guard, so the next
    // tap must count.
    Seconds(0.1);
    Run("tap 135 300\nframes 2\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic) << "a tap past the guard flies";
}

INSTANTIATE_TEST_SUITE_P(Ways, MashingStart,
                         ::testing::Values(StartWay{"Start", false, "Canvas/Menu/StartButton"},
                                           StartWay{"PlayAgain", true, "Canvas/ResultPanel/BtnPlayAgain"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct JumpKey {
    const char* name;
    const char* key;  // the console's name
};

class JumpKeys : public PlayFeel, public ::testing::WithParamInterface<JumpKey> {};

// One key has two jobs, told apart by the state of the game: at home it starts a run, in a run it
// flaps. The first press must do the first job alone and not also release the character.
TEST_P(JumpKeys, StartARunFromHomeAndFlapInIt) {
    Boot();
    Frames(2);
    Run(std::string("key ") + GetParam().key + "\nframes 3\n");
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "the start key is no flap";
    // Outlasts the first flap guard, which would swallow the second press of the same key.
    Seconds(0.3);
    Run(std::string("key ") + GetParam().key + "\nframes 2\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic);
    // A character that was merely let go would be falling by now. A clear upward speed shows that
    // the key gave it a real flap.
    EXPECT_GT(body().velocity().y, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Keys, JumpKeys,
                         ::testing::Values(JumpKey{"Space", "space"}, JumpKey{"Up", "up"}, JumpKey{"W", "w"},
                                           JumpKey{"PadA", "pad-a"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayFeel, EnterPressesTheShownPanelsButtonAndEscapeClosesSettings) {
    Boot();
    Frames(2);
    Run("press Canvas/Menu/BottomPanel/SettingsButton\nframes 3\n");
    ASSERT_TRUE(Shown("Canvas/Settings"));
    // Tried while the settings are open, so the key that would start a run at home must be held
    // back by the panel.
    Run("key space\nframes 3\n");
    EXPECT_EQ(manager().gameStatus, GameManager::kHome) << "no run starts under the settings";
    Run("key escape\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EndARun();
    Seconds(0.45);
    Run("key enter\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/ContinuePanel")) << "Enter takes the continue";
    // The panel disappears on a decline as well, so the acceptance time is what tells the two
    // answers apart.
    EXPECT_GE(manager().continueAcceptedAt, 0);
}

TEST_F(PlayFeel, EscapeDeclinesTheContinue) {
    Boot();
    Frames(2);
    EndARun();
    Seconds(0.45);
    ASSERT_TRUE(Shown("Canvas/ContinuePanel"));
    Run("key escape\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/ContinuePanel")) << "Esc says no thanks";
    // Still negative, the mark of a continue that was never accepted. Without this check an Escape
    // that accepted the offer would pass too, because the panel closes either way.
    EXPECT_LT(manager().continueAcceptedAt, 0);
}

// Esc closes whatever panel lies over the home screen, topmost first; then Space starts a run again.
struct OpenPanel {
    const char* name;
    // Must end in a newline, since the test appends its own frames line directly to it.
    const char* open;   // console lines that open it
    const char* panel;  // shown while open
};

class EscapeCloses : public PlayFeel, public ::testing::WithParamInterface<OpenPanel> {
protected:
    // The wheel's screen stays active while closed, scaled to nothing.
    bool Open(const std::string& path) { return Shown(path) && Object(path).transform().lossyScale().x != 0; }
};

TEST_P(EscapeCloses, ThePanelOverTheHomeScreen) {
    Boot();
    Frames(2);
    // The 30 frames give a panel that scales in time to reach a size other than 0, which is what
    // Open looks at.
    Run(std::string(GetParam().open) + "frames 30\n");
    ASSERT_TRUE(Open(GetParam().panel));
    Run("key space\nframes 3\n");
    EXPECT_EQ(manager().gameStatus, GameManager::kHome) << "no run starts under a panel";
    // The half second lets the panel's guard pass before the key. After this one Escape only the
    // panel named in the case has to be gone, whatever lies under it.
    Run("seconds 0.5\nkey escape\nframes 30\n");
    EXPECT_FALSE(Open(GetParam().panel)) << "the first Esc closes the topmost panel";
    // The panel it was opened from (the picker, the settings) goes with the next Esc; at home with no
    // panel left, Esc does nothing.
    for (int i = 0; i < 2; ++i) Run("seconds 0.5\nkey escape\nframes 30\n");
    // Two more Escapes have been sent by now. For the editor and the documents the first closes
    // the parent panel and the second lands on the bare home screen; for the other cases both land
    // there and must change nothing.
    EXPECT_EQ(manager().gameStatus, GameManager::kHome);
    // The same key that was ignored above now starts a run, which shows that no closed panel still
    // holds the keys back.
    Run("key space\nframes 3\n");
    EXPECT_EQ(manager().gameStatus, GameManager::kPlaying);
}

// The editor and the documents are opened from another panel, so these two cases leave a parent
// for the later Escapes. The wheel and the picker are opened from home.
INSTANTIATE_TEST_SUITE_P(
    Panels, EscapeCloses,
    ::testing::Values(
        OpenPanel{"Characters", "press Canvas/Menu/SkinsButton\n", "Canvas/OpenSkin"},
        OpenPanel{"Editor", "press Canvas/Menu/SkinsButton\nframes 30\ncall @CreateSkin CreateSkin.NewSkin\n",
                  "Canvas/Editor"},
        OpenPanel{"Wheel", "press Canvas/Menu/FortuneButton\n", "Wheel/FortunaScreen"},
        OpenPanel{"Documents",
                  "press Canvas/Menu/BottomPanel/SettingsButton\nframes 3\npress Canvas/Settings/TermsButton\n",
                  "Canvas/Documents/Panel"}),
    [](const auto& param) { return std::string(param.param.name); });

// Keys go to the topmost open panel only: nothing underneath hears them, whichever panel it is.
struct TopmostCase {
    const char* name;
    // Ends in a newline like `keys`, as the test joins more console lines to both.
    const char* open;  // console lines that open the panels, bottom one first
    const char* keys;  // then these
    const char* top;   // the topmost panel: shown afterwards or not (`topOpen`)
    // False for keys that should close the panel, true for keys it should swallow without any
    // effect.
    bool topOpen;
    const char* below;  // the panel underneath stays shown ("" for none)
};

class TopmostPanel : public PlayFeel, public ::testing::WithParamInterface<TopmostCase> {
protected:
    // Looks the object up through the console and accepts null, because the leaderboard overlay
    // does not exist in the scene once it is closed. A zero scale counts as closed too, for the
    // wheel's screen that stays active.
    bool Open(const std::string& path) {
        GameObject* o = console->FindObject(path);
        return o != nullptr && o->activeInHierarchy() && o->transform().lossyScale().x != 0;
    }
};

TEST_P(TopmostPanel, TakesTheKeysAndNothingBelowHearsThem) {
    Boot();
    Frames(2);
    Run(std::string(GetParam().open) + "seconds 0.5\n");
    ASSERT_TRUE(Open(GetParam().top) || std::string(GetParam().top) == "LeaderboardOverlay");
    Run(std::string(GetParam().keys) + "frames 30\n");
    // Holds for all the cases, since they open their panels from home. A key that leaked through
    // to the menu would start a run and change the status.
    EXPECT_EQ(manager().gameStatus, GameManager::kHome) << "no run starts under a panel";
    EXPECT_EQ(Open(GetParam().top), GetParam().topOpen);
    if (*GetParam().below != '\0') {
        EXPECT_TRUE(Open(GetParam().below)) << "the panel below keeps its place";
    }
}

// Puts the board on top of the settings. The two table cases and the test of the second Escape
// share it; what they append relies on the final newline.
constexpr const char* kSettingsThenBoard =
    "press Canvas/Menu/BottomPanel/SettingsButton\nseconds 0.5\npress Canvas/Settings/SettingsLeaderboard\n"
    "frames 3\n";

// Cases that close the top panel send a single key, because a second Escape would rightly close
// the panel below. Cases that expect no effect send two different keys, a few frames apart, so
// that both are tried on the same open panel.
INSTANTIATE_TEST_SUITE_P(
    Keys, TopmostPanel,
    ::testing::Values(
        TopmostCase{"EscapeClosesTheBoardNotTheSettings", kSettingsThenBoard, "key escape\n", "LeaderboardOverlay",
                    false, "Canvas/Settings"},
        TopmostCase{"EnterClosesTheBoardNotTheSettings", kSettingsThenBoard, "key enter\n", "LeaderboardOverlay", false,
                    "Canvas/Settings"},
        TopmostCase{"SpaceOnTheBoardStartsNothing", "press Canvas/Menu/BottomPanel/LeaderboardButton\nframes 3\n",
                    "key space\nframes 3\nkey pad-a\n", "LeaderboardOverlay", true, "Canvas/Menu"},
        TopmostCase{"EnterOnTheWheelPressesNoStart", "press Canvas/Menu/FortuneButton\nframes 30\n",
                    "key enter\nframes 3\nkey space\n", "Wheel/FortunaScreen", true, "Canvas/Menu"},
        TopmostCase{"EscapeOnTheDocumentsLeavesTheSettings",
                    "press Canvas/Menu/BottomPanel/SettingsButton\nseconds 0.5\npress Canvas/Settings/TermsButton\n"
                    "frames 3\n",
                    "key escape\n", "Canvas/Documents/Panel", false, "Canvas/Settings"},
        TopmostCase{"POnTheSettingsDoesNothing", "press Canvas/Menu/BottomPanel/SettingsButton\nframes 3\n",
                    "key p\nframes 3\nkey pad-start\n", "Canvas/Settings", true, "Canvas/Menu"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayFeel, TheSecondEscapeClosesTheSettingsUnderTheBoard) {
    Boot();
    Frames(2);
    Run(std::string(kSettingsThenBoard) + "seconds 0.5\nkey escape\nseconds 0.5\n");
    // A closed board is removed from the scene, not just hidden, so null is the sign that the
    // first Escape reached it. The settings must have outlived that same key.
    ASSERT_EQ(console->FindObject("LeaderboardOverlay"), nullptr);
    ASSERT_TRUE(Shown("Canvas/Settings"));
    Run("key escape\nframes 3\n");
    EXPECT_FALSE(Shown("Canvas/Settings"));
}

TEST_F(PlayFeel, AClickOnTheBoardsCloseButtonInARunIsNoFlap) {
    Boot();
    Frames(2);
    manager().PressStart();
    Seconds(0.5);  // past the start's own guard
    // The start's guard is over and the character is still held, so from here on any tap that
    // reached the game would release it. That makes Static a real answer in the checks below.
    ASSERT_EQ(body().bodyType(), RigidbodyType2D::Static);
    manager().ShowLeaderboard();
    Run("seconds 0.5\npress LeaderboardOverlay/Close\nframes 3\n");
    EXPECT_EQ(console->FindObject("LeaderboardOverlay"), nullptr) << "the board closed";
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "its close button is no flap";
    // Opened again to try the other input: Space must be swallowed while the board is up, not only
    // the click that closes it.
    manager().ShowLeaderboard();
    Run("frames 2\nkey space\nframes 3\n");
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "nor is Space while the board is open";
}

struct PauseWay {
    const char* name;
    // One or more console lines that cause the pause. The focus case is no key press, so the test
    // has to give the focus back before it can resume.
    const char* script;
};

class PauseWays : public PlayFeel, public ::testing::WithParamInterface<PauseWay> {};

TEST_P(PauseWays, FreezeTheFieldUntilAResumeAndItsThreeTwoOne) {
    Boot();
    Frames(2);
    StartUntouchableRun();
    Seconds(1);
    Run(GetParam().script);
    Frames(3);
    ASSERT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_TRUE(manager().paused);
    // Two values are kept because a pause has to stop two things: the chain's movement and the
    // changes of the generator's speed, which could go on unseen while the chain stands still.
    const float x = ChainX();
    const float speed = generator().speed;
    Seconds(2);
    EXPECT_FLOAT_EQ(ChainX(), x);
    EXPECT_FLOAT_EQ(generator().speed, speed);
    // Undoes the lost focus of the last case; for the key cases the focus was never gone. The
    // Enter that follows is what resumes the game.
    Run("focus on\n");

    Run("key enter\nframes 2\n");
    // The count shows a new number about once a second. At 60 frames a second the checks fall at
    // about 0.13 s, which reads 3, at 1.63 s, which reads 2, and at 3.23 s, when the count is over
    // and the field runs again.
    Seconds(0.1);
    ASSERT_TRUE(Shown("Canvas/ResumeCount"));
    Run("expect Canvas/ResumeCount .Text.text == \"3\"\n");
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    Seconds(1.5);
    Run("expect Canvas/ResumeCount .Text.text == \"2\"\n");
    Run("expect Canvas/ScoreLabel .Text.text == \"\"\n");  // the 3-2-1 is the one big number on screen
    // Compares world heights, so the gap is in world units and does not depend on where the two
    // labels hang in the hierarchy.
    EXPECT_GT(std::fabs(Object("Canvas/ResumeCount").transform().position().y -
                        Object("Canvas/ScoreLabel").transform().position().y),
              2.0f)
        << "the 3-2-1 stands in the field, away from the score's place";
    EXPECT_FLOAT_EQ(ChainX(), x) << "still frozen while counting";
    Seconds(1.6);
    EXPECT_FALSE(manager().paused);
    EXPECT_FALSE(Shown("Canvas/ResumeCount"));
    Seconds(0.5);
    // The chain moves towards smaller x, and half a unit is more than a rounding error: the field
    // really runs again and is not merely marked as unpaused.
    EXPECT_LT(ChainX(), x - 0.5f);
    EXPECT_NE(Object("Canvas/ScoreLabel").GetComponent<Text>()->text, "") << "the score is back";
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseWays,
                         ::testing::Values(PauseWay{"P", "key p\n"}, PauseWay{"Escape", "key escape\n"},
                                           PauseWay{"PadStart", "key pad-start\n"}, PauseWay{"FocusLost", "focus off\n"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayFeel, ThePausePanelsHomeButtonEndsThePause) {
    Boot();
    Frames(2);
    StartUntouchableRun();
    Run("key p\nframes 2\n");
    PressWhenReady("Canvas/PausePanel/BtnHome");
    EXPECT_EQ(manager().gameStatus, GameManager::kHome);
    EXPECT_FALSE(manager().paused);
    // Leaving through the home button skips the 3-2-1, so the pause has to be undone on this path
    // as well. A time scale left at 0 would freeze everything on scaled time at home and in the
    // next run.
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1);
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(PlayFeel, PlayAgainGoesHomeAndStartsANewRunWithTheBestShown) {
    Boot();
    // The stored best is read when the scene loads, so the value has to be written before
    // ReloadScene to count.
    prefs().SetInt("score", 3);
    ReloadScene();
    Frames(2);
    manager().PressStart();
    score().currentScore = 8;
    FlyOutOfTheTop();
    Frames(2);
    // The argument 1 declines the continue and leads to the result panel.
    manager().PressGameOverAds(1);
    Frames(3);
    ASSERT_TRUE(Shown("Canvas/ResultPanel"));
    // At least 8, not exactly: food may still score while the character flies out. For the same
    // reason the expected label is built from bestScore and not from a fixed number.
    ASSERT_GE(score().bestScore, 8);
    Run("expect Canvas/ResultPanel/BestScore .Text.text == \"BEST " + std::to_string(score().bestScore) + "\"\n");
    EXPECT_TRUE(Shown("Canvas/ResultPanel/NewBest"));
    PressWhenReady("Canvas/ResultPanel/BtnPlayAgain");
    EXPECT_EQ(manager().gameStatus, GameManager::kPlaying);
    EXPECT_EQ(manager().gameOverCount, 0);
    EXPECT_EQ(score().currentScore, 0);
    EXPECT_FALSE(Shown("Canvas/ResultPanel"));
    EXPECT_FALSE(Shown("Canvas/Menu"));

    // The second run ends right after its start, far below the best of 8 or more, so a NewBest
    // mark left over from the first result would be seen here.
    FlyOutOfTheTop();
    Frames(2);
    manager().PressGameOverAds(1);
    Frames(3);
    EXPECT_FALSE(Shown("Canvas/ResultPanel/NewBest")) << "a run under the best is no new best";
}

// Ends the run under way with `points`, as the character does, and declines the continue.
class ResultPanelBest : public PlayFeel {
protected:
    // Sets the ended status itself and calls GameOver with no frame in between, so no food can add
    // a point. The run ends with exactly `points`, which FlyOutOfTheTop does not promise.
    void EndRunWith(std::int32_t points) {
        score().currentScore = points;
        manager().gameStatus = GameManager::kEnded;
        manager().GameOver();
    }
    // Returns void because googletest's ASSERT macros need that. A failed one leaves this helper
    // only; the test that called it goes on.
    void EndWith(std::int32_t points) {
        EndRunWith(points);
        manager().PressGameOverAds(1);
        Frames(3);
        ASSERT_TRUE(Shown("Canvas/ResultPanel"));
    }
};

TEST_F(ResultPanelBest, TwoEqualRunsInARowAfterPlayAgainAreOneNewBest) {
    Boot();
    Frames(2);
    manager().PressStart();
    EndWith(2);
    EXPECT_TRUE(Shown("Canvas/ResultPanel/NewBest")) << "2 beats the best of 0";
    PressWhenReady("Canvas/ResultPanel/BtnPlayAgain");
    ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    // The mark needs a score above the best from before the run. First 2 > 0 holds; now the best
    // is already 2, and 2 > 2 does not.
    EndWith(2);
    Run("expect Canvas/ResultPanel/BestScore .Text.text == \"BEST 2\"\n");
    EXPECT_FALSE(Shown("Canvas/ResultPanel/NewBest")) << "a second 2 only equals the best";
}

TEST_F(ResultPanelBest, IsFilledAsThePanelAppearsSoTheScreenshotShowsIt) {
    Boot();
    prefs().SetInt("score", 10);
    ReloadScene();
    Frames(2);
    manager().PressStart();
    Frames(2);
    EndRunWith(2);
    manager().PressGameOverAdsNo();  // shows the panel and starts the capture at the end of this frame
    // Runs with no frames in between, so the label must be filled by the call above. Filled a
    // frame later, it would look right on screen but be missing from the captured picture.
    Run("expect Canvas/ResultPanel/BestScore .Text.text == \"BEST 10\"\n");
    EXPECT_FALSE(Object("Canvas/ResultPanel/NewBest").activeSelf());

    // Gives the capture from the first result its frames to finish before the panel is closed and
    // the next run begins.
    Frames(3);
    manager().Refresh();
    manager().PressStart();
    Frames(2);
    EndRunWith(12);
    manager().PressGameOverAdsNo();
    Run("expect Canvas/ResultPanel/BestScore .Text.text == \"BEST 12\"\n");
    EXPECT_TRUE(Object("Canvas/ResultPanel/NewBest").activeSelf()) << "in the picture as on the screen";
}

TEST_F(PlayFeel, TheDesktopLeaderboardFillsAfterARun) {
    Boot();
    Frames(2);
    // The cast reaches Scores(), which the test reads from the desktop service; on another
    // implementation it gives null and the assertion stops the test.
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsSignedIn()) << "the local player is signed in at start";
    EXPECT_TRUE(service->Scores().empty()) << "no best yet, nothing reported";
    manager().PressStart();
    score().currentScore = 11;
    FlyOutOfTheTop();
    Frames(2);
    const std::vector<ScoreEntry> scores = service->Scores();
    ASSERT_EQ(scores.size(), 1u);
    // Points may be added between setting 11 and the end of the run, so the entry is held against
    // 11 as a lower limit and against bestScore exactly.
    EXPECT_GE(scores[0].score, 11);
    EXPECT_EQ(scores[0].score, score().bestScore);
}

TEST_F(PlayFeel, ARunWithAContinueIsOneEntryOnTheBoard) {
    Boot();
    // Fixes the game's clock so that the date on the entry can be compared with a known text.
    Run("clock = 2026-05-07T09:00:00");
    Frames(2);
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    manager().PressStart();
    score().currentScore = 10;
    FlyOutOfTheTop();  // a new best, and the continue offer
    Frames(2);
    ASSERT_EQ(service->Scores().size(), 1u);
    PressWhenReady("Canvas/ContinuePanel/BtnContinue");
    // Longer than the 1.5 s countdown, so the character is released without a tap and the same run
    // can end a second time.
    Seconds(2);  // released again
    score().currentScore = 20;
    FlyOutOfTheTop();  // the same run beats its own best
    Frames(2);
    std::vector<ScoreEntry> scores = service->Scores();
    ASSERT_EQ(scores.size(), 1u) << "a continue makes no second entry";
    EXPECT_EQ(scores[0].score, score().bestScore);
    EXPECT_GE(scores[0].score, 20);
    manager().PlayAgain();  // a new run is a new entry
    Frames(2);
    // Taken from the entry on the board, not from the 20 set above, because the run may have
    // scored more. Five points on top make the new run a new best in either case.
    score().currentScore = static_cast<std::int32_t>(scores[0].score) + 5;
    FlyOutOfTheTop();
    Frames(2);
    scores = service->Scores();
    ASSERT_EQ(scores.size(), 2u);
    // Entries come best first, so the new run stands at index 0 and the older one at index 1.
    EXPECT_EQ(scores[0].score, score().bestScore);
    EXPECT_EQ(BoardDate(scores[0].reportedAtMs), "7 May 2026") << "the game's own date";
}

TEST_F(PlayFeel, TheBoardShowsTenRowsWithTheirDatesAndMarksThePlayersBest) {
    Boot();
    Run("clock = 2026-05-07T09:00:00");
    Frames(2);
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    // Twelve scores, one a day from 7 May. Sorted they read 40, 40, 31, 25, 18, 14, 12, 9, 7, 5,
    // 3, 2, so the tenth row is the 5, reported eleventh and hence dated 17 May, and the 3 and the
    // 2 drop off the board.
    for (int points : {3, 40, 12, 7, 40, 25, 9, 18, 2, 31, 5, 14}) {
        service->ReportScore(points, "");
        Run("clock +24h");
    }
    prefs().SetInt("score", 40);
    service->ShowLeaderboard();
    Frames(3);
    const auto text = [this](const std::string& path) {
        return Object("LeaderboardOverlay/Rows/" + path).GetComponent<Text>()->text;
    };
    struct RowCase {
        int row;
        const char* rank;
        const char* points;
        const char* date;
        bool best;
    };
    // The two 40s test the tie: the earlier one, of 8 May, comes first and alone has the star,
    // although both equal the stored best. The second still gets rank 2, not a shared 1.
    for (const RowCase& c : {RowCase{0, "1.", "40", "8 May 2026", true}, RowCase{1, "2.", "40", "11 May 2026", false},
                             RowCase{2, "3.", "31", "16 May 2026", false}, RowCase{9, "10.", "5", "17 May 2026", false}}) {
        const std::string row = "Row" + std::to_string(c.row);
        EXPECT_EQ(text(row + "/Rank"), c.rank) << row;
        EXPECT_EQ(text(row + "/Score"), c.points) << row;
        EXPECT_EQ(text(row + "/Date"), c.date) << row;
        EXPECT_EQ(console->FindObject("LeaderboardOverlay/Rows/" + row + "/Star") != nullptr, c.best) << row;
    }
    // Rows count from 0, so Row10 would be the eleventh.
    EXPECT_EQ(console->FindObject("LeaderboardOverlay/Rows/Row10"), nullptr) << "ten rows at most";
}

TEST_F(PlayFeel, EveryFoodKindStepHasItsFallingParticles) {
    Boot();
    Frames(2);
    StartUntouchableRun();
    auto* first = Object("Field/Particles1").GetComponent<ParticleSystem>();
    auto* second = Object("Field/Particles2").GetComponent<ParticleSystem>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int steps = 0;
    // 5400 frames, which is 90 seconds at 60 frames a second: enough for many steps, and so for
    // draws on both sides of the limit.
    for (int i = 0; i < 60 * 90; ++i) {
        Frames(1);
        // The timer counts down from about 5. One frame of 1/60 s already takes it to 4.983, below
        // 4.99, so a step is seen in the frame of its reset and not counted twice.
        if (generator().timer < 4.99f) continue;  // the step has just run and reset the timer
        ++steps;
        // A draw below 70 picks the first system, any other the second. Only the chosen one is
        // checked, as the other may still be playing from an earlier step.
        const bool firstChosen = generator().randomParticle < 70;
        EXPECT_TRUE(firstChosen ? first->isPlaying() : second->isPlaying())
            << "step " << steps << " at frame " << engine().time().frameCount << ", draw " << generator().randomParticle;
    }
    // Without a lower limit the test would pass even if no step had ever been noticed and nothing
    // had been compared.
    EXPECT_GE(steps, 10);
}

TEST_F(PlayFeel, TheScoreAndTheHomeCaptionsCarryTheirHaloInTheirOwnText) {
    Boot();
    Frames(2);
    for (const char* path : {"Canvas/ScoreLabel", "Canvas/Menu/Title", "Canvas/Menu/PressPlay", "Canvas/ResumeCount"}) {
        const Text* text = Object(path).GetComponent<Text>();
        EXPECT_GT(text->outlineWidth, 0) << path;
        EXPECT_EQ(console->FindObject(std::string(path) + "Outline"), nullptr) << path << ": no separate halo copy";
    }
    StartUntouchableRun();
    score().currentScore = 27;
    Frames(2);
    Run("expect Canvas/ScoreLabel .Text.text == \"27\"\n");
}

TEST_F(PlayFeel, EveryPointMakesTheScorePopAndSettleBack) {
    Boot();
    Frames(2);
    StartUntouchableRun();
    generator().speed = 0;  // the chain stands (all but) still: no food reaches the score line meanwhile
    Frames(2);
    // A reference to the live transform, so each check below reads the scale of that moment.
    const Transform& label = Object("Canvas/ScoreLabel").transform();
    EXPECT_FLOAT_EQ(label.localScale().x, 1) << "the first 0 of a run does not pop";
    score().currentScore += 1;
    // Three frames are meant to catch the pop while it is still large; half a second later it must
    // be over and the scale back at exactly 1.
    Frames(3);
    EXPECT_GT(label.localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(label.localScale().x, label.localScale().y);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(label.localScale().x, 1);
}

TEST_F(PlayFeel, TapToFlyShowsOverTheHeldCharacterUntilItsFirstTap) {
    Boot();
    Frames(2);
    const Text& hint = *Object("Field/TapHint").GetComponent<Text>();
    EXPECT_FALSE(hint.enabled()) << "not on the home screen";
    manager().PressStart();
    // Also takes the run past its first flap guard, without which the tap below would be ignored
    // and the hint would stay.
    Seconds(1);
    EXPECT_TRUE(hint.enabled());
    EXPECT_EQ(hint.text, "Tap to fly!");
    EXPECT_GT(Object("Field/TapHint").transform().position().y,
              Object("Field/StandartSkins/Player0").transform().position().y);
    Run("tap 135 300\n");
    Frames(2);
    EXPECT_FALSE(hint.enabled()) << "gone with the first flap";
}

TEST_F(PlayFeel, TheWindowsBandsWearTheSkysTintAndDimWithThePanels) {
    Boot();
    Frames(2);
    const Camera& camera = *Object("Main Camera").GetComponent<Camera>();
    // A copy taken before the tint changes, whereas `camera` is a reference and follows the scene.
    // The checks need both: the old colour and the current one.
    const Color sky = camera.backgroundColor;
    // Halves red alone. The camera's colour is multiplied channel by channel, so red must come out
    // at half the old sky and green unchanged.
    Object("Back/Background").GetComponent<Image>()->color = {0.5f, 1, 1, 1};
    Frames(1);
    EXPECT_FLOAT_EQ(camera.backgroundColor.r, sky.r * 0.5f);
    EXPECT_FLOAT_EQ(camera.backgroundColor.g, sky.g);
    manager().SettingsAction();
    Frames(1);
    EXPECT_LT(camera.backgroundColor.g, sky.g * 0.7f) << "dimmed with the settings' dim layer";
    manager().CloseSettingsAction();
    Frames(1);
    // Back to exactly the old value: the dimming is worked out anew from the base colour and does
    // not pile up from one frame to the next.
    EXPECT_FLOAT_EQ(camera.backgroundColor.g, sky.g);
}

// PopScaleAt depends on its arguments alone, so no scene is booted. With a peak of 1.3 over 0.3 s
// the top is reached at 0.06 s, a fifth of the time; the rest is the way back to 1.
TEST(ScorePop, RisesFastThenEasesBack) {
    EXPECT_FLOAT_EQ(ScoreLabel::PopScaleAt(0, 1.3f, 0.3f), 1);
    EXPECT_FLOAT_EQ(ScoreLabel::PopScaleAt(0.06f, 1.3f, 0.3f), 1.3f);
    EXPECT_GT(ScoreLabel::PopScaleAt(0.1f, 1.3f, 0.3f), ScoreLabel::PopScaleAt(0.2f, 1.3f, 0.3f));
    EXPECT_FLOAT_EQ(ScoreLabel::PopScaleAt(0.3f, 1.3f, 0.3f), 1);
}

TEST_F(PlayFeel, TheVolumeSlidersAreAppliedAndRemembered) {
    Boot();
    Frames(2);
    auto* audio = engine().Service<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FLOAT_EQ(audio->GroupVolume(AudioGroup::Music), 1) << "no key yet: full volume";
    Run("press Canvas/Menu/BottomPanel/SettingsButton\nframes 3\n"
        "call Canvas/Settings/MusicVolume Slider.SetValue 0.4\n"
        "call Canvas/Settings/EffectsVolume Slider.SetValue 0.75\nframes 1\n");
    EXPECT_FLOAT_EQ(audio->GroupVolume(AudioGroup::Music), 0.4f);
    EXPECT_FLOAT_EQ(audio->GroupVolume(AudioGroup::Effects), 0.75f);
    // Volumes are stored as whole percent: 0.4 becomes 40 and 0.75 becomes 75.
    EXPECT_EQ(prefs().GetInt("musicVolume"), 40);
    EXPECT_EQ(prefs().GetInt("effectsVolume"), 75);

    // The audio service outlives the reload and would simply keep its 0.4. Setting it to 1 first
    // means that the 0.4 read afterwards must have come from the stored key.
    audio->SetGroupVolume(AudioGroup::Music, 1);
    ReloadScene();
    Frames(2);
    EXPECT_FLOAT_EQ(audio->GroupVolume(AudioGroup::Music), 0.4f);
    Run("expect Canvas/Settings/MusicVolume .Slider.value == 0.4\n"
        "expect Canvas/Settings/EffectsVolume .Slider.value == 0.75\n");
    Run("press Canvas/Menu/BottomPanel/SoundButton\nframes 2\n");
    EXPECT_FLOAT_EQ(audio->GroupVolume(AudioGroup::Music), 0.4f) << "the sound switch is a separate control";
}

struct HelpCase {
    const char* name;
    // The prize held during the run, or -1 for none.
    int winIndex;
    bool helped;
};

class PrizeMarks : public PlayFeel, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(PrizeMarks, TheBoardMarksTheRunsAHelpingPrizeWasRunningIn) {
    Boot();
    // The prize is set before the first frames and the start, so it is already running when the
    // run begins.
    if (GetParam().winIndex >= 0) HoldPrize(GetParam().winIndex);
    else prefs().SetInt("winIndex", -1);
    Frames(2);
    manager().PressStart();
    score().currentScore = 9;
    FlyOutOfTheTop();
    Frames(2);
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    const std::vector<ScoreEntry> scores = service->Scores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].helped, GetParam().helped);
    service->ShowLeaderboard();
    Frames(3);
    // Read from the entry, since food scored on the way out or a doubling prize can lift it above
    // the 9 set here.
    const std::string best = std::to_string(scores[0].score);
    Run("expect LeaderboardOverlay/Rows/Row0/Score .Text.text == \"" + best + "\"\n" +
        "expect LeaderboardOverlay/Rows/Row0/Note .Text.text == \"" + (GetParam().helped ? "prize" : "") + "\"\n");
}

// Prizes that help to score or survive set the mark; a new background or new particles change only
// the looks and leave the note empty, just like no prize at all.
INSTANTIATE_TEST_SUITE_P(Prizes, PrizeMarks,
                         ::testing::Values(HelpCase{"DoubleScore", 0, true}, HelpCase{"Bot", 4, true},
                                           HelpCase{"ExtraLife", 5, true}, HelpCase{"NewBackground", 1, false},
                                           HelpCase{"NewParticles", 3, false}, HelpCase{"None", -1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayFeel, ASignInReportsAKeptBestOnlyWhenTheBoardLacksIt) {
    Boot();
    prefs().SetInt("score", 20);
    // The reload signs the player in again with a stored best of 20 that the empty board lacks, so
    // it is reported. At the second reload the board already has it, and nothing may be added.
    ReloadScene();
    Frames(2);
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->BestScore(""), 20);
    ReloadScene();
    Frames(2);
    EXPECT_EQ(service->Scores().size(), 1u) << "the next start adds no second row of the same best";
}

TEST_F(PlayFeel, AScoreReportedOfflineIsOneRowOnceTheLeaderboardsIdIsKnown) {
    Boot();
    prefs().SetInt("score", 20);
    ReloadScene();  // offline: the id is not read, and the kept best is filed under an empty id
    Frames(2);
    auto* service = dynamic_cast<DesktopGameService*>(engine().Service<GameService>());
    ASSERT_NE(service, nullptr);
    // The empty id is the starting point of this test: the entry exists but is filed under no
    // leaderboard yet.
    ASSERT_EQ(manager().leaderbordId, "");
    ASSERT_EQ(service->Scores().size(), 1u);

    prefs().SetInt("launchNet", 1);  // the next start is online: the id is read at once
    ReloadScene();
    Frames(2);
    const std::string id = manager().leaderbordId;
    ASSERT_NE(id, "");
    std::vector<ScoreEntry> scores = service->Scores();
    // Once the id is known, the entry under the empty id has to move to it. Reporting the best
    // anew beside the old entry would give two rows for one score.
    ASSERT_EQ(scores.size(), 1u) << "one entry per score";
    EXPECT_EQ(scores[0].leaderboardId, id);
    EXPECT_EQ(scores[0].score, 20);

    prefs().SetInt("launchNet", 0);
    ReloadScene();  // offline again: the best is on file already
    Frames(2);
    EXPECT_EQ(service->Scores().size(), 1u);
    manager().PressStart();
    score().currentScore = 25;
    FlyOutOfTheTop();  // a new best, reported while the id is unknown
    Frames(2);
    // Reads the id in the middle of the session, without a reload, so the move to the known id
    // must work on this path too.
    manager().LoadFilesTxt();  // the connection comes back in this run
    Frames(2);
    scores = service->Scores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_GE(scores[0].score, 25);
    EXPECT_EQ(scores[1].score, 20);
    // Neither the old nor the new entry may be left under the empty id, or the board would list
    // them apart.
    for (const ScoreEntry& entry : scores) EXPECT_EQ(entry.leaderboardId, id);
    service->ShowLeaderboard();
    Frames(3);
    EXPECT_EQ(Object("LeaderboardOverlay/Rows/Row0/Score").GetComponent<Text>()->text, std::to_string(scores[0].score));
    EXPECT_EQ(Object("LeaderboardOverlay/Rows/Row1/Score").GetComponent<Text>()->text, "20");
    EXPECT_EQ(console->FindObject("LeaderboardOverlay/Rows/Row2"), nullptr);
}

TEST_F(PlayFeel, AStillScreenAsksForTheLowFrameRateAndARunForTheFullOne) {
    Boot();
    Frames(2);
    // Reads the flag anew at each call; it is worked out as frames run, hence the frames before
    // each check.
    const auto still = [this] { return engine().time().still; };
    EXPECT_FALSE(still()) << "the home screen moves";
    Run("press Canvas/Menu/BottomPanel/SettingsButton\nframes 3\n");
    EXPECT_TRUE(still());
    Run("key escape\nframes 3\n");
    EXPECT_FALSE(still());
    StartUntouchableRun();
    Frames(2);
    EXPECT_FALSE(still());
    Run("key p\nframes 2\n");
    EXPECT_TRUE(still()) << "paused";
    // Waits out the pause panel's guard, as Enter stands for a press on its button. The flag has
    // to drop as soon as the count begins, while the field itself is still frozen.
    Seconds(0.45);
    Run("key enter\nframes 2\n");
    EXPECT_FALSE(still()) << "the 3-2-1 counts at the full rate";
}

}  // namespace
}  // namespace qb::test

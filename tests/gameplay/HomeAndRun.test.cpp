// The home screen, starting a run, jumping, the height band and the sound switch, on the real scene.
#include "tests/support/GameScenario.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

// What the game logs while `run` goes, without the lines reaching standard error.
template <class Run>
std::string LoggedWhile(const std::string& file, Run run) {
    // The file is set and standard error silenced before `run` starts, so everything logged from
    // its first call on is caught. Both settings are changed again before the file is opened for
    // reading. Standard error comes back on whatever its state was before the call.
    SetLogFile(file);
    SetLogToStderr(false);
    run();
    SetLogToStderr(true);
    SetLogFile("");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GameScenario, APlainStartLogsNothingAboutTheClosedWheel) {
    // Boot runs inside the capture, so lines logged while the scene loads and starts count too.
    // FortunaAction is then called twice with five frames after each call, which gives the updates
    // that follow it a chance to log.
    const std::string logged = LoggedWhile(temp.File("log.txt"), [&] {
        Boot();
        Frames(30);
        Run("call Wheel/FortunaScreen Fortuna.FortunaAction\nframes 5\ncall Wheel/FortunaScreen Fortuna.FortunaAction\n"
            "frames 5\n");
    });
    EXPECT_EQ(logged.find("scaled to zero"), std::string::npos) << logged;
    // Broader than the check above: any logged path of an object below Wheel fails the test,
    // whatever the message says. The whole log is printed on failure.
    EXPECT_EQ(logged.find("Wheel/"), std::string::npos) << logged;
}

TEST_F(GameScenario, ASettingsFileThatIsAFolderIsLogged) {
    const std::string logged = LoggedWhile(temp.File("log.txt"), [&] {
        // Boot calls this before it constructs the Session, so the game only ever sees the
        // replaced assets folder.
        Boot("SampleScene", [this](Options&, Folders& folders) {
            namespace fs = std::filesystem;
            const fs::path assets = temp.File("assets");
            // Creates the parent folder as well, so the links made below have a place to go.
            fs::create_directories(assets / "settings.json");
            for (const fs::directory_entry& entry : fs::directory_iterator(folders.assets)) {
                // The name settings.json is already taken by the folder just made, and linking
                // over it would throw. Everything else is linked rather than copied, so the game
                // finds its usual assets.
                if (entry.path().filename() != "settings.json")
                    fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
            }
            // Must come after the loop, which still reads the real assets folder through
            // `folders.assets`.
            folders.assets = assets.string();
        });
        Frames(2);
    });
    EXPECT_NE(logged.find("settings.json: a folder, not a file"), std::string::npos) << logged;
}

TEST_F(GameScenario, AFreshStoreShowsTheHomeScreenWithSoundOnAndNoBestScore) {
    Boot();
    Frames(3);
    Run("expect GameManager GameManager.gameStatus == 0\n"
        "expect GameManager GameManager.soundStatus == 0\n"
        "expect Canvas/Menu/BottomPanel/SoundButton Image.sprite == \"Images/MusicOn\"\n"
        "expect Field/Score Score.bestScore == 0\n"
        "expect Canvas/Menu/BestScore .Text.text == \"0\"\n"
        "expect Field/StandartSkins/Player0 .Rigidbody2D.simulated == false\n"
        "expect Field/StandartSkins/Player0 .localPosition[1] == 30\n"
        "expect Canvas/Menu .active == true\n"
        "pref get soundStatus\n");
    // The stored key is checked through the console because null tells a missing key from a stored
    // 0, a difference the soundStatus field, expected to be 0 above, can't show.
    EXPECT_NE(out.str().find("soundStatus = null"), std::string::npos) << "nothing written at start";
}

TEST_F(GameScenario, TheStartControlStartsARunAndTheCharacterHangsUntilTheFirstTap) {
    Boot();
    Frames(2);
    Run("press Canvas/Menu/StartButton\nframes 2\n"
        "expect GameManager GameManager.gameStatus == 1\n"
        "expect Canvas/Menu .active == false\n"
        "expect Field/StandartSkins/Player0 .Rigidbody2D.simulated == true\n"
        "expect Field/StandartSkins/Player0 .Rigidbody2D.bodyType == \"Static\"\n"
        "expect Field/StandartSkins/Player0 .Rigidbody2D.constraints == [\"freezePositionX\", \"freezeRotation\"]\n"
        "frames 30\n"
        "expect Field/StandartSkins/Player0 .localPosition[1] == 30\n");
    // Every tap sets the upward speed to exactly 3 world units per second; it never adds up.
    for (int i = 0; i < 5; ++i) {
        // The point is the middle of the 270 by 480 frame Boot sets up. The one frame lets the
        // game handle the tap before the speed is read.
        Run("tap 135 240\nframes 1\n");
        EXPECT_FLOAT_EQ(body().velocity().y, 3) << "tap " << i;
        EXPECT_EQ(body().bodyType(), RigidbodyType2D::Dynamic);
        // Gravity has to pull the speed below 3 before the next tap, otherwise the loop would
        // prove little. If a tap added 3 to a remaining speed of, say, 2.5, the next check would
        // read 5.5 instead of 3.
        Frames(2);
        EXPECT_LT(body().velocity().y, 3) << "gravity acts between taps";
    }
}

TEST_F(GameScenario, LeavingTheHeightBandEndsTheRunWithTheContinueOffer) {
    Boot();
    Frames(2);
    manager().PressStart();
    FlyOutOfTheTop();
    // Read before any further frame runs, so this is the height at which the run ended.
    EXPECT_GT(Object("Field/StandartSkins/Player0").transform().position().y, Player::kBandTop);
    EXPECT_EQ(player().updateCount, 1);
    // Leaving the band takes the body out of the simulation, while the end by contact is checked
    // through a static body and a trigger collider instead.
    EXPECT_FALSE(body().simulated());
    // The panel and the static body type are checked only after these frames.
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/ContinuePanel"));
    EXPECT_FALSE(Shown("Canvas/ResultPanel"));
    EXPECT_EQ(manager().gameOverCount, 1);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static) << "made static by the frames after the exit";
}

TEST_F(GameScenario, TouchingTheChainEndsTheRun) {
    Boot();
    Frames(2);
    manager().PressStart();
    Seconds(0.25);  // past the start's guard against a double-click's second flap
    // The tap releases the character: until then its body is static and would hang at the start
    // height without ever reaching the chain.
    Run("tap 135 240\n");
    // Falling onto the chain below.
    for (int i = 0; i < 300 && manager().gameStatus == GameManager::kPlaying; ++i) Frames(1);
    // The wait is capped at 300 frames, so a character that never touches anything fails here
    // instead of hanging the test.
    ASSERT_EQ(manager().gameStatus, GameManager::kEnded);
    EXPECT_EQ(body().bodyType(), RigidbodyType2D::Static);
    // As a trigger the character's collider still reports overlaps but no longer collides solidly
    // with the chain.
    EXPECT_TRUE(Object("Field/StandartSkins/Player0").GetComponent<PolygonCollider2D>()->isTrigger());
    std::vector<GameObject*> items;
    // Collects the chain's items by tag into the caller's vector. Each one must have its capsule
    // switched off once the run is over.
    engine().scene().FindWithTag("Sausage", items);
    for (GameObject* item : items) EXPECT_FALSE(item->GetComponent<CapsuleCollider2D>()->enabled()) << item->Path();
}

TEST_F(GameScenario, TheSoundSwitchIsRememberedAcrossARestart) {
    Boot();
    Frames(2);
    Run("press Canvas/Menu/BottomPanel/SoundButton\nframes 2\n"
        "expect Canvas/Menu/BottomPanel/SoundButton Image.sprite == \"Images/MusicOff\"\n"
        "expect BackgroundMusic .AudioSource.volume == 0\n"
        "expect Field/StandartSkins/Player0 .AudioSource.volume == 0\n"
        "pref get soundStatus\n");
    // Sound off is stored as 1, the reverse of what the name may suggest; 0 or no value means on.
    EXPECT_NE(out.str().find("soundStatus = 1"), std::string::npos);
    // The restart is a scene reload within the same session: the scene's objects are built anew,
    // while the preference store stays and carries the choice over.
    ReloadScene();
    Frames(2);
    Run("expect Canvas/Menu/BottomPanel/SoundButton Image.sprite == \"Images/MusicOff\"\n"
        "expect GameManager .AudioSource.volume == 0\n"
        "expect BackgroundMusic .AudioSource.volume == 0\n"
        "press Canvas/Menu/BottomPanel/SoundButton\nframes 2\n"
        "expect BackgroundMusic .AudioSource.volume == 1\n");
}

TEST_F(GameScenario, AStoredSoundStatusOtherThanOneCountsAsOn) {
    Boot();
    // The store is reached through the session, so it can only be written after Boot. The reload
    // then makes the scene start from the value 2.
    prefs().SetInt("soundStatus", 2);
    ReloadScene();
    Frames(2);
    Run("expect Canvas/Menu/BottomPanel/SoundButton Image.sprite == \"Images/MusicOn\"\n"
        "expect Field/StandartSkins/Player0 .AudioSource.volume == 1\n"
        "call GameManager GameManager.Sound\n"
        "pref get soundStatus\n");
    // Switching doesn't simply flip on and off here. From a fresh store the switch stores 1 and
    // mutes, but from 2, which already counts as on, it stores 0, so it takes a second switch to
    // mute.
    EXPECT_NE(out.str().find("soundStatus = 0"), std::string::npos) << "the first switch stores 0 and the sound stays on";
}

TEST_F(GameScenario, SettingsOpenAndCloseOverTheHomeScreen) {
    Boot();
    Frames(2);
    // The bottom panel is hidden while the settings are open and has to come back when they close,
    // so both objects are checked at each step.
    Run("press Canvas/Menu/BottomPanel/SettingsButton\nframes 2\n"
        "expect Canvas/Settings .active == true\n"
        "expect Canvas/Menu/BottomPanel .active == false\n"
        "press Canvas/Settings/CloseButton\nframes 2\n"
        "expect Canvas/Settings .active == false\n"
        "expect Canvas/Menu/BottomPanel .active == true\n");
}

}  // namespace
}  // namespace qb::test

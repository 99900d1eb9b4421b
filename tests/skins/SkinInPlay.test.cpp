// The character that plays is the one shown, whatever picked it and whenever: a pick on the home strip
// while a custom character is in use, the picker's tab cycling after a start, and where a custom
// character stands in the field.
#include "tests/skins/SkinScenario.h"

#include "platform/physics/Rigidbody2D.h"

namespace qb::test {
namespace {

class SkinInPlay : public SkinScenario {
protected:
    // The character named `player` is the one shown: it is in the scene's visible tree, and the other
    // kind's characters are not.
    void ExpectPlayerShownAlone() {
        GameObject* player = manager().player;
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->activeInHierarchy()) << player->name();
        const bool custom = player->GetComponent<SelfSkin>() != nullptr;
        EXPECT_EQ(manager().mySkins->activeInHierarchy(), custom);
        EXPECT_EQ(manager().standartSkins->activeInHierarchy(), !custom);
    }
    void CloseThePicker() { Run("call Canvas/OpenSkin SkinPanel.Close\nframes 2\n"); }
};

TEST_F(SkinInPlay, AHomeStripPickWhileACustomCharacterIsInUsePlaysTheReadyMadeOne) {
    Boot();
    Seconds(1.5);  // past the start-up's own selections
    SaveNew(2);
    CloseThePicker();
    ASSERT_EQ(manager().player, FaceOfSkin(0));
    Run("call \"Canvas/Menu/SkinsStrip/Content/Element (3)\" Button.Press\nframes 2\n");
    EXPECT_EQ(manager().player, manager().Skins[3]);
    ExpectPlayerShownAlone();
    manager().PressStart();
    Frames(2);
    FlyOutOfTheTop();
    EXPECT_EQ(manager().gameOverCount, 1) << "the run ends";
    // And back: a custom pick in the picker shows the custom character again.
    manager().Refresh();
    Frames(2);
    skins().SelectSkin(0);
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    ExpectPlayerShownAlone();
}

TEST_F(SkinInPlay, TheTabCyclingAfterAStartWaitsForTheHomeScreen) {
    Boot();
    Frames(2);
    SaveNew(1);
    SaveNew(2);
    skins().SelectSkin(1);
    manager().SkinAction(4);  // a ready-made character in use, custom ones stored
    ReloadScene();
    Seconds(1.5);
    CloseThePicker();
    ASSERT_EQ(manager().player, manager().Skins[4]);
    StartUntouchableRun();
    GameObject* const started = manager().player;
    for (int i = 0; i < 5 * 60; ++i) {  // past both switches, at 3 s and 4 s
        Frames(1);
        ASSERT_EQ(manager().player, started) << "frame " << i;
        ASSERT_EQ(manager().gameStatus, GameManager::kPlaying);
    }
    manager().Refresh();
    Seconds(2);
    EXPECT_EQ(manager().player, manager().Skins[4]) << "the cycle ends on the kind in use";
    ExpectPlayerShownAlone();
}

// Custom and ready-made characters hang at one place before a run: the bot's line and the first tap
// are the same for both.
TEST_F(SkinInPlay, ACustomCharacterStandsWhereTheReadyMadeOnesStand) {
    Boot();
    Seconds(1.5);
    manager().PressStart();
    Frames(1);
    const Vec3 ready = manager().player->transform().position();
    manager().Refresh();
    Frames(2);
    SaveNew(5);
    CloseThePicker();
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(manager().player, FaceOfSkin(0)) << pass;
        manager().PressStart();
        Frames(1);
        const Vec3 custom = manager().player->transform().position();
        EXPECT_NEAR(custom.x, ready.x, 1e-3) << pass;
        EXPECT_NEAR(custom.y, ready.y, 1e-3) << pass;
        EXPECT_NEAR(custom.x, manager().play->transform().position().x, 1e-3) << "the bot's line";
        manager().Refresh();
        ReloadScene();  // and the same after a restart
        Seconds(1.5);
        CloseThePicker();
    }
}

}  // namespace
}  // namespace qb::test

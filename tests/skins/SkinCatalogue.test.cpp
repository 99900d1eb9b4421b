// The ready-made characters and the picker on the real scene.
#include "tests/skins/SkinScenario.h"

#include "platform/assets/Resources.h"
#include "platform/gfx/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "skins/PanelWarmup.h"

namespace qb::test {
namespace {

// Joins a family name and a decimal index into one preference key, with no separator or padding:
// Key("SkinsSubscribe", 5) gives "SkinsSubscribe5". The seeding loops and the checks both build
// their keys here, so they address the same entries.
std::string Key(const char* family, int i) { return std::string(family) + std::to_string(i); }

// An entry counts as highlighted while its Image component is enabled. The component is
// dereferenced unchecked, so the entry must carry one.
bool Highlighted(GameObject* entry) { return entry->GetComponent<Image>()->enabled(); }

TEST_F(SkinScenario, FirstStartMarksEverySkinAvailableThenSelectsSkinZero) {
    Boot();
    Frames(2);
    const std::size_t n = manager().Skins.size();
    // An assertion rather than an expectation, because the loops and fixed indices of the tests in
    // this file need at least 24 skins.
    ASSERT_GE(n, 24u);
    // The stored states are 1 for an available skin and 2 for the selected one. Skin 0 therefore
    // stands apart from the loop below, which starts at 1.
    EXPECT_EQ(Pref("SkinsSubscribe0"), 2);
    for (std::size_t i = 1; i < n; ++i) EXPECT_EQ(Pref(Key("SkinsSubscribe", static_cast<int>(i))), 1) << i;
    EXPECT_EQ(manager().player, manager().Skins[0]);
    EXPECT_EQ(manager().playerSource, manager().Skins[0]->GetComponent<AudioSource>());
    for (std::size_t i = 0; i < n; ++i) {
        // The comparison i == 0 is itself the expected value, so each pass proves either that skin
        // 0 is on or that another skin is off, in the scene, in the picker's grid and in the home
        // strip.
        EXPECT_EQ(manager().Skins[i]->activeSelf(), i == 0) << i;
        EXPECT_EQ(Highlighted(manager().SkinsElements[i]), i == 0) << i;
        EXPECT_EQ(Highlighted(manager().SkinsElementsHome[i]), i == 0) << i;
    }
    EXPECT_EQ(Object("Canvas/Menu/SkinsStrip/Content/Element (5)").GetComponent<Button>() != nullptr, true);
}

TEST_F(SkinScenario, AStoredChoiceOfTheCollectionIsAdoptedWhenNothingIsSelected) {
    Boot();
    // The first start has already stored 2 for skin 0. Writing 1 over all 24 states leaves no
    // selection, so the SkinsSimple3 value below is the one 2 left to be found.
    for (int i = 0; i < 24; ++i) prefs().SetInt(Key("SkinsSubscribe", i), 1);
    prefs().SetInt("SkinsSimple3", 2);
    ReloadScene();
    Frames(2);
    EXPECT_EQ(Pref("SkinsSubscribe3"), 2);
    EXPECT_EQ(manager().player, manager().Skins[3]);
    EXPECT_TRUE(manager().Skins[3]->activeSelf());
    EXPECT_FALSE(manager().Skins[0]->activeSelf());
}

TEST_F(SkinScenario, TwoStoredSelectionsShowBothUntilTheNextSkinActionKeepsOne) {
    Boot();
    // The conditional binds more loosely than ||, so this reads (i == 5 || i == 7) ? 2 : 1, and
    // exactly two skins are stored as selected.
    for (int i = 0; i < 24; ++i) prefs().SetInt(Key("SkinsSubscribe", i), i == 5 || i == 7 ? 2 : 1);
    ReloadScene();
    Frames(2);
    EXPECT_TRUE(manager().Skins[5]->activeSelf());
    EXPECT_TRUE(manager().Skins[7]->activeSelf());
    EXPECT_EQ(manager().player, manager().Skins[7]) << "the higher index is the character";
    // Entry 2 is neither of the two stored selections, so the loop below can show that both 5 and
    // 7 were put away, not just one of them.
    Run("call \"Canvas/Menu/SkinsStrip/Content/Element (2)\" Button.Press\nframes 1\n");
    int selected = 0;
    for (int i = 0; i < 24; ++i) {
        // Adds 1 for each state equal to 2. The sum proves that a single selection is left; the
        // other checks prove that it is skin 2.
        selected += Pref(Key("SkinsSubscribe", i)) == 2;
        EXPECT_EQ(manager().Skins[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(manager().player, manager().Skins[2]);
    EXPECT_EQ(manager().doneId, 2);
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_TRUE(Highlighted(manager().SkinsElements[2]));
}

TEST_F(SkinScenario, TheStripChangesTheCharacterAtOnceAndARunUsesIt) {
    Boot();
    Frames(2);
    // No frame is run before the next check, so the character has to change within the button's
    // own call.
    Run("call \"Canvas/Menu/SkinsStrip/Content/Element (9)\" Button.Press\n");
    EXPECT_EQ(manager().player, manager().Skins[9]);
    manager().PressStart();
    Frames(2);
    EXPECT_TRUE(manager().Skins[9]->GetComponent<Rigidbody2D>()->simulated());
    // Asks for the state in the hierarchy, which also takes the parents into account, after the
    // run has begun with skin 9.
    EXPECT_FALSE(manager().Skins[0]->activeInHierarchy());
}

TEST_F(SkinScenario, TheCustomTabWithoutCustomSkinsShowsTheNoticeAndKeepsThePromptHidden) {
    Boot();
    Frames(2);
    // The tab number runs opposite to the stored kind: SwitchSkins(0) opens the custom tab, while
    // a skinType of 0 means a ready-made skin and 1 a custom one.
    manager().SwitchSkins(0);
    Seconds(0.3);
    EXPECT_FALSE(Shown("Canvas/Menu/PressPlay"));
    EXPECT_TRUE(manager().noSkinsFound[0]->activeSelf());
    EXPECT_FALSE(manager().skinStoreDelete->activeSelf());
}

TEST_F(SkinScenario, TheEmptyCustomTabCoversTheGridAndOpensTheEditor) {
    Boot();
    Frames(2);
    // The adjacent literals form one script, run in order: open the picker, go to the custom tab,
    // check that the notice is up, then press the button inside that notice. The final 0.1 seconds
    // pass before the new skin's face is looked for.
    Run("call Canvas/Menu/SkinsButton Button.Press\nframes 1\n"
        "call Canvas/OpenSkin/TabMine Button.Press\nframes 1\n"
        "expect Canvas/OpenSkin/NoSkins .active == true\n"
        "call Canvas/OpenSkin/NoSkins/NewSkin Button.Press\nseconds 0.1\n");
    EXPECT_TRUE(skins().IsEditorOpen());
    EXPECT_FALSE(Shown("Canvas/OpenSkin"));
    EXPECT_NE(skins().currentSkinStructure.face, nullptr);
}

TEST_F(SkinScenario, ATabSwitchCancelsEveryPendingCallOfTheController) {
    Boot();
    Frames(2);
    manager().PressStart();
    // Without a pending call here, the cancellation checked below would prove nothing.
    ASSERT_TRUE(manager().IsInvoking());
    manager().SwitchSkins(1);
    EXPECT_FALSE(Object("Canvas/Menu/PressPlay").activeSelf()) << "hidden while the switch settles";
    // Time has to pass before the flag is read: right after the switch it would be false even if
    // EnableBotPlay were still waiting to run.
    Seconds(3.5);
    EXPECT_FALSE(manager().dezactivateBotDistance) << "EnableBotPlay was cancelled";
    EXPECT_TRUE(Object("Canvas/Menu/PressPlay").activeSelf()) << "SwitchSkinsHelp ran";
}

TEST_F(SkinScenario, CancellingThePickerReturnsToTheSkinItOpenedWith) {
    Boot();
    Seconds(1.2);  // the start-up call records the return point
    Run("call Canvas/Menu/SkinsButton Button.Press\nframes 1\n");
    EXPECT_TRUE(Shown("Canvas/OpenSkin"));
    // Picking in the open picker changes the character before anything is confirmed. Cancel must
    // therefore undo it: the return point is skin 0, the pick makes it 6, and Cancel brings back
    // 0.
    manager().SkinAction(6);
    EXPECT_EQ(manager().player, manager().Skins[6]);
    Run("call Canvas/OpenSkin/Cancel Button.Press\nframes 1\n");
    EXPECT_FALSE(Shown("Canvas/OpenSkin"));
    EXPECT_EQ(manager().player, manager().Skins[0]);
    EXPECT_EQ(Pref("skinType"), 0);
}

TEST_F(SkinScenario, ConfirmingTheCustomTabWithoutCustomSkinsConfirmsTheReadyMadeKind) {
    Boot();
    Seconds(1.2);
    // The custom tab is open when the choice is confirmed, but there is no custom skin to use, so
    // both the kind in use and the remembered kind must end as 0.
    manager().SwitchSkins(0);
    manager().DoneSkinAction();
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_EQ(Pref("skinTypeRemember"), 0);
    EXPECT_EQ(manager().player, manager().Skins[0]);
}

TEST_F(SkinScenario, TheChosenCharacterIsStillChosenAfterARestart) {
    Boot();
    Frames(2);
    // The choice is not confirmed with DoneSkinAction before the reload, so this call alone must
    // store it. It also has to put skin 0 back from 2 to 1, or the restart would find two
    // selections.
    manager().SkinAction(11);
    ReloadScene();
    Frames(2);
    EXPECT_EQ(manager().player, manager().Skins[11]);
    EXPECT_EQ(Pref("SkinsSubscribe11"), 2);
    EXPECT_EQ(Pref("SkinsSubscribe0"), 1);
}

TEST_F(SkinScenario, ComingHomeReappliesTheReadyMadeSkin) {
    Boot();
    Frames(2);
    // Skin 4 rather than 0, so that falling back to the first skin on the way home would be
    // noticed.
    manager().SkinAction(4);
    manager().PressStart();
    FlyOutOfTheTop();
    manager().PressGameOverAds(1);
    Frames(5);
    manager().Refresh();
    Frames(2);
    EXPECT_EQ(manager().player, manager().Skins[4]);
    EXPECT_TRUE(manager().Skins[4]->activeSelf());
    // The flight moved the character far from its start, so coming home has to restore its height
    // as well as its selection.
    EXPECT_FLOAT_EQ(manager().player->transform().localPosition().y, GameManager::kStartHeight);
}

// The pictures of the panels a plain start and a run never show (the picker, the editor, the settings,
// the documents) are not made at start, only once the home screen comes to rest (four seconds without
// input); the wheel's, whose button is the likeliest first tap, right after the end-of-run panels'.
TEST_F(SkinScenario, TheClosedPanelsPicturesAreMadeOnceTheHomeScreenRests) {
    Boot();
    const PanelWarmup& warmup = *Object("GameManager").GetComponent<PanelWarmup>();
    const Resources& resources = *engine().Service<Resources>();
    // A sample of the pictures that wait for the rest. The same three are checked on both sides of
    // it, so the second check cannot pass merely because they were loaded from the beginning.
    const char* const atRest[] = {"Images/Skin/Stage", "Images/Skin/PagesBack", "Images/Skin/TabOff"};
    // Three seconds stay below the four the home screen needs to rest; the four further seconds
    // below make seven, well past it.
    Seconds(3);
    EXPECT_TRUE(warmup.firstDone()) << "the end-of-run panels and the wheel are made from the start";
    EXPECT_FALSE(warmup.done());
    EXPECT_TRUE(resources.IsLoaded("Images/Fortuna/Wheel")) << "the wheel before the home screen rests";
    for (const char* picture : atRest) EXPECT_FALSE(resources.IsLoaded(picture)) << picture << " before it rests";
    Seconds(4);
    ASSERT_TRUE(warmup.done());
    for (const char* picture : atRest) EXPECT_TRUE(resources.IsLoaded(picture)) << picture << " once it rests";
}

// With no spin to take (the wheel's badge hidden), the wheel is no likelier a first tap than the rest:
// its pictures wait for the home screen's rest with theirs.
TEST_F(SkinScenario, TheWheelsPicturesWaitForTheRestWhileItHasNoSpinToGive) {
    Boot();
    // The clock and the stored time are both set before CheckTime, which then decides from them
    // whether the badge shows.
    Run("clock = 2026-05-07T09:00:00");
    engine().Service<PreferenceStore>()->SetString("openTime", "8/7/5/3");
    Run("call Wheel/FortunaScreen Fortuna.CheckTime\n");
    // The hidden badge is the premise of the test: with a spin on offer the wheel's pictures would
    // be made early and the checks below would fail for another reason.
    ASSERT_FALSE(Shown("Canvas/Menu/FortuneButton/Ready"));
    const Resources& resources = *engine().Service<Resources>();
    Seconds(3);
    // The first batch counts as finished although the wheel is not in it, so firstDone() alone
    // does not tell whether the wheel's pictures exist.
    EXPECT_TRUE(Object("GameManager").GetComponent<PanelWarmup>()->firstDone());
    EXPECT_FALSE(resources.IsLoaded("Images/Fortuna/Wheel")) << "made before the home screen rests";
    Seconds(4);
    ASSERT_TRUE(Object("GameManager").GetComponent<PanelWarmup>()->done());
    EXPECT_TRUE(resources.IsLoaded("Images/Fortuna/Wheel")) << "once it rests";
}

// A panel opened before then gets its pictures at once (each frame waits for what it draws until all
// of them are there) and the rest follow before the home screen rests.
TEST_F(SkinScenario, APanelOpenedBeforeTheHomeScreenRestsIsMadeAtOnce) {
    Boot();
    // One second is well short of the four-second rest, so the wheel is opened while the other
    // panels' pictures are still waiting.
    Seconds(1);
    Run("call Canvas/Menu/FortuneButton Button.Press\nframes 2\n");
    EXPECT_TRUE(engine().Service<Resources>()->IsLoaded("Images/Fortuna/Wheel"));
    FramesUntil([&] { return Object("GameManager").GetComponent<PanelWarmup>()->done(); }, "the warm-up");
    // The speed still being 1 shows that the warm-up ended because a panel was opened, not because
    // the rest was reached.
    EXPECT_EQ(engine().time().attractSpeed, 1.0f) << "made before the home screen rested";
}

// Once the home screen has rested, opening a closed panel for the first time rasterises next to
// nothing (without the warm-up the picker's opening makes some 190 pictures, the settings' and the
// documents' a few dozen); a picture that another panel drew at another size may still be resized.
TEST_F(SkinScenario, TheClosedPanelsPicturesAreReadyBeforeTheyFirstOpen) {
    // Each script starts from a fresh boot. The documents are reached through the settings, so
    // that case counts what both panels rasterise.
    const struct {
        const char* panel;
        const char* opening;
    } cases[] = {
        {"picker",
         "call Canvas/Menu/SkinsButton Button.Press\nframes 2\ncall Canvas/OpenSkin/TabMine Button.Press\nframes 2\n"},
        {"settings", "call GameManager GameManager.SettingsAction\nframes 2\n"},
        {"documents",
         "call GameManager GameManager.SettingsAction\nframes 2\npress Canvas/Settings/TermsButton\nframes 2\n"},
    };
    for (const auto& c : cases) {
        // Booting again for each case keeps the pictures made by one panel's opening from hiding
        // what the next one lacks.
        Boot();
        Seconds(7);
        ASSERT_TRUE(Object("GameManager").GetComponent<PanelWarmup>()->done());
        const Renderer& renderer = *engine().Service<Renderer>();
        // The counter keeps running, so only its growth matters. If it stood at 500 before the
        // opening, 502 would pass and 503 would fail.
        const std::int64_t before = renderer.stats().spriteRasters;
        Run(c.opening);
        EXPECT_LE(renderer.stats().spriteRasters - before, 2) << "opening the " << c.panel << " rasterised pictures";
    }
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

const std::string kMine = "Canvas/Menu/SkinsStrip/Content/Mine";

bool Lit(GameObject* entry) { return entry->GetComponent<Image>()->enabled(); }

TEST_F(SkinScenario, TheHomeStripLightsTheCustomCharacterInUseAsItDoesAReadyMadeOne) {
    Boot();
    Frames(2);
    EXPECT_FALSE(Shown(kMine)) << "no custom character yet";
    // Selecting a ready-made skin first gives the strip a lit entry that the custom character has
    // to put out.
    manager().SkinAction(4);
    SaveNew();
    // Saved from the picker, confirmed there, and the picker closed: back on the home screen.
    Run("call GameManager GameManager.SwitchSkins 0\ncall GameManager GameManager.DoneSkinAction\n"
        "call Canvas/OpenSkin SkinPanel.Close\nframes 2\n");
    ASSERT_EQ(manager().player, FaceOfSkin(0));
    ASSERT_TRUE(Shown(kMine));
    EXPECT_TRUE(Lit(&Object(kMine)));
    for (GameObject* e : manager().SkinsElementsHome) EXPECT_FALSE(Lit(e)) << e->name();
    EXPECT_GT(Object(kMine + "/Character").childCount(), 0u) << "the entry shows the character";

    // The path is quoted because it contains a space. The path in kMine has none, so it is joined
    // into its script bare.
    Run("press \"Canvas/Menu/SkinsStrip/Content/Element (2)\"\nframes 2\n");
    EXPECT_EQ(manager().player, manager().Skins[2]);
    EXPECT_FALSE(Lit(&Object(kMine)));
    EXPECT_TRUE(Lit(manager().SkinsElementsHome[2]));

    Run("press " + kMine + "\nframes 2\n");
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    EXPECT_EQ(Pref("skinType"), 1);
    EXPECT_TRUE(Lit(&Object(kMine)));
    EXPECT_FALSE(Lit(manager().SkinsElementsHome[2]));
}

TEST_F(SkinScenario, TheStripShowsTheCustomCharacterChosenLast) {
    Boot();
    Frames(2);
    // The argument picks the face, while SelectSkin takes the position in the list of saved skins:
    // skin 0 wears face 0 and skin 1 wears face 5.
    SaveNew(0);
    SaveNew(5);
    skins().SelectSkin(1);
    Frames(2);
    // Finds the copy afresh on each call, collects its parts, inactive ones included, and returns
    // the id of the first face, or -1 if there is none. The Character object must already have a
    // child.
    const auto faceShown = [this] {
        GameObject& copy = *Object(kMine + "/Character").child(0);
        std::vector<SelfSkin*> parts;
        copy.GetComponentsInChildren(parts, true);
        for (SelfSkin* p : parts) {
            if (p->category == SelfSkin::Category::Faces) return p->id;
        }
        return -1;
    };
    EXPECT_EQ(faceShown(), 5);
    // Going back to the skin saved first shows that the strip follows the last choice and not the
    // last save.
    skins().SelectSkin(0);
    Frames(2);
    EXPECT_EQ(faceShown(), 0);
}

TEST_F(SkinScenario, EveryRowOfTheReadyMadeGridFitsItsViewWhole) {
    Boot();
    Frames(2);
    Run("call Canvas/OpenSkin SkinPanel.Open\nframes 2\n");
    Vec3 view[4];
    // Corner 0 is the lower left and corner 2 the upper right, so their y values are the bottom
    // and top of the view. The checks below allow 0.001 units for rounding.
    Object("Canvas/OpenSkin/ReadyGrid").rectTransform()->GetWorldCorners(view);
    for (GameObject* entry : manager().SkinsElements) {
        Vec3 c[4];
        entry->rectTransform()->GetWorldCorners(c);
        EXPECT_GE(c[0].y, view[0].y - 1e-3f) << entry->name();
        EXPECT_LE(c[2].y, view[2].y + 1e-3f) << entry->name();
    }
    Vec3 hint[4];
    Object("Canvas/OpenSkin/ReadyHint").rectTransform()->GetWorldCorners(hint);
    EXPECT_LE(hint[2].y, view[0].y) << "the hint lies below the grid";
}

}  // namespace
}  // namespace qb::test

// The custom skin store on the real scene: saving, the file's stream, deleting, selecting, a restart,
// and the recovery of a missing, unreadable, short or out-of-range Data.dat.
#include "tests/skins/SkinScenario.h"

#include <filesystem>

#include "platform/ui/Image.h"

namespace qb::test {
namespace {

using Record = skinfile::Record;

bool Highlighted(GameObject* entry) { return entry->GetComponent<Image>()->enabled(); }

TEST_F(SkinScenario, SavingTheFirstSkinWritesOneRecordInFourSlots) {
    Boot();
    Frames(2);
    Compose(3, 2, 1, 4, 7);
    skins().eyesSlider->SetValue(1.2f);
    skins().InstantiateSavingSkin();
    Frames(2);
    ExpectListsInStep(1);
    const std::vector<Record> records = FileRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Record{3, 2, 1, 4, 7, 0, 1.2f, 0.85f}));
    EXPECT_EQ(SlotArrayLength(), 4u);
    EXPECT_EQ(Pref("skinsCount"), 1);
    EXPECT_EQ(Pref("skinType"), 1);
    EXPECT_FALSE(skins().IsEditorOpen());
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    EXPECT_EQ(skins().skinsElementsStore[0]->name(), "Element (0)");
    EXPECT_TRUE(skins().skinsElements[0]->activeSelf());
    EXPECT_FALSE(manager().noSkinsFound[0]->activeSelf());
}

TEST_F(SkinScenario, AHairUnderAHidingHatIsNotStored) {
    Boot();
    Frames(2);
    Compose(1, 4, 0, 0, 5);
    skins().InstantiateSavingSkin();
    Frames(2);
    EXPECT_EQ(FileRecords().at(0).hairsId, -1);
    ReloadScene();
    Frames(2);
    EXPECT_EQ(skins().skins.at(0).hairs, nullptr);
}

TEST_F(SkinScenario, FiveSkinsTakeEightSlotsAndTheFirstStaysSelected) {
    Boot();
    Frames(2);
    for (int k = 0; k < 5; ++k) SaveNew(k);
    ExpectListsInStep(5);
    EXPECT_EQ(FileRecords().size(), 5u);
    EXPECT_EQ(SlotArrayLength(), 8u);
    EXPECT_EQ(skins().doneId, 0) << "after a save the first custom skin is selected, not the new one";
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(skins().skinsElements[i]->activeSelf(), i == 0) << i;
}

TEST_F(SkinScenario, DeletingTheOnlySkinReturnsToTheReadyMadeOne) {
    Boot();
    Frames(2);
    manager().SkinAction(5);
    SaveNew();
    ASSERT_EQ(Pref("skinType"), 1);
    Run("call Canvas/OpenSkin/MyPage/Delete Button.Press\nframes 2\n");
    ExpectListsInStep(0);
    EXPECT_TRUE(FileRecords().empty());
    EXPECT_EQ(SlotArrayLength(), 0u);
    EXPECT_EQ(Pref("skinsCount"), 0);
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_EQ(Pref("skinTypeRemember"), 0);
    EXPECT_EQ(manager().player, manager().Skins[5]);
}

TEST_F(SkinScenario, DeletingSkinOneOfThreeMovesSkinTwoDownAndSelectsSkinZero) {
    Boot();
    Frames(2);
    for (int face : {1, 2, 3}) SaveNew(face);
    GameObject* third = skins().skinsElementsStore[2];
    skins().SelectSkin(1);
    skins().DeleteSkin(0);
    Frames(2);
    ExpectListsInStep(2);
    EXPECT_EQ(skins().skinsElementsStore[1], third);
    const std::vector<Record> records = FileRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].faceId, 1);
    EXPECT_EQ(records[1].faceId, 3);
    EXPECT_EQ(skins().doneId, 0);
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    third->GetComponent<Button>()->Press();  // its handler now selects index 1
    EXPECT_EQ(skins().doneId, 1);
    EXPECT_EQ(manager().player, FaceOfSkin(1));
    EXPECT_TRUE(Highlighted(third));
}

TEST_F(SkinScenario, ARestartRebuildsTheSkinsAsSavedWithSkinZeroSelected) {
    Boot();
    Frames(2);
    SaveNew(2, 1.25f);
    SaveNew(6, 0.6f);
    const std::vector<Record> saved = FileRecords();
    ReloadScene();
    Seconds(1.5);
    ExpectListsInStep(2);
    EXPECT_EQ(skins().skinsStatus[0], 1);
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    EXPECT_EQ(skins().skinsElements[0]->childCount(), 1u) << "the parts hang under the face after a second";
    EXPECT_FLOAT_EQ(FaceOfSkin(1)->GetComponent<SelfSkin>()->eyesScale, 0.6f);
    // A later save writes the same records back.
    skins().SaveSkin("destroy");
    EXPECT_EQ(FileRecords(), saved);
    Seconds(4);  // the picker's tabs cycle at 3 s and 4 s and end on the custom kind
    EXPECT_EQ(Pref("skinType"), 1);
    EXPECT_EQ(manager().player, FaceOfSkin(0));
}

TEST_F(SkinScenario, CancellingAfterBrowsingCustomSkinsReturnsToTheConfirmedReadyMadeKind) {
    Boot();
    Frames(2);
    SaveNew(1);
    SaveNew(2);
    manager().SkinAction(8);
    manager().SwitchSkins(1);
    manager().DoneSkinAction();
    ASSERT_EQ(Pref("skinTypeRemember"), 0);
    manager().OpenCloseSelectFacesAction(0);
    manager().SwitchSkins(0);
    skins().SelectSkin(1);
    ASSERT_EQ(manager().player, FaceOfSkin(1));
    manager().OpenCloseSelectFacesAction(1);
    EXPECT_EQ(manager().player, manager().Skins[8]);
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_TRUE(manager().standartSkins->activeSelf());
    EXPECT_FALSE(manager().mySkins->activeSelf());
}

TEST_F(SkinScenario, ConfirmingTheCustomTabMakesTheCustomSkinCurrent) {
    Boot();
    Frames(2);
    SaveNew(1);
    SaveNew(2);
    manager().SwitchSkins(1);
    manager().DoneSkinAction();
    manager().OpenCloseSelectFacesAction(0);
    manager().SwitchSkins(0);
    skins().SelectSkin(1);
    manager().DoneSkinAction();
    EXPECT_EQ(Pref("skinType"), 1);
    EXPECT_EQ(Pref("skinTypeRemember"), 1);
    EXPECT_EQ(manager().player, FaceOfSkin(1));
    EXPECT_TRUE(manager().mySkins->activeSelf());
}

TEST_F(SkinScenario, ACustomCharacterPlaysARun) {
    Boot();
    Frames(2);
    SaveNew(4);
    manager().PressStart();
    Frames(2);
    EXPECT_EQ(manager().gameStatus, GameManager::kPlaying);
    EXPECT_TRUE(manager().player->GetComponent<Rigidbody2D>()->simulated());
    FlyOutOfTheTop();
    EXPECT_EQ(manager().gameOverCount, 1);
}

TEST_F(SkinScenario, SelectingOrDeletingAnIndexOutsideTheListsChangesNothing) {
    Boot();
    Frames(2);
    SaveNew();
    GameObject* player = manager().player;
    for (int id : {-1, 1, 7}) {
        skins().SelectSkin(id);
        skins().doneId = id;
        skins().DeleteSkin(id);
        Frames(1);
        skins().doneId = 0;
        ExpectListsInStep(1);
        EXPECT_EQ(manager().player, player) << id;
        EXPECT_EQ(Pref("skinsCount"), 1) << id;
    }
    manager().SkinAction(99);
    EXPECT_EQ(manager().player, player);
}

// Data.dat and "skinsCount" disagree at start: what can be read is rebuilt, the rest is logged and
// set aside, and the count and the lists agree again.
struct RecoveryCase {
    const char* name;
    int count;
    int fileRecords;  // -1: no file; -2: bytes that are no stream
    int outOfRange;   // records (at the front) that name a part the game lacks
    std::size_t rebuilt;
    bool setAside;
};

class StoreRecovery : public SkinScenario, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(StoreRecovery, TheGameStartsWithWhatCanBeRebuilt) {
    const RecoveryCase& c = GetParam();
    Boot();
    std::vector<Record> records;
    for (int k = 0; k < std::max(c.fileRecords, 0); ++k)
        records.push_back({k < c.outOfRange ? 99 : k, -1, 1, 1, k < c.outOfRange ? -1 : 2, 0, 0.9f, 0.8f});
    std::filesystem::remove(DataFile());
    if (c.fileRecords >= 0) {
        ASSERT_TRUE(skinfile::Save(DataFile(), records));
    } else if (c.fileRecords == -2) {
        ASSERT_TRUE(WriteText(DataFile(), "not a stream at all"));
    }
    prefs().SetInt("skinsCount", c.count);
    for (int i = 0; i < c.count; ++i) prefs().SetInt("mySkinStatus" + std::to_string(i), i == c.count - 1 ? 1 : 0);
    ReloadScene();
    Seconds(1.5);
    ExpectListsInStep(c.rebuilt);
    EXPECT_EQ(Pref("skinsCount"), static_cast<int>(c.rebuilt));
    bool asideFound = false;
    for (const auto& f : std::filesystem::directory_iterator(temp.File("data")))
        asideFound = asideFound || f.path().filename().string().starts_with("Data.dat.broken-");
    EXPECT_EQ(asideFound, c.setAside);
    if (c.rebuilt > 0) {
        EXPECT_NE(manager().player, nullptr);
    }
    if (c.rebuilt == 0) {
        EXPECT_EQ(manager().player, manager().Skins[0]);
    }
    SaveNew();  // and the store goes on working
    ExpectListsInStep(c.rebuilt + 1);
    EXPECT_EQ(FileRecords().size(), c.rebuilt + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRecovery,
                         ::testing::Values(RecoveryCase{"missingFile", 2, -1, 0, 0, false},
                                           RecoveryCase{"notAStream", 3, -2, 0, 0, true},
                                           RecoveryCase{"shortFile", 3, 2, 0, 2, false},
                                           RecoveryCase{"outOfRangeIds", 3, 3, 1, 2, true},
                                           RecoveryCase{"allOutOfRange", 2, 2, 2, 0, true},
                                           RecoveryCase{"countBelowFile", 1, 3, 0, 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qb::test

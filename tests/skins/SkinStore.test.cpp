// The custom skin store on the real scene: saving, the file's stream, deleting, selecting, a restart,
// and the recovery of a missing, unreadable, short or out-of-range Data.dat.
#include "tests/skins/SkinScenario.h"

#include <filesystem>

#include "gameplay/Notice.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/FullDisk.h"

namespace qb::test {
namespace {

using Record = skinfile::Record;

// An entry of the picker is marked as selected by its Image being enabled, not by the object being
// active. The entry must have an Image, as the result of the lookup isn't tested.
bool Highlighted(GameObject* entry) { return entry->GetComponent<Image>()->enabled(); }

// Follows one character from the editor to the file. The five picks 3, 2, 1, 4, 7 become the first
// five values of the record in the same order, and the slider's 1.2 becomes the seventh; the
// eighth, 0.85, is a size the test never touches.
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
    // The slot array is longer than the number of records: one record already takes four slots,
    // and the rest are spare.
    EXPECT_EQ(SlotArrayLength(), 4u);
    EXPECT_EQ(Pref("skinsCount"), 1);
    EXPECT_EQ(Pref("skinType"), 1);
    EXPECT_FALSE(skins().IsEditorOpen());
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    EXPECT_EQ(skins().skinsElementsStore[0]->name(), "Element (0)");
    EXPECT_TRUE(skins().skinsElements[0]->activeSelf());
    EXPECT_FALSE(manager().noSkinsFound[0]->activeSelf());
}

// Accessory 5 hides the hair, so hair 4 is picked but the record gets -1, the id for no part. The
// restart then shows that -1 builds no hair object at all.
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

// The slot array grows by doubling: four slots are enough for the first four records, and the
// fifth takes it to eight. The number of records has to be read apart from the slots.
TEST_F(SkinScenario, FiveSkinsTakeEightSlotsAndTheFirstStaysSelected) {
    Boot();
    Frames(2);
    for (int k = 0; k < 5; ++k) SaveNew(k);
    ExpectListsInStep(5);
    EXPECT_EQ(FileRecords().size(), 5u);
    EXPECT_EQ(SlotArrayLength(), 8u);
    EXPECT_EQ(skins().doneId, 0) << "after a save the first custom skin is selected, not the new one";
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    // Only the selected character's root may be active; with five stored, roots 1 to 4 must be off
    // or several characters would be shown together.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(skins().skinsElements[i]->activeSelf(), i == 0) << i;
}

TEST_F(SkinScenario, DeletingTheOnlySkinReturnsToTheReadyMadeOne) {
    Boot();
    Frames(2);
    // The ready-made pick comes before the save, so that the deletion has a particular character
    // to return to: `Skins[5]`, not the default `Skins[0]`.
    manager().SkinAction(5);
    SaveNew();
    ASSERT_EQ(Pref("skinType"), 1);
    Run("call Canvas/OpenSkin/MyPage/Delete Button.Press\nframes 2\n");
    Seconds(0.45);  // past the confirmation's guard
    Run("call Canvas/OpenSkin/ConfirmDelete/Delete Button.Press\nframes 2\n");
    ExpectListsInStep(0);
    EXPECT_TRUE(FileRecords().empty());
    // An emptied store is written with no slots at all, unlike a store of one record, which has
    // four.
    EXPECT_EQ(SlotArrayLength(), 0u);
    EXPECT_EQ(Pref("skinsCount"), 0);
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_EQ(Pref("skinTypeRemember"), 0);
    EXPECT_EQ(manager().player, manager().Skins[5]);
}

// The skins have faces 1, 2 and 3. Deleting the middle one must leave 1 and 3 in the file, shift
// the third entry to index 1 in the lists and put the selection back to 0.
TEST_F(SkinScenario, DeletingSkinOneOfThreeMovesSkinTwoDownAndSelectsSkinZero) {
    Boot();
    Frames(2);
    for (int face : {1, 2, 3}) SaveNew(face);
    // Kept from before the deletion, to prove that the same entry object moves down and is not
    // replaced by a new one.
    GameObject* third = skins().skinsElementsStore[2];
    skins().SelectSkin(1);
    // The skin that goes is the selected one, index 1, although the argument is 0: the records
    // left have faces 1 and 3. Select first, then delete.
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

// Different eye sizes, 1.25 and 0.6, tell the two characters apart after the restart, so a swap or
// a fall back to the default size would show.
TEST_F(SkinScenario, ARestartRebuildsTheSkinsAsSavedWithSkinZeroSelected) {
    Boot();
    Frames(2);
    SaveNew(2, 1.25f);
    SaveNew(6, 0.6f);
    const std::vector<Record> saved = FileRecords();
    ReloadScene();
    // The wait has to be longer than a second, since the parts are moved under the face only then
    // and the child count below depends on it.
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

// The numbers run opposite ways: `SwitchSkins(0)` opens the custom tab and `SwitchSkins(1)` the
// ready-made one, while the stored kind is 1 for custom and 0 for ready-made. `DoneSkinAction`
// records the confirmed kind in "skinTypeRemember", and closing without it goes back to that kind.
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
    // Closes the picker with no confirmation. Custom skin 1 was already the player, so the
    // controller has to undo the pick and bring back character 8.
    manager().OpenCloseSelectFacesAction(1);
    EXPECT_EQ(manager().player, manager().Skins[8]);
    EXPECT_EQ(Pref("skinType"), 0);
    EXPECT_TRUE(manager().standartSkins->activeSelf());
    EXPECT_FALSE(manager().mySkins->activeSelf());
}

// The same path as the cancelling test up to the last step. The ready-made kind is confirmed
// first, so the 1 found in both preferences at the end can only come from the second confirmation.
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
    // The body must be simulated once the run starts; without that the custom character would hang
    // in place and couldn't leave the field.
    EXPECT_TRUE(manager().player->GetComponent<Rigidbody2D>()->simulated());
    FlyOutOfTheTop();
    EXPECT_EQ(manager().gameOverCount, 1);
}

// With one skin stored only index 0 is valid. The ids tried are one below it, the first past the
// end and one far past it.
TEST_F(SkinScenario, SelectingOrDeletingAnIndexOutsideTheListsChangesNothing) {
    Boot();
    Frames(2);
    SaveNew();
    GameObject* player = manager().player;
    for (int id : {-1, 1, 7}) {
        skins().SelectSkin(id);
        // `DeleteSkin` goes by the selected index, so that is forced out of range too; passing a
        // bad argument alone wouldn't reach the case.
        skins().doneId = id;
        skins().DeleteSkin(id);
        Frames(1);
        // Puts the selection back to the one valid index, so each pass starts from the same state.
        skins().doneId = 0;
        ExpectListsInStep(1);
        EXPECT_EQ(manager().player, player) << id;
        EXPECT_EQ(Pref("skinsCount"), 1) << id;
    }
    manager().SkinAction(99);
    EXPECT_EQ(manager().player, player);
}

// Data.dat and "skinsCount" disagree at start: the file is the authority. Every readable record is
// rebuilt, a file that cannot be read whole is set aside with its complete records written back, and
// the count is mended to the file.
struct RecoveryCase {
    const char* name;
    // A negative count other than kNoCount is really written, to try a damaged preference.
    int count;              // "skinsCount"; kNoCount: never written
    const char* countText;  // when set, "skinsCount" holds this text instead
    int fileRecords;        // -1: no file; -2: bytes that are no stream
    int outOfRange;         // records (at the front) that name parts the game lacks
    bool cutLastByte;       // the file is short by its last byte
    // Expected length of the four lists and the mended "skinsCount"; the skin saved afterwards
    // lands at this index.
    std::size_t rebuilt;
    bool setAside;
};
// Lies apart from the counts used in the cases, among them a negative one, -4, which has to be
// stored as it is.
constexpr int kNoCount = -1000;

// The parameter sits in a class of its own because SkinScenario also serves plain TEST_F tests,
// which have none.
class StoreRecovery : public SkinScenario, public ::testing::WithParamInterface<RecoveryCase> {};

// Each case puts the file and the preferences into a chosen state behind the running game's back,
// reloads the scene so that the store reads them afresh, then checks the lists, the count, the
// set-aside file and one further save.
TEST_P(StoreRecovery, TheGameStartsWithEveryReadableRecord) {
    const RecoveryCase& c = GetParam();
    Boot();
    std::vector<Record> records;
    // The first `outOfRange` records get ids the game lacks. With 3 records and 1 out of range,
    // record 0 has face 99, hair 40 and accessory 77, while records 1 and 2 have faces 1 and 2, no
    // hair and accessory 2.
    for (int k = 0; k < std::max(c.fileRecords, 0); ++k)
        records.push_back(
            {k < c.outOfRange ? 99 : k, k < c.outOfRange ? 40 : -1, 1, 1, k < c.outOfRange ? 77 : 2, 0, 0.9f, 0.8f});
    // Clears whatever the first start left, so the case without a file really has none. Removing a
    // file that isn't there is no error.
    std::filesystem::remove(DataFile());
    if (c.fileRecords >= 0) {
        ASSERT_TRUE(skinfile::Save(DataFile(), records));
    } else if (c.fileRecords == -2) {
        ASSERT_TRUE(WriteText(DataFile(), "not a stream at all"));
    }
    // One byte less leaves every record complete but the stream without its end, so all five must
    // come back and the damaged file must still be set aside.
    if (c.cutLastByte) std::filesystem::resize_file(DataFile(), std::filesystem::file_size(DataFile()) - 1);
    if (c.countText != nullptr) {
        // Stores text under a key the game reads as a number; the count must then be taken from
        // the file.
        prefs().SetString("skinsCount", c.countText);
    } else if (c.count != kNoCount) {
        prefs().SetInt("skinsCount", c.count);
    }
    // Marks only the last counted skin as selected: a count of 3 writes 0, 0, 1. The marks follow
    // the preference's count, so they can name a skin that the file doesn't hold.
    for (int i = 0; i < std::max(c.count, 0); ++i)
        prefs().SetInt("mySkinStatus" + std::to_string(i), i == c.count - 1 ? 1 : 0);
    ReloadScene();
    Seconds(1.5);
    ExpectListsInStep(c.rebuilt);
    EXPECT_EQ(Pref("skinsCount"), static_cast<int>(c.rebuilt));
    bool asideFound = false;
    // A set-aside file stays in the data folder under a name that begins with "Data.dat.broken-";
    // only this beginning is compared, as the rest may vary.
    for (const auto& f : std::filesystem::directory_iterator(temp.File("data")))
        asideFound = asideFound || f.path().filename().string().starts_with("Data.dat.broken-");
    EXPECT_EQ(asideFound, c.setAside);
    // With nothing rebuilt there may be no file to read, as in the missing-file case, so the file
    // is looked at only when something was kept.
    if (c.rebuilt > 0) {
        EXPECT_NE(manager().player, nullptr);
        EXPECT_EQ(FileRecords().size(), c.rebuilt) << "what was kept is on disk";
    }
    if (c.rebuilt == 0) {
        EXPECT_EQ(manager().player, manager().Skins[0]);
    }
    SaveNew();  // and the store goes on working
    ExpectListsInStep(c.rebuilt + 1);
    const std::vector<Record> after = FileRecords();
    ASSERT_EQ(after.size(), c.rebuilt + 1);
    // The new skin's record, at index `rebuilt`, is left out of the comparison. Ids such as 99 and
    // 40 must come through this save, not be replaced by those of the parts shown in their stead.
    for (std::size_t k = 0; k < c.rebuilt && k < records.size(); ++k)
        EXPECT_EQ(after[k], records[k]) << k << ": written back as it was read";
}

// A count that disagrees with a whole file is only corrected, in either direction: 3 against 2
// records gives 2, 1 against 3 gives 3. Setting aside is for files that don't read to their end,
// and ids out of range are no reason for it.
INSTANTIATE_TEST_SUITE_P(Cases, StoreRecovery,
                         ::testing::Values(RecoveryCase{"missingFile", 2, nullptr, -1, 0, false, 0, false},
                                           RecoveryCase{"notAStream", 3, nullptr, -2, 0, false, 0, true},
                                           RecoveryCase{"shortFile", 3, nullptr, 2, 0, false, 2, false},
                                           RecoveryCase{"outOfRangeIds", 3, nullptr, 3, 1, false, 3, false},
                                           RecoveryCase{"allOutOfRange", 2, nullptr, 2, 2, false, 2, false},
                                           RecoveryCase{"countBelowFile", 1, nullptr, 3, 0, false, 3, false},
                                           RecoveryCase{"countMissing", kNoCount, nullptr, 3, 0, false, 3, false},
                                           RecoveryCase{"countNegative", -4, nullptr, 3, 0, false, 3, false},
                                           RecoveryCase{"countAText", 0, "three", 3, 0, false, 3, false},
                                           RecoveryCase{"cutByItsLastByte", 5, nullptr, 5, 0, true, 5, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A record from a build with more parts: the character flies without the parts this game lacks, and
// the record goes back into the file unchanged at the next save.
TEST_F(SkinScenario, ARecordWithUnknownPartsShowsTheKnownOnesAndKeepsTheRest) {
    // This record lacks only hair 55 and accessory 66 in the game; the next one lacks its face,
    // the part the others hang on, which therefore needs a substitute.
    const Record stranger{2, 55, 3, 4, 66, 1, 1.1f, 0.7f};
    const Record unknownFace{90, 1, 2, 2, -1, 0, 0.9f, 0.9f};
    BootWith({stranger, unknownFace}, [](PreferenceStore& p) { p.SetInt("skinsCount", 2); });
    Seconds(1.5);
    ExpectListsInStep(2);
    const CreateSkin::SkinStructure& first = skins().skins[0];
    ASSERT_NE(first.face, nullptr);
    EXPECT_EQ(first.face->GetComponent<SelfSkin>()->id, 2);
    EXPECT_EQ(first.hairs, nullptr);
    EXPECT_EQ(first.accessories, nullptr);
    ASSERT_NE(first.eyes, nullptr);
    EXPECT_EQ(first.eyes->GetComponent<SelfSkin>()->id, 3);
    EXPECT_EQ(skins().skins[1].face->GetComponent<SelfSkin>()->id, 0) << "face 0 stands in for an unknown face";
    // Saves from the rebuilt characters: had the store taken the ids from the visible parts, 55
    // and 66 would turn into -1 and face 90 into 0.
    skins().SaveSkin("destroy");
    EXPECT_EQ(FileRecords(), (std::vector<Record>{stranger, unknownFace}));
    manager().PressStart();
    Frames(2);
    EXPECT_EQ(manager().player, FaceOfSkin(0));
    FlyOutOfTheTop();
    EXPECT_EQ(manager().gameOverCount, 1) << "the character plays";
}

// A hair from 10 up on a wide face is drawn 220 units wider; after a restart it is as it was saved.
TEST_F(SkinScenario, AWidenedHairComesBackAsWideAsItWasSaved) {
    Boot();
    Frames(2);
    // Hair 11 on face 0 meets both conditions for the widening.
    Compose(0, 11, 1, 1, -1);
    const float saved = skins().currentSkinStructure.hairs->rectTransform()->sizeDelta().x;
    skins().InstantiateSavingSkin();
    Frames(2);
    ReloadScene();
    Seconds(1.5);
    ASSERT_EQ(skins().skins.size(), 1u);
    GameObject* hair = skins().skins[0].hairs;
    ASSERT_NE(hair, nullptr);
    EXPECT_FLOAT_EQ(hair->rectTransform()->sizeDelta().x, saved);
    // Ties the saved width to the prefab: the 220 must be added exactly once. Together with the
    // check above, a restart that left it out or added it again would fail.
    EXPECT_FLOAT_EQ(saved, skins().hairsPrfbs[11]->rectTransform()->sizeDelta().x + 220);
}

// A character that cannot be written is no saved character: "skinsCount" keeps naming what the file
// holds, the player is told once, and the character stays for this run, to be written with the next
// save that succeeds.
TEST_F(SkinScenario, ACharacterThatCannotBeSavedIsToldAndNotCounted) {
    // The numbers part ways during the failures: after the second save there are two characters in
    // the lists but one in the file and in the count. After the fourth save, the first to succeed
    // again, all three agree on four.
    Boot();
    Seconds(1.5);
    SaveNew(1);
    ASSERT_EQ(Pref("skinsCount"), 1);
    Notice& notice = *Object("Notices").GetComponent<Notice>();
    // The notice must be hidden beforehand, or the check after the failed save would prove
    // nothing.
    ASSERT_FALSE(Shown("Notices/Toast"));
    WithFullDisk(0, [&] { SaveNew(2); });
    ExpectListsInStep(2);
    EXPECT_EQ(Pref("skinsCount"), 1) << "the count follows the file";
    EXPECT_EQ(FileRecords().size(), 1u);
    EXPECT_TRUE(Shown("Notices/Toast"));
    EXPECT_EQ(notice.text->text, "Could not save: the disk is full");
    Seconds(Notice::kShowSeconds + 0.1);
    EXPECT_FALSE(Shown("Notices/Toast")) << "the notice goes after a few seconds";
    // The notice has already gone by now, so if it were shown for this second failure it would be
    // seen as new.
    WithFullDisk(0, [&] { SaveNew(3); });
    Frames(2);
    EXPECT_FALSE(Shown("Notices/Toast")) << "once a session";
    SaveNew(4);  // the disk has room again: every character goes into the file
    EXPECT_EQ(Pref("skinsCount"), 4);
    EXPECT_EQ(FileRecords().size(), 4u);
    ReloadScene();
    Seconds(1.5);
    ExpectListsInStep(4);
}

// Deleting writes the file before the count, so the count never names a skin the file lacks.
TEST_F(SkinScenario, ADeletionThatCannotBeWrittenKeepsTheCountOfTheFile) {
    // The lists drop to one skin at once, while the file and the count both stay at two. Had the
    // count been lowered regardless, it would disagree with the file at the next start.
    Boot();
    Seconds(1.5);
    SaveNew(1);
    SaveNew(2);
    WithFullDisk(0, [&] { skins().DeleteSkin(0); });
    Frames(2);
    ExpectListsInStep(1);
    EXPECT_EQ(FileRecords().size(), 2u);
    EXPECT_EQ(Pref("skinsCount"), 2);
    EXPECT_TRUE(Shown("Notices/Toast"));
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

const std::string kConfirm = "Canvas/OpenSkin/ConfirmDelete";

// What ends the confirmation without a deletion, and what a stray tap is.
struct KeepWay {
    const char* name;
    // Commands for `Run`, each ended by a line break, carried out while the question is showing.
    const char* script;
};

class DeleteAsksFirst : public SkinScenario, public ::testing::WithParamInterface<KeepWay> {};

// Two skins are stored, so a wrong deletion shows as 1 and the selected skin's absence can't be
// confused with an empty store.
TEST_P(DeleteAsksFirst, AndOnlyItsRedButtonDeletes) {
    Boot();
    Frames(2);
    SaveNew();
    SaveNew(3);
    // Opens the picker on its custom tab, where the delete button is; 0 is the custom side of
    // `SwitchSkins`.
    Run("call GameManager GameManager.OpenCloseSelectFacesAction 0\ncall Canvas/OpenSkin SkinPanel.Open\n"
        "call GameManager GameManager.SwitchSkins 0\nframes 2\n");
    Run("press Canvas/OpenSkin/MyPage/Delete\nframes 3\n");
    ASSERT_TRUE(Shown(kConfirm));
    Run("press Canvas/OpenSkin/ConfirmDelete/Delete\nframes 3\n");
    EXPECT_EQ(skins().skins.size(), 2u) << "a tap as the question appears deletes nothing";
    // Lets the guard time run out first, so that the way under test is judged by its own effect
    // and isn't merely swallowed like the early tap.
    Seconds(0.45);
    Run(GetParam().script);
    Frames(2);
    EXPECT_EQ(skins().skins.size(), 2u);
    EXPECT_EQ(FileRecords().size(), 2u);
    // A way that closed the question is finished here. If it is still open, the tap must have left
    // it usable, so the red button now has to delete one of the two skins.
    if (!Shown(kConfirm)) return;
    Seconds(0.45);
    Run("press Canvas/OpenSkin/ConfirmDelete/Delete\nframes 3\n");
    ExpectListsInStep(1);
    EXPECT_FALSE(Shown(kConfirm));
}

INSTANTIATE_TEST_SUITE_P(Ways, DeleteAsksFirst,
                         ::testing::Values(KeepWay{"Keep", "press Canvas/OpenSkin/ConfirmDelete/Keep\n"},
                                           KeepWay{"Escape", "key escape\n"}, KeepWay{"Enter", "key enter\n"},
                                           KeepWay{"TapBesideTheCard", "tap 20 20\n"},
                                           KeepWay{"TapOnTheQuestion", "press Canvas/OpenSkin/ConfirmDelete/Question\n"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Answering Keep must leave no consent behind: the first press on the red button finds it hidden
// and the skin stays. Only the second round of question, wait and press brings the lists to zero.
TEST_F(SkinScenario, AfterKeepingTheRedButtonDeletesOnlyOnceAskedAgain) {
    Boot();
    Frames(2);
    SaveNew();
    Run("call GameManager GameManager.OpenCloseSelectFacesAction 0\ncall Canvas/OpenSkin SkinPanel.Open\n"
        "call GameManager GameManager.SwitchSkins 0\nframes 2\n");
    Run("press Canvas/OpenSkin/MyPage/Delete\nframes 3\n");
    Seconds(0.45);
    Run("press Canvas/OpenSkin/ConfirmDelete/Keep\nframes 3\n");
    ASSERT_FALSE(Shown(kConfirm));
    Run("press Canvas/OpenSkin/ConfirmDelete/Delete\nframes 3\n");  // a hidden button takes nothing
    ExpectListsInStep(1);
    Run("press Canvas/OpenSkin/MyPage/Delete\nframes 3\n");
    Seconds(0.45);
    Run("press Canvas/OpenSkin/ConfirmDelete/Delete\nframes 3\n");
    ExpectListsInStep(0);
}

}  // namespace
}  // namespace qb::test

// The editor's rules on the real scene: replacing and removing parts, the hat and hair rules, the hair
// width rule, the size sliders and the save check.
#include "tests/skins/SkinScenario.h"

#include <set>

#include "platform/core/RectTransform.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/ui/Image.h"

namespace qb::test {
namespace {

// A hat hides the hair by disabling its Image; the hair object stays in the structure. Call this
// only while hair is worn, since a missing one would be dereferenced.
bool HairShown(CreateSkin& s) { return s.currentSkinStructure.hairs->GetComponent<Image>()->enabled(); }
float Y(GameObject* o) { return o->transform().localPosition().y; }
// The object must carry a SelfSkin, because the result is dereferenced unchecked. It serves
// templates and worn parts alike.
SelfSkin& Part(GameObject* o) { return *o->GetComponent<SelfSkin>(); }

TEST_F(SkinScenario, ThePartTemplatesCoverEveryNumberedRule) {
    Boot();
    CreateSkin& s = skins();
    ASSERT_GE(s.facesPrfbs.size(), 12u) << "faces 0, 1 to 10 and 11 up";
    ASSERT_GE(s.hairsPrfbs.size(), 11u) << "hairs 10 up";
    // Number 6 is left out because it is a pair of glasses, not a hat.
    for (int hat : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(Part(s.accessoriesPrfbs[static_cast<std::size_t>(hat)]).accessories, SelfSkin::Accessories::Hat) << hat;
    // The set drops duplicates, so its size is the number of different kinds: hat, glasses,
    // moustache, beard and other.
    std::set<SelfSkin::Accessories> kinds;
    for (GameObject* a : s.accessoriesPrfbs) kinds.insert(Part(a).accessories);
    EXPECT_EQ(kinds.size(), 5u) << "every accessory kind";
    // A face's id must equal its place in the list, because the tests pick faces by place and then
    // apply rules stated by id.
    for (std::size_t i = 0; i < s.facesPrfbs.size(); ++i) EXPECT_EQ(Part(s.facesPrfbs[i]).id, static_cast<int>(i));
    EXPECT_NE(s.accessoriesPrfbs[1]->child(0)->GetComponent<DistanceJoint2D>(), nullptr) << "accessory 1 dangles";
}

TEST_F(SkinScenario, NewSkinOpensTheEditorWithFaceZeroAndTheSlidersAtTheirStart) {
    Boot();
    Frames(2);
    skins().NewSkin();
    EXPECT_TRUE(skins().IsEditorOpen());
    EXPECT_FALSE(Shown("Canvas/Menu"));
    // The editor is open as soon as NewSkin returns, but the face is read only after this short
    // wait.
    Seconds(0.1);
    ASSERT_NE(skins().currentSkinStructure.face, nullptr);
    EXPECT_EQ(skins().currentSkinStructure.face->name(), skins().facesPrfbs[0]->name());
    EXPECT_FLOAT_EQ(skins().eyesSlider->value(), 0.85f);
    // A new skin has no eyes yet, so this control stays hidden; the slider test sees it active
    // once eyes are worn.
    EXPECT_FALSE(skins().rightNav[0]->activeSelf());
    skins().CancelSkin();
    Frames(1);
    EXPECT_FALSE(skins().IsEditorOpen());
    EXPECT_EQ(skins().currentSkin, nullptr);
}

// Hats: 0, 1, 2, 5, 10 hide the hair; 3, 4, 7, 8, 9 sit on it and sink 150 units without it.
struct HatCase {
    int hat;
    // Also tells how the hat is placed: a hat that leaves the hair visible rests on it and drops
    // when the hair is removed.
    bool hairShown;
};

class HatRule : public SkinScenario, public ::testing::WithParamInterface<HatCase> {};

TEST_P(HatRule, TheHatDecidesTheHairAndItsOwnHeight) {
    Boot();
    Frames(2);
    // The arguments are face, hair, eyes, eyebrows and accessory, in the order of the editor's
    // pages, and -1 leaves a part out.
    Compose(3, 2, -1, -1, GetParam().hat);
    CreateSkin& s = skins();
    const SelfSkin& face = Part(s.currentSkinStructure.face);
    EXPECT_EQ(HairShown(s), GetParam().hairShown);
    EXPECT_FLOAT_EQ(Y(s.currentSkinStructure.accessories), face.hatPosition.y);
    // Instantiate works on the page that is open, so the hair page has to be chosen first;
    // otherwise 2 would pick a part of another kind.
    s.NavigateAction(1);
    s.Instantiate(2);  // the worn hair again: it comes off
    Frames(1);
    EXPECT_EQ(s.currentSkinStructure.hairs, nullptr);
    const bool sitsOnHair = GetParam().hairShown;
    // Hat 3 must end 150 units below the face's hat position, while hat 0, which hid the hair,
    // must stay exactly at it.
    EXPECT_FLOAT_EQ(Y(s.currentSkinStructure.accessories), face.hatPosition.y - (sitsOnHair ? 150.0f : 0.0f));
}

// The generated names must be unique within the suite, so a hat may be listed only once.
INSTANTIATE_TEST_SUITE_P(Hats, HatRule,
                         ::testing::Values(HatCase{0, false}, HatCase{1, false}, HatCase{2, false}, HatCase{5, false},
                                           HatCase{10, false}, HatCase{3, true}, HatCase{4, true}, HatCase{7, true},
                                           HatCase{8, true}, HatCase{9, true}),
                         [](const auto& param) { return "hat" + std::to_string(param.param.hat); });

TEST_F(SkinScenario, ReplacingAHidingHatShowsTheHairExceptForAnOtherAccessory) {
    Boot();
    Frames(2);
    CreateSkin& s = skins();
    for (int replacement : {6, 12, 13}) {  // glasses, a moustache, a beard
        Compose(2, 1, -1, -1, 0);
        // Hat 0 has to hide the hair first, or seeing it after the replacement would prove
        // nothing.
        ASSERT_FALSE(HairShown(s));
        // No page is chosen here: the call relies on Compose, which put the hat on last, having
        // left the accessory page open.
        s.Instantiate(replacement);
        Frames(1);
        EXPECT_TRUE(HairShown(s)) << replacement;
        const SelfSkin& face = Part(s.currentSkinStructure.face);
        const Vec3 at = replacement == 6    ? face.glassPosition
                        : replacement == 12 ? face.mustachePosition
                                            : face.beardPosition;
        EXPECT_EQ(s.currentSkinStructure.accessories->transform().localPosition(), at);
        s.CancelSkin();
        Frames(1);
    }
    Compose(2, 1, -1, -1, 0);
    // Other accessories have no place of their own on the face, so the template's position is the
    // one to expect.
    const Vec3 template14 = s.accessoriesPrfbs[14]->transform().localPosition();
    s.Instantiate(14);  // an Other accessory
    Frames(1);
    EXPECT_FALSE(HairShown(s)) << "an Other accessory leaves the hair as it was";
    EXPECT_EQ(s.currentSkinStructure.accessories->transform().localPosition(), template14);
    s.Instantiate(14);  // the worn accessory again: it comes off and the hair shows
    Frames(1);
    EXPECT_EQ(s.currentSkinStructure.accessories, nullptr);
    EXPECT_TRUE(HairShown(s));
}

// Hairs from 10 up are 220 units wider on faces 0 and 11 up and at their own width on faces 1 to 10.
struct WidthCase {
    // Also the index of the hair's template, whose width is the baseline.
    int hair;
    std::vector<int> faces;
    // Entry k belongs to face k of the list above. The loop runs over the faces and reads this
    // list with the same index, so both must have the same length.
    std::vector<float> extra;  // width above the template's after each face
};

class HairWidthRule : public SkinScenario, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(HairWidthRule, TheWidthFollowsTheFace) {
    Boot();
    Frames(2);
    Compose(0, GetParam().hair, -1, -1, -1);
    CreateSkin& s = skins();
    // Although face 0 widens hairs from 10 up, sizeDeltaX still holds the template's width. It is
    // the fixed base from which the live width is measured below.
    const float w0 = Part(s.currentSkinStructure.hairs).sizeDeltaX;
    EXPECT_FLOAT_EQ(w0, s.hairsPrfbs[static_cast<std::size_t>(GetParam().hair)]->rectTransform()->sizeDelta().x);
    s.NavigateAction(0);
    for (std::size_t k = 0; k < GetParam().faces.size(); ++k) {
        s.Instantiate(GetParam().faces[k]);
        Frames(1);
        // The extra width must not add up. Hair 10 goes from face 0 to face 11 and stays at 220,
        // not 440, and face 1 then brings it back to 0.
        EXPECT_FLOAT_EQ(s.currentSkinStructure.hairs->rectTransform()->sizeDelta().x - w0, GetParam().extra[k])
            << "after face " << GetParam().faces[k];
    }
}

INSTANTIATE_TEST_SUITE_P(Hairs, HairWidthRule,
                         ::testing::Values(WidthCase{10, {0, 5, 0, 11, 1}, {220, 0, 220, 220, 0}},
                                           WidthCase{13, {12, 10, 13}, {220, 0, 220}},
                                           WidthCase{3, {0, 5, 11}, {0, 0, 0}}),
                         [](const auto& param) { return "hair" + std::to_string(param.param.hair); });

TEST_F(SkinScenario, SizesFollowTheSlidersAndSurviveAChangeOfFace) {
    Boot();
    Frames(2);
    CreateSkin& s = skins();
    s.NewSkin();
    s.eyesSlider->SetValue(1.2f);  // no eyes yet: nothing changes
    Seconds(0.1);
    Compose(0, -1, 3, 2, -1);
    s.eyesSlider->SetValue(1.1f);
    s.eyesbrowSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(s.currentSkinStructure.eyes->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(s.currentSkinStructure.eyesbrow->transform().localScale().x, 0.6f);
    EXPECT_TRUE(s.rightNav[0]->activeSelf());
    EXPECT_TRUE(s.rightNav[1]->activeSelf());
    s.NavigateAction(0);
    // Changing the face must carry the chosen sizes over to the new face part, while the eyes move
    // to the position that this face gives them.
    s.Instantiate(7);
    Frames(1);
    const SelfSkin& face = Part(s.currentSkinStructure.face);
    EXPECT_EQ(face.id, 7);
    EXPECT_FLOAT_EQ(face.eyesScale, 1.1f);
    EXPECT_FLOAT_EQ(face.eyesbrowScale, 0.6f);
    EXPECT_EQ(s.currentSkinStructure.eyes->transform().localPosition(), face.eyesPosition);
    EXPECT_FLOAT_EQ(s.currentSkinStructure.eyes->transform().localScale().x, 1.1f);
}

TEST_F(SkinScenario, SavingWithoutEyebrowsShowsTheNoticeAndSavesNothing) {
    Boot();
    Frames(2);
    // Eyes but no eyebrows, so the missing eyebrows are what stops the save.
    Compose(0, -1, 1, -1, -1);
    CreateSkin& s = skins();
    s.InstantiateSavingSkin();
    EXPECT_TRUE(s.failMessage->activeSelf());
    Seconds(0.6);
    s.InstantiateSavingSkin();  // a second tap does not restart the notice's timer
    // This makes 1.3 seconds since the first tap but only 0.7 since the second, so a timer
    // restarted by the second tap would have had much less time to run out.
    Seconds(0.7);
    EXPECT_FALSE(s.failMessage->activeSelf());
    // A refused save leaves the editor open with the unfinished skin, and neither the list, the
    // file nor the stored count changes.
    EXPECT_TRUE(s.IsEditorOpen());
    EXPECT_TRUE(s.skins.empty());
    EXPECT_FALSE(FileExists(DataFile()));
    EXPECT_EQ(Pref("skinsCount"), 0);
}

TEST_F(SkinScenario, PickingTheWornFaceAgainChangesNothing) {
    Boot();
    Frames(2);
    Compose(4, -1, 0, -1, -1);
    CreateSkin& s = skins();
    // The pointer is kept to compare identity: an equal face built anew would fail. Unlike hair
    // and accessories, a worn face does not come off when picked again.
    GameObject* face = s.currentSkinStructure.face;
    s.NavigateAction(0);
    s.Instantiate(4);
    Frames(1);
    EXPECT_EQ(s.currentSkinStructure.face, face);
    EXPECT_FALSE(face->destroyed());
}

}  // namespace
}  // namespace qb::test

namespace qb::test {
namespace {

// The lower and upper edge of an object's rectangle, in world units.
std::pair<float, float> Edges(GameObject* o) {
    // Corners 0 and 1 are the two ends of the left side, so their y values give the full height
    // only while the rectangle is not rotated.
    Vec3 c[4];
    o->rectTransform()->GetWorldCorners(c);
    return {c[0].y, c[1].y};
}

class HatsOnHair : public SkinScenario, public ::testing::WithParamInterface<int> {};

TEST_P(HatsOnHair, EverySmallHatSitsOnEveryHairNeitherFloatingNorSunk) {
    Boot();
    Frames(2);
    const int face = GetParam();
    Compose(face, -1, -1, -1, -1);
    CreateSkin& s = skins();
    const float unit = Edges(s.currentSkinStructure.face).second - Edges(s.currentSkinStructure.face).first;
    // Turns limits in skin units into world units. If a face 400 units high measured 2 in the
    // world, one unit would be 0.005, and the limits of 10 and 60 used below would be 0.05 and
    // 0.3.
    const float perUnit = unit / s.currentSkinStructure.face->rectTransform()->sizeDelta().y;  // world per skin unit
    // These are the hats that leave the hair visible; the others hide it and have nothing to sit
    // on.
    for (int hat : {3, 4, 7, 8, 9}) {
        for (int hair = 0; hair < static_cast<int>(s.hairsPrfbs.size()); ++hair) {
            s.NavigateAction(4);
            // Picking the worn hat again would take it off, so it is put on once and kept for all
            // hairs. The hair needs no such guard, since each pick differs from the one before,
            // also when the next hat starts again at hair 0.
            if (s.currentSkinStructure.accessories == nullptr || Part(s.currentSkinStructure.accessories).id != hat)
                s.Instantiate(hat);
            s.NavigateAction(1);
            s.Instantiate(hair);
            Frames(1);
            const float hatBottom = Edges(s.currentSkinStructure.accessories).first;
            const float hairTop = Edges(s.currentSkinStructure.hairs).second;
            // The brim presses into the top of the hair: below its crown, but not down into the face.
            EXPECT_LT(hatBottom, hairTop - 10 * perUnit) << "hat " << hat << " floats above hair " << hair;
            EXPECT_GT(hatBottom, hairTop - 60 * perUnit) << "hat " << hat << " sinks into hair " << hair;
        }
    }
}

// One face from each range of the hair width rule: 0 and 11 widen the hairs from 10 up, 1 does
// not. The names say which, as in Wide0 and Round1.
INSTANTIATE_TEST_SUITE_P(Faces, HatsOnHair, ::testing::Values(0, 1, 11), [](const auto& param) {
    return (param.param == 0 || param.param >= 11 ? "Wide" : "Round") + std::to_string(param.param);
});

TEST_F(SkinScenario, TheEditorLightsThePartWornOnEveryPage) {
    Boot();
    Frames(2);
    Compose(2, 3, 1, 4, 7);
    CreateSkin& s = skins();
    // Collects every lit entry instead of the first, so a mark left behind on an earlier choice
    // shows up as a second number.
    const auto litOn = [&s](int page) {
        std::vector<int> lit;
        for (std::size_t i = 0; i < s.contents[static_cast<std::size_t>(page)]->childCount(); ++i) {
            if (s.contents[static_cast<std::size_t>(page)]->child(i)->GetComponent<Image>()->sprite ==
                "Images/Skin/PartOn")
                lit.push_back(static_cast<int>(i));
        }
        return lit;
    };
    const std::vector<std::vector<int>> worn = {{2}, {3}, {1}, {4}, {7}};
    for (int page = 0; page < 5; ++page) EXPECT_EQ(litOn(page), worn[static_cast<std::size_t>(page)]) << page;
    s.NavigateAction(1);
    s.Instantiate(3);  // the worn hair again takes it off
    EXPECT_TRUE(litOn(1).empty());
    s.NavigateAction(0);
    s.Instantiate(6);
    EXPECT_EQ(litOn(0), std::vector<int>{6});
    s.CancelSkin();
    // The cancelled skin still wore eyes, eyebrows and an accessory, so the empty pages below show
    // that none of its marks pass to the new one.
    s.NewSkin();
    Seconds(0.1);
    EXPECT_EQ(litOn(0), std::vector<int>{0}) << "a new character wears face 0";
    for (int page = 1; page < 5; ++page) EXPECT_TRUE(litOn(page).empty()) << page;
}

}  // namespace
}  // namespace qb::test

/*
 * Builds a small template with references that point inside and outside it, instantiates it under
 * another parent, and compares the copy's fields, references and handler calls with the template.
 * The recorders write to one static journal, which must be set before they run and reset before
 * the local journal goes away.
 */
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace qb::test {
namespace {

TEST(Clone, CopyIsNamedCloneGetsFieldValuesAndRePointsInnerReferences) {
    RegisterRecorder();
    Journal journal;
    Recorder::journal = &journal;
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& outside = scene.CreateObject("Outside");
    GameObject& templ = scene.CreateObject("Entry", nullptr, true);
    templ.SetTag("Store");
    templ.rectTransform()->SetSizeDelta({120, 80});
    GameObject& label = scene.CreateObject("Label", &templ);
    label.SetActive(false);
    auto& root = templ.AddComponent<Recorder>();
    auto& inner = label.AddComponent<Recorder>();
    root.counter = 7;
    root.target = &label;     // inside the copied subtree
    root.peer = &inner;       // inside, as a component
    inner.target = &outside;  // outside: stays
    GameObject& list = scene.CreateObject("List");
    // Drops what building the template wrote, so that only the calls made by Instantiate are
    // compared.
    journal.Clear();

    GameObject& copy = scene.Instantiate(templ, &list);
    EXPECT_EQ(copy.name(), "Entry(Clone)");
    EXPECT_EQ(copy.tag(), "Store");
    EXPECT_EQ(copy.parent(), &list);
    EXPECT_EQ(copy.rectTransform()->sizeDelta(), (Vec2{120, 80}));
    GameObject* copiedLabel = copy.child(0);
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_EQ(copiedLabel->name(), "Label") << "only the copied root is renamed";
    EXPECT_FALSE(copiedLabel->activeSelf());
    auto* copiedRoot = copy.GetComponent<Recorder>();
    auto* copiedInner = copiedLabel->GetComponent<Recorder>();
    EXPECT_EQ(copiedRoot->counter, 7);
    EXPECT_EQ(copiedRoot->target, copiedLabel);
    EXPECT_EQ(copiedRoot->peer, copiedInner);
    EXPECT_EQ(copiedInner->target, &outside);
    // The copied label is inactive like its source, so its Recorder gets neither Awake nor
    // OnEnable.
    EXPECT_EQ(journal.Joined(), "Entry(Clone).Awake Entry(Clone).OnEnable")
        << "handlers run on the copy, after its fields are set";

    // The suffix is added to whatever name the source has, even when that is itself a copy.
    GameObject& second = scene.Instantiate(copy);
    EXPECT_EQ(second.name(), "Entry(Clone)(Clone)");
    Recorder::journal = nullptr;
}

}  // namespace
}  // namespace qb::test

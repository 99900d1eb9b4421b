#pragma once
// Scenario tests of the skins on the real game scene: the picker, the editor and the store, driven
// through the controller's and the editor's operations and inspected through the preference store and
// Data.dat.
#include "platform/audio/AudioSource.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/store/NrbfList.h"
#include "platform/store/NrbfReader.h"
#include "platform/store/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "skins/CreateSkin.h"
#include "skins/SelfSkin.h"
#include "skins/SkinFile.h"
#include "tests/support/GameScenario.h"

namespace qb::test {

class SkinScenario : public GameScenario {
protected:
    CreateSkin& skins() { return ComponentAt<CreateSkin>("GameManager"); }
    std::string DataFile() { return temp.File("data") + "/Data.dat"; }
    int Pref(const std::string& key) { return prefs().GetInt(key); }

    // Starts the game with Data.dat holding `records` and the keys set by `keys`.
    void BootWith(const std::vector<skinfile::Record>& records, const std::function<void(PreferenceStore&)>& keys) {
        Boot();
        ASSERT_TRUE(skinfile::Save(DataFile(), records));
        if (keys) keys(prefs());
        ReloadScene();
        Frames(2);
    }

    // Opens the editor, waits for face 0, then picks part `id` of each category given (-1 skips it).
    void Compose(int face, int hair, int eyes, int brows, int accessory) {
        skins().NewSkin();
        Seconds(0.1);
        const int parts[] = {face, hair, eyes, brows, accessory};
        for (int c = 0; c < 5; ++c) {
            if (parts[c] < 0) continue;
            skins().NavigateAction(c);
            skins().Instantiate(parts[c]);
        }
        Frames(1);
    }

    void SaveNew(int face = 0, float eyeSize = 0.85f) {
        Compose(face, -1, 0, 0, -1);
        skins().eyesSlider->SetValue(eyeSize);
        skins().InstantiateSavingSkin();
        Frames(2);
    }

    // The records now in Data.dat, and the length of its slot array.
    std::vector<skinfile::Record> FileRecords() {
        auto read = skinfile::Load(DataFile());
        EXPECT_TRUE(read) << read.ErrorText();
        return read ? read.Value() : std::vector<skinfile::Record>{};
    }
    std::size_t SlotArrayLength() {
        auto bytes = ReadBytes(DataFile());
        auto graph = nrbf::ReadGraph(bytes.Value());
        const nrbf::ArrayObject* items = graph ? graph.Value().FindArray(3) : nullptr;
        EXPECT_NE(items, nullptr);
        return items != nullptr ? items->elements.size() : 0;
    }

    // The four parallel lists always have the same length.
    void ExpectListsInStep(std::size_t n) {
        EXPECT_EQ(skins().skins.size(), n);
        EXPECT_EQ(skins().skinsStatus.size(), n);
        EXPECT_EQ(skins().skinsElements.size(), n);
        EXPECT_EQ(skins().skinsElementsStore.size(), n);
    }

    GameObject* FaceOfSkin(std::size_t i) {
        GameObject* root = skins().skinsElements.at(i);
        return root->child(0)->child(0);
    }
};

}  // namespace qb::test

// The controller is described by several folders: gameplay registers GameManager and skins extends it.
// Whatever the order and however often the folders register (a second session in one process, a test
// that registers only what it needs), GameManager keeps the skins' fields and operations, once each.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gameplay/GameManager.h"
#include "gameplay/Types.h"
#include "platform/anim/Types.h"
#include "platform/audio/Types.h"
#include "platform/core/Registry.h"
#include "platform/core/Types.h"
#include "platform/gfx/Types.h"
#include "platform/physics/Types.h"
#include "platform/ui/Types.h"
#include "skins/Types.h"

namespace qb {
namespace {

// One order in which the folders register: the test calls `steps` front to back, twice over, and
// `name` becomes the suffix of the test's name.
struct RegistrationOrder {
    const char* name;
    std::vector<void (*)()> steps;
};

// Checks presence and uniqueness separately, because a lookup by name can't tell one entry from
// two. `gameStatus` stands for the controller's own part, which must survive the skins' additions.
void ExpectTheSkinsPartOnce(const TypeInfo& manager) {
    for (const char* field : {"Skins", "SkinsElements", "SkinsSimple", "playerSource", "standartSkins", "createSkin"})
        EXPECT_NE(manager.FindField(field), nullptr) << "GameManager lost the skins' field " << field;
    for (const char* op : {"LoadData", "SwitchSkins", "DoneSkinAction"})
        EXPECT_NE(manager.FindOp(op), nullptr) << "GameManager lost the skins' operation " << op;
    EXPECT_NE(manager.FindField("gameStatus"), nullptr) << "and keeps its own";
    std::set<std::string> names;
    // `insert` returns a pair whose `second` is false when the name was already in the set, so the
    // second of two equal fields fails here by name.
    for (const FieldInfo& f : manager.fields) EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
    // Emptied so that an operation may share its name with a field; only repeats within one kind
    // count.
    names.clear();
    for (const OpInfo& op : manager.ops) EXPECT_TRUE(names.insert(op.name).second) << op.name << " twice";
}

class SkinRegistration : public ::testing::TestWithParam<RegistrationOrder> {};

TEST_P(SkinRegistration, GameManagerKeepsTheSkinFieldsOnceWhateverRegistersAfterThem) {
    // The platform's types go in ahead of the steps, so the cases differ only in how the gameplay
    // and skin registrations follow each other.
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterGfxTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    for (auto step : GetParam().steps) step();
    const TypeInfo* manager = Registry::Get().Find<GameManager>();
    ASSERT_NE(manager, nullptr);
    ExpectTheSkinsPartOnce(*manager);
    // Sizes after the first pass are the baseline: the second pass runs the same steps and must
    // leave both numbers as they are.
    const std::size_t fields = manager->fields.size(), ops = manager->ops.size();
    for (auto step : GetParam().steps) step();  // and all of it once more
    ExpectTheSkinsPartOnce(*manager);
    EXPECT_EQ(manager->fields.size(), fields) << "registering again adds no fields";
    EXPECT_EQ(manager->ops.size(), ops) << "registering again adds no operations";
    // The pointer taken before the second pass must still be the registered one, so code that
    // keeps a TypeInfo pointer isn't left with a stale description.
    EXPECT_EQ(Registry::Get().Find("GameManager"), manager);
}

// SkinsAlone goes through the same checks, `gameStatus` included, so registering the skins must by
// itself be enough to give a complete GameManager.
INSTANTIATE_TEST_SUITE_P(
    Orders, SkinRegistration,
    ::testing::Values(RegistrationOrder{"GameplayThenSkins", {RegisterGameplayTypes, RegisterSkinTypes}},
                      RegistrationOrder{"SkinsAlone", {RegisterSkinTypes}},
                      RegistrationOrder{"GameplayAfterSkins", {RegisterSkinTypes, RegisterGameplayTypes}},
                      RegistrationOrder{"GameplayTwiceAfterSkins",
                                        {RegisterSkinTypes, RegisterGameplayTypes, RegisterGameplayTypes}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qb

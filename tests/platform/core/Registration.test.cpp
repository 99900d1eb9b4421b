// Registering a type twice is harmless: the second registration keeps every field and operation the type
// has, also those that another folder added with Extend, and adds no second copy of any.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace qb {
namespace {

struct Counter : Component {
    int count = 0;
    float rate = 1;
    std::string label;
    void Reset() { count = 0; }
};

void RegisterCounter() {
    Registry::Get().Add<Counter>("RegistrationCounter").Field("count", &Counter::count).Range(0, 10).Op("Reset", &Counter::Reset);
}

TEST(Registration, RegisteringTwiceKeepsWhatAnotherFolderAddedAndAddsNoCopies) {
    RegisterCounter();
    Registry::Get().Extend<Counter>().Field("label", &Counter::label);  // another folder's part of the type
    RegisterCounter();
    RegisterCounter();
    const TypeInfo* type = Registry::Get().Find<Counter>();
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->fields.size(), 2u);
    EXPECT_EQ(type->fields[0].name, "count");
    EXPECT_EQ(type->fields[1].name, "label") << "the extension survives the second registration";
    EXPECT_EQ(type->ops.size(), 1u);

    Counter counter;
    const ValueContext none;
    EXPECT_TRUE(type->FindField("count")->set(counter, 7, none));
    EXPECT_EQ(counter.count, 7);
    EXPECT_FALSE(type->FindField("count")->set(counter, 11, none)) << "the bound stays with its field";
    EXPECT_TRUE(type->FindField("label")->set(counter, "seven", none));
    EXPECT_EQ(type->FindField("label")->get(counter), "seven");
    type->FindOp("Reset")->call(counter, OpArg{});
    EXPECT_EQ(counter.count, 0);
}

}  // namespace
}  // namespace qb

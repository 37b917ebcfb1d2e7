// The registration macros: every listed member is registered under its own name, in the order
// written, with the access and kind it was listed with; fields of a base class and a double
// static register like any other.

#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "platform/scene.h"

namespace coretest {

struct ListedBase : platform::Behaviour {
    float Width = 1;
};

class Listed : public ListedBase {
    GLEANER_CLASS(Listed);
    int Count = 0;
    std::string Label;
    platform::Vec3 Aim;
    bool Hidden = false;
    static int Shared;
    static double Amount;
    int Bumps = 0;
    void Bump() { ++Bumps; }
    void Add(int n) { Bumps += n; }
};
int Listed::Shared = 4;
double Listed::Amount = 2.5;

GLEANER_REGISTER(Listed) {
    GLEANER_PUBLIC(Count, Label, Width, Aim);
    GLEANER_PRIVATE(Hidden);
    GLEANER_STATICS(Shared, Amount);
    GLEANER_OPERATIONS(Bump, Add);
}

namespace {

TEST(Registration, ListedMembersKeepTheirNamesOrderAccessAndKind) {
    const platform::ClassInfo* info = platform::FindClass("Listed");
    ASSERT_NE(info, nullptr);
    struct Row {
        const char* name;
        platform::Access access;
        platform::FieldKind kind;
    };
    const Row rows[] = {
        {"Count", platform::Access::Public, platform::FieldKind::Int},
        {"Label", platform::Access::Public, platform::FieldKind::String},
        {"Width", platform::Access::Public, platform::FieldKind::Float},
        {"Aim", platform::Access::Public, platform::FieldKind::Vec3},
        {"Hidden", platform::Access::Private, platform::FieldKind::Bool},
    };
    ASSERT_EQ(info->fields.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(info->fields[i].name, rows[i].name);
        EXPECT_EQ(info->fields[i].access, rows[i].access);
        EXPECT_EQ(info->fields[i].kind, rows[i].kind);
    }
    ASSERT_EQ(info->operations.size(), 2u);
    EXPECT_EQ(info->operations[0].name, "Bump");
    EXPECT_EQ(info->operations[1].name, "Add");
}

TEST(Registration, FieldsOperationsAndStaticsReachTheirMembers) {
    const platform::ClassInfo* info = platform::FindClass("Listed");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<platform::Component> made = info->create();
    auto& listed = static_cast<Listed&>(*made);

    // A field of the base class is read and written on the object itself.
    info->Field("Width")->set(listed, platform::Value(3.0f));
    EXPECT_EQ(listed.Width, 3.0f);
    EXPECT_EQ(std::get<float>(info->Field("Width")->get(listed)), 3.0f);
    info->Field("Count")->set(listed, platform::Value(7));
    EXPECT_EQ(listed.Count, 7);

    info->Operation("Bump")->call(listed, 0);
    info->Operation("Add")->call(listed, 5);
    EXPECT_EQ(listed.Bumps, 6);

    // A double is seen and set as a float; its value at registration is the one boots restore.
    const platform::StaticInfo* amount = engine::Registry::Instance().FindStatic("Listed", "Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->kind, platform::FieldKind::Float);
    EXPECT_EQ(std::get<float>(amount->initial), 2.5f);
    amount->set(platform::Value(0.75f));
    EXPECT_EQ(Listed::Amount, 0.75);
    amount->set(amount->initial);
    EXPECT_EQ(Listed::Amount, 2.5);
    const platform::StaticInfo* shared = engine::Registry::Instance().FindStatic("Listed", "Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(std::get<int>(shared->get()), 4);
}

}  // namespace
}  // namespace coretest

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

// A class whose component part is not its first base: the registry sees members from Component,
// so each one must still land on the member and not on the bytes before it.
struct Leading {
    virtual ~Leading() = default;
    int Before[4] = {11, 12, 13, 14};
};

class AfterLeading : public Leading, public platform::Behaviour {
    GLEANER_CLASS(AfterLeading);
    std::vector<int> Steps;
    bool Lit = false;
    int Total = 0;
    void Light(bool on) { Lit = on; }
    void Step(int n) { Steps.push_back(n); Total += n; }
    std::string Problems() const { return Total < 0 ? "Total below zero" : ""; }
};

GLEANER_REGISTER(AfterLeading) {
    GLEANER_PUBLIC(Steps, Total);
    GLEANER_OPERATIONS(Light, Step);
    c.Check(&AfterLeading::Problems);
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

TEST(Registration, MembersAreReachedWhereTheComponentIsNotTheFirstBase) {
    const platform::ClassInfo* info = platform::FindClass("AfterLeading");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<platform::Component> made = info->create();
    platform::Component& seen = *made;
    auto& after = static_cast<AfterLeading&>(seen);
    ASSERT_NE(static_cast<void*>(&seen), static_cast<void*>(&after)) << "the fixture needs the component part later";

    info->Field("Steps")->set(seen, platform::Value(std::vector<int>{4, 5}));
    info->Field("Total")->set(seen, platform::Value(-3));
    info->Operation("Light")->call(seen, 2);
    info->Operation("Step")->call(seen, 6);
    EXPECT_EQ(after.Steps, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(after.Total, 3);
    EXPECT_TRUE(after.Lit);
    EXPECT_EQ(std::get<std::vector<int>>(info->Field("Steps")->get(seen)), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(after.Before[0], 11);
    EXPECT_EQ(after.Before[3], 14);

    EXPECT_EQ(info->Problem(seen), "");
    after.Total = -1;
    EXPECT_EQ(info->Problem(seen), "Total below zero");
}

}  // namespace
}  // namespace coretest

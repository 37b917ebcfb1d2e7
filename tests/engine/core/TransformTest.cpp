// Euler angles, moving and turning along own axes, and re-parenting that keeps the world pose.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/EngineFixture.h"
#include "platform/scene.h"

namespace coretest {
namespace {

using platform::Quat;
using platform::Vec3;

std::string Show(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f)", v.x, v.y, v.z);
    return buf;
}

::testing::AssertionResult Near(const Vec3& got, const Vec3& want, float tolerance) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
        std::fabs(got.z - want.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(got) << " is not " << Show(want);
}

// Two rotations are the same when they turn all three axes alike (exact to about 0.006 degrees).
::testing::AssertionResult SameTurn(const Quat& a, const Quat& b) {
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        auto r = Near(a * axis, b * axis, 1e-4f);
        if (!r) return r << " for axis " << Show(axis);
    }
    return ::testing::AssertionSuccess();
}

// Angles compare on the circle, so that 359.9999 matches 0.
float CircleDistance(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

struct EulerCase {
    Vec3 in;
    Vec3 out;        // the angles read back
    bool ambiguous;  // looking straight up or down: only the turn itself is unique
};

TEST(Euler, RoundTripsReadBackInRange) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{30, 45, 60}, {30, 45, 60}, false},
        {{10, 200, 350}, {10, 200, 350}, false},
        {{-30, -45, -60}, {330, 315, 300}, false},
        {{-0.001f, 0, 0}, {359.999f, 0, 0}, false},
        {{360, 720, 1080}, {0, 0, 0}, false},
        {{370, 365, 400}, {10, 5, 40}, false},
        {{0, -90, 0}, {0, 270, 0}, false},
        // x beyond 90 reads back as the same turn with x folded into [-90, 90].
        {{100, 0, 0}, {80, 180, 180}, false},
        {{-100, 0, 0}, {280, 180, 180}, false},
        {{89, 30, 40}, {89, 30, 40}, false},
        {{89.9f, 30, 40}, {89.9f, 30, 40}, false},
        {{-89.9f, 10, 20}, {270.1f, 10, 20}, false},
        {{269.9f, 10, 20}, {270.1f, 190, 200}, false},  // x past -90 folds back as well
        {{270.1f, 10, 20}, {270.1f, 10, 20}, false},
        {{90, 30, 40}, {90, 0, 0}, true},
        {{270, 30, 40}, {270, 0, 0}, true},
        {{-90, 0, 0}, {270, 0, 0}, true},
        {{450, 0, 0}, {90, 0, 0}, true},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("in " + Show(c.in));
        Quat q = Quat::FromEuler(c.in);
        Vec3 e = q.ToEuler();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
            EXPECT_FALSE(std::signbit(a)) << "-0 would print as \"-0\" in layouts and logs";
        }
        EXPECT_TRUE(SameTurn(Quat::FromEuler(e), q));
        if (c.ambiguous) {
            EXPECT_LE(CircleDistance(e.x, c.out.x), 1e-3f) << Show(e);
        } else {
            EXPECT_LE(CircleDistance(e.x, c.out.x), 2e-3f) << Show(e);
            EXPECT_LE(CircleDistance(e.y, c.out.y), 2e-3f) << Show(e);
            EXPECT_LE(CircleDistance(e.z, c.out.z), 2e-3f) << Show(e);
        }
    }
}

TEST(Euler, StraightUpOrDownReadsBackWithTheZTurnFoldedIntoY) {
    // Whatever float rounding leaves in the quaternion, a turn of exactly 90 or 270 about x
    // reads back with that x and no z, so that written layouts show the angles as placed.
    for (float x : {90.0f, 270.0f, -90.0f, 450.0f}) {
        for (int y = 0; y < 360; y += 15) {
            for (int z = 0; z < 360; z += 15) {
                Vec3 in{x, static_cast<float>(y), static_cast<float>(z)};
                Quat q = Quat::FromEuler(in);
                Vec3 e = q.ToEuler();
                ASSERT_LE(CircleDistance(e.x, x), 1e-3f) << Show(in) << " read " << Show(e);
                ASSERT_LE(CircleDistance(e.z, 0), 1e-3f) << Show(in) << " read " << Show(e);
                ASSERT_TRUE(SameTurn(Quat::FromEuler(e), q)) << Show(in) << " read " << Show(e);
            }
        }
    }
}

TEST(Euler, AppliesZThenXThenY) {
    // z 90 turns +x to +y; x 90 then turns +y to +z; y 90 then turns +z to +x.
    Quat q = Quat::FromEuler({90, 90, 90});
    EXPECT_TRUE(Near(q * Vec3{1, 0, 0}, {1, 0, 0}, 1e-5f));
    // Forward tips down under a positive x turn (left-handed, y up).
    EXPECT_TRUE(Near(Quat::FromEuler({90, 0, 0}) * Vec3{0, 0, 1}, {0, -1, 0}, 1e-5f));
    EXPECT_TRUE(Near(Quat::FromEuler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0}, 1e-5f));
}

class Transform : public EngineFixture {};

TEST_F(Transform, TranslateAndRotateFollowOwnAxesOrTheWorld) {
    Boot("CoreHooks");
    platform::GameObject* o = platform::CreateObject("Mover");
    o->SetLocalEulerAngles({0, 90, 0});  // facing +x
    o->Translate({0, 0, 2});
    EXPECT_TRUE(Near(o->Position(), {2, 0, 0}, 1e-5f));
    o->Translate({0, 0, 2}, platform::Space::World);
    EXPECT_TRUE(Near(o->Position(), {2, 0, 2}, 1e-5f));
    o->Translate({1, 0, 0});  // own right is world -z
    EXPECT_TRUE(Near(o->Position(), {2, 0, 1}, 1e-5f));

    // A pitch about the own right axis tips the forward axis down.
    o->Rotate({90, 0, 0});
    EXPECT_TRUE(Near(o->Forward(), {0, -1, 0}, 1e-5f));
    // The same turn about the world x axis leaves a forward along x alone.
    o->SetLocalEulerAngles({0, 90, 0});
    o->Rotate({90, 0, 0}, platform::Space::World);
    EXPECT_TRUE(Near(o->Forward(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(o->Up(), {0, 0, 1}, 1e-5f));

    // A child moves along its own axes in world units, whatever its parent's scale.
    platform::GameObject* parent = platform::CreateObject("Big");
    parent->SetLocalScale({3, 3, 3});
    platform::GameObject* child = platform::CreateObject("Small", parent);
    child->Translate({0, 0, 1});
    EXPECT_TRUE(Near(child->Position(), {0, 0, 1}, 1e-5f));
    EXPECT_TRUE(Near(child->LocalPosition(), {0, 0, 1.0f / 3}, 1e-5f));
}

TEST_F(Transform, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    Boot("CoreHooks");
    platform::GameObject* parent = platform::CreateObject("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    platform::GameObject* o = platform::CreateObject("Child");
    o->SetPosition({1, 2, 3});
    o->SetEulerAngles({0, 45, 0});
    o->SetLocalScale({4, 4, 4});

    o->SetParent(parent);
    EXPECT_EQ(o->Parent(), parent);
    EXPECT_TRUE(Near(o->Position(), {1, 2, 3}, 1e-4f));
    EXPECT_TRUE(SameTurn(o->Rotation(), Quat::FromEuler({0, 45, 0})));
    EXPECT_TRUE(Near(o->LossyScale(), {4, 4, 4}, 1e-5f));
    EXPECT_TRUE(Near(o->LocalEulerAngles(), {0, 315, 0}, 1e-3f));
    EXPECT_EQ(parent->Children().size(), 1u);
    EXPECT_TRUE(platform::RootObjects().back() == parent);

    o->SetParent(nullptr);
    EXPECT_TRUE(Near(o->Position(), {1, 2, 3}, 1e-4f));
    EXPECT_TRUE(Near(o->LocalScale(), {4, 4, 4}, 1e-5f));

    // Without keeping the pose the local values stay and the world pose follows the parent.
    o->SetLocalPosition({1, 0, 0});
    o->SetParent(parent, false);
    EXPECT_TRUE(Near(o->LocalPosition(), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(Near(o->Position(), {10, 0, -2}, 1e-4f));
}

TEST_F(Transform, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    Boot("CoreHooks");
    platform::GameObject* a = platform::CreateObject("Top");
    platform::GameObject* b = platform::CreateObject("Middle", a);
    platform::GameObject* c = platform::CreateObject("Bottom", b);
    a->SetParent(c);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->Path(), "Top/Middle/Bottom");
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("'Top'"), std::string::npos) << Errors().back();
}

}  // namespace
}  // namespace coretest

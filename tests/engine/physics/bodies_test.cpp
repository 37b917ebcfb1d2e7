// Bodies under the simulation: resting, the kinematic switch, and the same result run after run.

#include <cmath>

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {
using platform::Vec3;

TEST_F(PhysicsTest, BoxDroppedOnStaticTableRestsOnItsTop) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}});
    platform::GameObject* box = Box("Box", {.position = {0.3f, 4, -0.2f}, .mass = 1});
    Step(200);
    Vec3 p = box->Position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, -0.2f, 0.01f);
    EXPECT_TRUE(box->GetComponent<platform::RigidBody>()->IsSleeping());
}
}  // namespace
}  // namespace physics_test

// Bodies under the simulation: resting, the kinematic switch, and the same result run after run.

#include <cmath>
#include <functional>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/scenes.h"

namespace physics_test {
namespace {
using platform::Vec3;

// The table's centre is at -0.5 and it is 1 high, so its top lies at y = 0; a unit box resting on
// it has its centre at 0.5. The 200 steps (4 s) must cover both the fall and the quiet time a body
// needs before it is put to sleep.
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

namespace physics_test {
namespace {
using platform::Vec3;

// A body asleep on a table leaves the simulation's work lists; whatever wakes it, it must meet
// the table again and come to rest on it, not fall through.
TEST_F(PhysicsTest, SleepingBodyWokenByAnyMeansRestsOnTheTableAgain) {
    struct Case {
        const char* how;
        std::function<void(platform::GameObject&)> wake;
        float x;  // where the sleeper rests afterwards
    };
    const Case cases[] = {
        {"thrown up", [](platform::GameObject& o) { o.GetComponent<platform::RigidBody>()->SetVelocity({0, 4, 0}); }, 0},
        {"moved by code", [](platform::GameObject& o) { o.SetPosition({2, 1.5f, 0}); }, 2},
        {"struck from above", [this](platform::GameObject&) { Box("Falling", {.position = {0.2f, 3, 0}, .mass = 1}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The test framework runs SetUp and TearDown once per test, so the loop calls them itself
        // to give every case a fresh engine. Pointers into the old world must not be carried over,
        // which is why the sleeper and its body are looked up anew below.
        TearDown();
        SetUp();
        Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}});
        platform::GameObject* sleeper = Box("Sleeper", {.position = {0, 0.5f, 0}, .mass = 1});
        auto* body = sleeper->GetComponent<platform::RigidBody>();
        Step(100);
        // Without this check a case could pass on a body that had never slept. The sleeper is made
        // already touching the table (centre 0.5, half height 0.5), so 100 steps are spent
        // settling, not falling.
        ASSERT_TRUE(body->IsSleeping());
        c.wake(*sleeper);
        // Long enough for the falling box to arrive, yet short enough that the woken body has not
        // gone back to sleep when it is checked.
        Step(40);
        EXPECT_FALSE(body->IsSleeping());
        Step(200);
        EXPECT_NEAR(sleeper->Position().y, 0.5f, 0.03f);
        // The x tolerance is much wider than the y one, because a blow that lands 0.2 off centre
        // may push the sleeper a little sideways. It still tells a body resting at 0 from one
        // moved to 2.
        EXPECT_NEAR(sleeper->Position().x, c.x, 0.3f);
    }
}

TEST_F(PhysicsTest, KinematicOnFreezesAFallingBodyAndOffReleasesIt) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}});
    platform::GameObject* box = Box("Box", {.position = {0, 10, 0}, .mass = 1});
    auto* body = box->GetComponent<platform::RigidBody>();
    // The box must be clearly in motion but still well above the table, so that the freeze is
    // tested in mid-air and not on a body that has landed.
    Step(20);
    float falling = box->Position().y;
    ASSERT_LT(falling, 9.5f);
    body->SetKinematic(true);
    EXPECT_TRUE(body->IsKinematic());
    Step(50);
    // Compared without a chosen tolerance: a kinematic body is not moved by gravity or by the
    // speed it had before the switch, so 50 steps must leave the height as it was.
    EXPECT_FLOAT_EQ(box->Position().y, falling);
    body->SetKinematic(false);
    Step(200);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
}

// There is no table here, so nothing but gravity could change the height, and nothing would hide a
// fall.
TEST_F(PhysicsTest, GravityOffKeepsABodyWhereItIs) {
    platform::GameObject* box = Box("Box", {.position = {0, 3, 0}, .mass = 2});
    box->GetComponent<platform::RigidBody>()->SetUseGravity(false);
    Step(50);
    EXPECT_FLOAT_EQ(box->Position().y, 3.0f);
}

// Several boxes tumbling onto each other, twice from scratch: the same numbers both times.
std::vector<Vec3> TumbleRun(PhysicsTest& test, const std::function<platform::GameObject*(const std::string&, const Shape&)>& box,
                            const std::function<void(int)>& step) {
    (void)test;
    box("Table", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}});
    std::vector<platform::GameObject*> pieces;
    // Pieces start 1.1 apart in height, leaving gaps of 0.1 between unit boxes, and the differing
    // remainders shift them sideways so that they land off centre and tip. Piece 7, for example,
    // starts at x = 0.3, y = 8.7, z = 0.6.
    for (int i = 0; i < 12; ++i)
        pieces.push_back(box("Piece" + std::to_string(i),
                             {.position = {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                           0.2f * static_cast<float>(i % 4)},
                              .mass = 1}));
    step(150);
    // Positions are returned as values, so the caller can compare them after booting again without
    // touching the objects of this run.
    std::vector<Vec3> out;
    for (auto* p : pieces) out.push_back(p->Position());
    return out;
}

// Enough pieces for the step to share its work: single boxes, stacks (islands of several
// bodies) and, when asked, a kinematic box that several islands touch.
std::vector<platform::GameObject*> CrowdRun(PhysicsTest& test, const std::function<platform::GameObject*(const std::string&, const Shape&)>& box,
                                            const std::function<void(int)>& step, bool kinematic) {
    (void)test;
    box("Table", {.position = {0, -0.5f, 0}, .size = {60, 1, 60}});
    // The pusher spans x from -0.5 to 2.5 at z = -24, which reaches the lowest boxes of the stacks
    // at x = 0 and x = 2. Both stacks therefore touch one body that the solver must not move.
    if (kinematic) box("Pusher", {.position = {1, 0.5f, -24}, .size = {3, 1, 1.5f}, .kinematic = true});
    std::vector<platform::GameObject*> pieces;
    for (int i = 0; i < 300; ++i) {
        const int column = i / 3, level = i % 3;  // stacks of three, each box a little off the one below
        // The 100 stacks stand in four rows of 25. Piece 77 is level 2 of column 25, the first
        // stack of the second row: x = -24 + 0.7 = -23.3, y = 0.6 + 2.1 = 2.7, z = -20 - 0.2 =
        // -20.2.
        const float x = -24.0f + 2.0f * static_cast<float>(column % 25), z = -24.0f + 4.0f * static_cast<float>(column / 25);
        // The stacks are meant to topple: the upper two boxes have their common centre 0.525 along
        // x from the lowest box's centre, just past its edge at 0.5.
        pieces.push_back(box("Piece" + std::to_string(i),
                             {.position = {x + 0.35f * static_cast<float>(level), 0.6f + 1.05f * static_cast<float>(level),
                                           z - 0.1f * static_cast<float>(level)},
                              .mass = 1}));
    }
    step(120);
    return pieces;
}

TEST_F(PhysicsTest, HelperThreadsGiveTheSameResultsToTheBit) {
    struct Case {
        const char* what;
        int helpers;
        bool kinematic;
    };
    const Case cases[] = {{"one helper", 1, false}, {"three helpers", 3, false}, {"a kinematic box among the pieces", 3, true}};
    auto box = [this](const std::string& n, const Shape& s) { return Box(n, s); };
    auto step = [this](int n) { Step(n); };
    // CrowdRun returns pointers, so the poses have to be copied out before the next Boot replaces
    // the scene.
    auto poses = [](const std::vector<platform::GameObject*>& pieces) {
        std::vector<std::pair<Vec3, platform::Quat>> out;
        for (auto* p : pieces) out.emplace_back(p->Position(), p->Rotation());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine_->Boot("EngineTestEmpty"));
        const auto alone = poses(CrowdRun(*this, box, step, c.kinematic));
        ASSERT_TRUE(engine_->Boot("EngineTestEmpty"));
        // Set after Boot and before any box exists, so that the helpers take part in the whole
        // run.
        engine_->GetService<engine::PhysicsWorld>()->SetSolverThreads(c.helpers);
        const auto shared = poses(CrowdRun(*this, box, step, c.kinematic));
        // Back to no helpers, so that the next case's run alone is a true baseline.
        engine_->GetService<engine::PhysicsWorld>()->SetSolverThreads(0);
        ASSERT_EQ(alone.size(), shared.size());
        std::size_t moved = 0;
        for (std::size_t i = 0; i < alone.size(); ++i) {
            // Exact equality is intended. Floating-point sums depend on their order, so work
            // merged in a different order by the helpers would show up here as a small difference.
            EXPECT_EQ(alone[i].first, shared[i].first) << "piece " << i;
            EXPECT_EQ(alone[i].second.x, shared[i].second.x) << "piece " << i;
            EXPECT_EQ(alone[i].second.y, shared[i].second.y) << "piece " << i;
            EXPECT_EQ(alone[i].second.z, shared[i].second.z) << "piece " << i;
            EXPECT_EQ(alone[i].second.w, shared[i].second.w) << "piece " << i;
            // For a unit quaternion, w is the cosine of half the angle turned, so 0.9999 means
            // about 1.6 degrees. The absolute value is taken because a quaternion and its negative
            // are the same rotation.
            if (std::fabs(alone[i].second.w) < 0.9999f) ++moved;
        }
        EXPECT_GT(moved, 10u) << "some pieces should have tipped over";
    }
}

TEST_F(PhysicsTest, TwoIdenticalRunsEndInIdenticalPositions) {
    // Box and Step are protected members of the fixture, so the free function gets them through
    // lambdas made inside the test.
    auto box = [this](const std::string& n, const Shape& s) { return Box(n, s); };
    auto step = [this](int n) { Step(n); };
    std::vector<Vec3> first = TumbleRun(*this, box, step);
    ASSERT_TRUE(engine_->Boot("EngineTestEmpty"));
    std::vector<Vec3> second = TumbleRun(*this, box, step);
    ASSERT_EQ(first.size(), second.size());
    bool moved = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "piece " << i;
        // Compares with the x the piece started from in TumbleRun. If nothing had moved sideways,
        // equal results would say little about contacts.
        moved = moved || std::fabs(first[i].x - 0.3f * static_cast<float>(i % 3)) > 1e-3f;
    }
    EXPECT_TRUE(moved) << "the pieces should have tumbled";
}
}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {
using platform::Vec3;

TEST_F(PhysicsTest, BadValuesSetInCodeAreReportedAndChangeNothing) {
    platform::GameObject* o = platform::CreateObject("Holder");
    platform::GameObject* piece = platform::CreateObject("Piece", o);
    piece->SetPosition({0, 5, 0});
    // The size is a plain field, so the bad value is accepted here and reported once the
    // simulation meets it; SetMass reports at the call. That is why the mass error comes first in
    // the expected list, and 20 steps add no repeats.
    piece->AddComponent<platform::BoxCollider>()->size = {1, -1, 1};
    auto* body = piece->AddComponent<platform::RigidBody>();
    body->SetMass(-3);
    Step(20);
    EXPECT_FLOAT_EQ(body->Mass(), 1);
    EXPECT_EQ(piece->Position(), (Vec3{0, 5, 0})) << "a collider with a bad size is not simulated";
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "object 'Holder/Piece': RigidBody: mass must be finite and above 0; kept 1.000000",
                            "object 'Holder/Piece': BoxCollider: size must be finite and not negative; not simulated"}));
}

TEST_F(PhysicsTest, ScaledObjectsCollideWithTheirScaledShapes) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}});
    platform::GameObject* big = Box("Big", {.position = {0, 3, 0}, .mass = 1});
    // The scale is set after the collider and body were added, so the shape has to follow a later
    // change. A unit box scaled by 3 in height rests with its centre at 1.5.
    big->SetLocalScale({2, 3, 2});
    Step(150);
    EXPECT_NEAR(big->Position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsTest, KeptObjectsKeepColliding) {
    platform::GameObject* kept = Box("Kept", {.position = {0, 3, 0}, .mass = 1});
    platform::KeepAcrossLoads(kept);
    platform::LoadScene("EngineTestPhysics");
    // One frame is enough for the requested scene to be in place, which the next check confirms
    // before the kept box is moved above the new table.
    Step(1);
    ASSERT_NE(platform::Find("Table"), nullptr);
    kept->SetPosition({2, 3, 2});
    Step(150);
    EXPECT_NEAR(kept->Position().y, 0.5f, 0.02f) << "the kept box lands on the new scene's table";
}
}  // namespace
}  // namespace physics_test

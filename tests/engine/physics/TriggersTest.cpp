// Trigger and contact events: order, both sides, once per crossing, and removal inside a callback.

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {
using platform::Vec3;
using Events = std::vector<std::string>;

// Gravity is off, so the ball flies straight along z through the gate, which spans z 4.5 to 5.5.
// The gate has neither a mass nor the kinematic flag, so the ball is the only moving side.
TEST_F(PhysicsTest, BodyCrossingATriggerGivesOneEnterThenOneExitOnBothSides) {
    Box("Gate", {.position = {0, 0, 5}, .size = {4, 4, 1}, .trigger = true, .record = true});
    platform::GameObject* ball = Box("Ball", {.position = {0, 0, 0}, .mass = 1, .record = true});
    auto* body = ball->GetComponent<platform::RigidBody>();
    body->SetUseGravity(false);
    Step(1);
    body->SetVelocity({0, 0, 5});
    Step(150);
    // Proves the ball got well past the gate, so a lost exit cannot be put down to a ball that
    // stopped short.
    EXPECT_GT(ball->Position().z, 8.0f);
    EXPECT_EQ(EventRecorder::Events,
              (Events{"Gate enter Ball", "Ball enter Gate", "Gate exit Ball", "Ball exit Gate"}));
}

// The sweeper travels 150 * 0.2 = 30 units, from z -4 to 26, past the last piece at z 16. It is 2
// deep and the pieces stand 4 apart, so it leaves one before it reaches the next. Its underside at
// y 0.5 clears the table top at 0 but cuts into the pieces. They do not record, so only the
// sweeper's side is listed.
TEST_F(PhysicsTest, KinematicTriggerSweptOverRestingBoxesEntersEachOnce) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 40}});
    for (int i = 0; i < 5; ++i) Box("Piece" + std::to_string(i), {.position = {0, 0.5f, 4.0f * static_cast<float>(i)}, .mass = 1});
    Step(100);  // the pieces settle and fall asleep
    platform::GameObject* sweeper =
        Box("Sweeper", {.position = {0, 2, -4}, .size = {3, 3, 2}, .trigger = true, .kinematic = true, .record = true});
    Step(1);
    // Empties the shared list so that the comparison covers the sweep alone.
    EventRecorder::Events.clear();
    for (int i = 0; i < 150; ++i) {
        sweeper->Translate({0, 0, 0.2f});
        Step(1);
    }
    EXPECT_EQ(EventRecorder::Events,
              (Events{"Sweeper enter Piece0", "Sweeper exit Piece0", "Sweeper enter Piece1", "Sweeper exit Piece1",
                      "Sweeper enter Piece2", "Sweeper exit Piece2", "Sweeper enter Piece3", "Sweeper exit Piece3",
                      "Sweeper enter Piece4", "Sweeper exit Piece4"}));
}

// Neither side is simulated as moving here: the gate is repositioned by code and the piece is
// asleep. One step after the move must still find the overlap.
TEST_F(PhysicsTest, StaticTriggerMovedByCodeFindsSleepingBodies) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}});
    Box("Piece", {.position = {0, 0.5f, 0}, .mass = 1});
    Step(100);
    platform::GameObject* gate = Box("Gate", {.position = {0, 1, -6}, .size = {2, 2, 2}, .trigger = true, .record = true});
    Step(1);
    EventRecorder::Events.clear();
    gate->SetPosition({0, 1, 0});
    Step(1);
    EXPECT_EQ(EventRecorder::Events, (Events{"Gate enter Piece"}));
}

TEST_F(PhysicsTest, ResizingATriggerKeepsItsOverlapsAndFindsNewOnes) {
    // The gate reaches x 1 at first, short of Outside at 2.5; widened to 6 it reaches x 3 and
    // takes it in.
    platform::GameObject* gate = Box("Gate", {.position = {0, 0, 0}, .size = {2, 2, 2}, .trigger = true, .kinematic = true, .record = true});
    for (auto [name, x] : {std::pair{"Inside", 0.0f}, std::pair{"Outside", 2.5f}}) {
        platform::GameObject* o = Box(name, {.position = {x, 0, 0}, .mass = 1});
        o->GetComponent<platform::RigidBody>()->SetUseGravity(false);
    }
    Step(50);  // all asleep
    EXPECT_EQ(EventRecorder::Events, (Events{"Gate enter Inside"}));
    auto* box = gate->GetComponent<platform::BoxCollider>();
    box->size = {6, 2, 2};
    // The new size is written straight to the field, so Refresh() comes before the next step.
    box->Refresh();
    Step(2);
    // The list is not cleared in between: a resize that dropped and found the old overlap again
    // would show as an extra exit or enter for Inside.
    EXPECT_EQ(EventRecorder::Events, (Events{"Gate enter Inside", "Gate enter Outside"}));
}

// The boxes overlap from z -0.5 to 1 and both record, so an event on either side would show up.
TEST_F(PhysicsTest, TwoStaticCollidersNeverTrigger) {
    Box("Gate", {.position = {0, 0, 0}, .size = {2, 2, 2}, .trigger = true, .record = true});
    Box("Wall", {.position = {0, 0, 0.5f}, .size = {2, 2, 2}, .record = true});
    Step(5);
    EXPECT_TRUE(EventRecorder::Events.empty());
}

// The box lands and then stays on the table for the rest of the 150 steps, so a contact reported
// again while it lasts would lengthen the list.
TEST_F(PhysicsTest, SolidContactGivesOneCollisionEnterToBoth) {
    Box("Table", {.position = {0, -0.5f, 0}, .size = {10, 1, 10}, .record = true});
    Box("Box", {.position = {0, 2, 0}, .mass = 1, .record = true});
    Step(150);
    EXPECT_EQ(EventRecorder::Events, (Events{"Table collision Box", "Box collision Table"}));
}

// What the trigger's behaviour does to the entering object inside its enter callback. A removal
// takes effect at the end of the frame, so the entering object is still told; a deactivated one is not.
struct InsideEnter {
    const char* name;
    bool remove;
    // Events carry the name held at the moment they are told: after "Gate enter Ball" the other
    // side already reads "Dead enter Gate".
    const char* rename;
    bool deactivate;
    Events expected;
};

class InsideEnterTest : public PhysicsTest, public ::testing::WithParamInterface<InsideEnter> {};

// Whether exits are due depends on the row: a ball that is only renamed flies on and gives both,
// while a removed or deactivated one gives none.
TEST_P(InsideEnterTest, IsSafeAndGivesNoExit) {
    const InsideEnter& c = GetParam();
    platform::GameObject* gate = Box("Gate", {.position = {0, 0, 3}, .size = {4, 4, 1}, .trigger = true, .record = true});
    auto* recorder = gate->GetComponent<EventRecorder>();
    recorder->RemoveOnEnter = c.remove;
    recorder->RenameOnEnter = c.rename;
    recorder->DeactivateOnEnter = c.deactivate;
    platform::GameObject* ball = Box("Ball", {.position = {0, 0, 0}, .mass = 1, .record = true});
    // Taken before the steps, because the plain pointer must not be used once the ball may be
    // removed.
    platform::ObjectRef ref = ball->Ref();
    auto* body = ball->GetComponent<platform::RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 5});
    Step(100);
    EXPECT_EQ(EventRecorder::Events, c.expected);
    // Only removal ends the reference; a renamed or deactivated ball still exists.
    EXPECT_EQ(static_cast<bool>(ref), !c.remove);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, InsideEnterTest,
    ::testing::Values(InsideEnter{"Remove", true, "", false, {"Gate enter Ball", "Ball enter Gate"}},
                      InsideEnter{"Rename", false, "Dead", false, {"Gate enter Ball", "Dead enter Gate", "Gate exit Dead", "Dead exit Gate"}},
                      InsideEnter{"RemoveAndRename", true, "Dead", false, {"Gate enter Ball", "Dead enter Gate"}},
                      InsideEnter{"Deactivate", false, "", true, {"Gate enter Ball"}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
}  // namespace physics_test

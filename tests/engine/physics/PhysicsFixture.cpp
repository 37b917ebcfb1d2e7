/*
 * Builds small worlds for the physics tests and logs the events their objects receive. SetUp
 * clears the shared event list and boots an empty scene; a test then makes objects with Box,
 * advances them with Step and reads positions, events or errors. The list is static, so all
 * recorders write to it in the order events arrive, and it must be cleared between tests.
 */
#include "engine/physics/PhysicsFixture.h"


namespace physics_test {

std::vector<std::string> EventRecorder::Events;

GLEANER_REGISTER(EventRecorder) {
    c.Field("RemoveOnEnter", &EventRecorder::RemoveOnEnter, platform::Access::Public)
        .Field("RenameOnEnter", &EventRecorder::RenameOnEnter, platform::Access::Public)
        .Field("DeactivateOnEnter", &EventRecorder::DeactivateOnEnter, platform::Access::Public);
}

void EventRecorder::OnTriggerEnter(platform::Collider& other) {
    // Logged before the switches below act, so the entry carries the other object's name from
    // before any renaming.
    Events.push_back(Object().Name() + " enter " + other.Object().Name());
    if (RemoveOnEnter) platform::Destroy(&other.Object());
    if (!RenameOnEnter.empty()) other.Object().SetName(RenameOnEnter);
    if (DeactivateOnEnter) other.Object().SetActive(false);
}

void EventRecorder::OnTriggerExit(platform::Collider& other) {
    Events.push_back(Object().Name() + " exit " + other.Object().Name());
}

void EventRecorder::OnCollisionEnter(const platform::Collision& collision) {
    Events.push_back(Object().Name() + " collision " + collision.gameObject->Name());
}

void PhysicsTest::SetUp() {
    EventRecorder::Events.clear();
    testkit::TestEngine::Setup setup;
    setup.quiet = true;
    ASSERT_TRUE(test_.Boot("EngineTestEmpty", setup));
}

void PhysicsTest::TearDown() {
    engine_.reset();
}

platform::GameObject* PhysicsTest::Box(const std::string& name, const Shape& s) {
    platform::GameObject* o = platform::CreateObject(name);
    o->SetPosition(s.position);
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->size = s.size;
    box->SetTrigger(s.trigger);
    // An object gets a body if it has mass or is kinematic. A kinematic shape with mass 0 is given
    // mass 1, because SetMass accepts only values above 0.
    if (s.mass > 0 || s.kinematic) {
        auto* body = o->AddComponent<platform::RigidBody>();
        body->SetMass(s.mass > 0 ? s.mass : 1);
        body->SetKinematic(s.kinematic);
    }
    if (s.record) o->AddComponent<EventRecorder>();
    return o;
}

void PhysicsTest::Step(int n) { test_.Frames(n, engine::Engine::kFixedStep); }

std::vector<std::string> PhysicsTest::Errors() const { return test_.Errors(); }

}  // namespace physics_test

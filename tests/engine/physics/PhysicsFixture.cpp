#include "engine/physics/PhysicsFixture.h"


namespace physics_test {

std::vector<std::string> EventRecorder::Events;

GLEANER_REGISTER(EventRecorder) {
    c.Field("RemoveOnEnter", &EventRecorder::RemoveOnEnter, platform::Access::Public)
        .Field("RenameOnEnter", &EventRecorder::RenameOnEnter, platform::Access::Public)
        .Field("DeactivateOnEnter", &EventRecorder::DeactivateOnEnter, platform::Access::Public);
}

void EventRecorder::OnTriggerEnter(platform::Collider& other) {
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
    engine::EngineConfig config;
    config.dataDir = scratch_.Path();
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    config.logSink = [](const engine::LogLine&) {};
    engine_ = std::make_unique<engine::Engine>(config);
    ASSERT_TRUE(engine_->Boot("EngineTestEmpty"));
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
    if (s.mass > 0 || s.kinematic) {
        auto* body = o->AddComponent<platform::RigidBody>();
        body->SetMass(s.mass > 0 ? s.mass : 1);
        body->SetKinematic(s.kinematic);
    }
    if (s.record) o->AddComponent<EventRecorder>();
    return o;
}

void PhysicsTest::Step(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(engine::Engine::kFixedStep);
}

std::vector<std::string> PhysicsTest::Errors() const {
    std::vector<std::string> out;
    for (auto& l : engine_->log().Lines())
        if (l.error) out.push_back(l.text);
    return out;
}

}  // namespace physics_test

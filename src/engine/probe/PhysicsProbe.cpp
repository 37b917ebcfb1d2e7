#include "engine/probe/PhysicsProbe.h"

#include "platform/log.h"

namespace engine {

GLEANER_REGISTER(PhysicsProbe) {
    c.Field("Label", &PhysicsProbe::Label, platform::Access::Public)
        .Field("Enters", &PhysicsProbe::Enters, platform::Access::Private)
        .Field("Exits", &PhysicsProbe::Exits, platform::Access::Private)
        .Field("Collisions", &PhysicsProbe::Collisions, platform::Access::Private);
}

void PhysicsProbe::OnTriggerEnter(platform::Collider& other) {
    ++Enters;
    platform::Log(Label + " trigger enter " + other.Object().Name());
}

void PhysicsProbe::OnTriggerExit(platform::Collider& other) {
    ++Exits;
    platform::Log(Label + " trigger exit " + other.Object().Name());
}

void PhysicsProbe::OnCollisionEnter(const platform::Collision& collision) {
    ++Collisions;
    platform::Log(Label + " collision " + collision.gameObject->Name());
}

}  // namespace engine

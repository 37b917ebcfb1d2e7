/*
 * Counts trigger entries, trigger exits and collision starts separately and logs each with this
 * probe's label and the other object's name; nothing here pairs an exit with its entry or lowers a
 * count.
 */
#include "engine/probe/PhysicsProbe.h"

#include "platform/log.h"

namespace engine {

GLEANER_REGISTER(PhysicsProbe) {
    GLEANER_PUBLIC(Label);
    GLEANER_PRIVATE(Enters, Exits, Collisions);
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

// The collider and rigid body components: their registration, their checks of data, and the
// hand-over of their changes to the physics service.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "platform/log.h"

namespace platform {
namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Zero passes: MakeShape raises a zero radius or half extent to 0.001, so a flat box still gets a
// shape.
bool Size(const Vec3& v) { return Finite(v) && v.x >= 0 && v.y >= 0 && v.z >= 0; }
bool Size(float f) { return std::isfinite(f) && f >= 0; }
}  // namespace

GLEANER_REGISTER(BoxCollider) {
    DescribeCollider(c);
    GLEANER_PUBLIC(size);
}
GLEANER_REGISTER(SphereCollider) {
    DescribeCollider(c);
    GLEANER_PUBLIC(radius);
}
GLEANER_REGISTER(CapsuleCollider) {
    DescribeCollider(c);
    GLEANER_PUBLIC(radius, height, direction);
}
GLEANER_REGISTER(CylinderCollider) {
    DescribeCollider(c);
    GLEANER_PUBLIC(radius, height);
}
GLEANER_REGISTER(RigidBody) {
    GLEANER_PUBLIC(mass, useGravity, isKinematic);
    c.Check(&RigidBody::Problem);
}

// Forget takes the collider off the pending list and marks its proxy dead with a null collider, so
// neither leads back to this object once it is gone.
Collider::~Collider() {
    if (world_) world_->Forget(this);
}

// With a world, PhysicsWorld::SetTrigger writes the field and reapplies the Bullet flags of a live
// proxy. Without one the field is enough, because ApplyMotionType reads it when the proxy is made.
void Collider::SetTrigger(bool trigger) {
    if (world_) world_->SetTrigger(this, trigger);
    else isTrigger = trigger;
}

RigidBody* Collider::AttachedRigidBody() const { return Object().GetComponent<RigidBody>(); }

std::string Collider::Problem() const { return CenterProblem(); }

std::string Collider::CenterProblem() const { return Finite(center) ? std::string() : "center must be finite"; }

// Needed after a shape field changes: Reshape runs Problem again, drops the proxy if the values
// are bad, and otherwise has the next Sync build a new shape.
void Collider::Refresh() {
    if (world_) world_->Reshape(this);
}

void Collider::OnActiveChanged(bool active) {
    // Withdraw leaves world_ set, so a collider that is switched off and on returns to the same
    // world. Enlist only queues it; the body is made at the next Sync.
    auto* world = world_ ? world_ : engine::PhysicsWorld::Current();
    if (!world) return;
    if (active) world->Enlist(this);
    else world->Withdraw(this);
}

void Collider::OnTransformChanged() {
    // Moved ignores the collider whose simulated pose is being written back. Otherwise every step
    // would take its own result for an outside move and wake the body.
    if (world_) world_->Moved(this);
}

std::string BoxCollider::Problem() const {
    if (!Size(size)) return "size must be finite and not negative";
    return CenterProblem();
}

std::string SphereCollider::Problem() const {
    if (!Size(radius)) return "radius must be finite and not negative";
    return CenterProblem();
}

std::string CapsuleCollider::Problem() const {
    if (!Size(radius) || !Size(height)) return "radius and height must be finite and not negative";
    if (direction < 0 || direction > 2) return "direction must be 0 (x), 1 (y) or 2 (z)";
    return CenterProblem();
}

std::string CylinderCollider::Problem() const {
    if (!Size(radius) || !Size(height)) return "radius and height must be finite and not negative";
    return CenterProblem();
}

std::string RigidBody::Problem() const {
    // Zero is refused because Bullet treats a body of mass 0 as static.
    return std::isfinite(mass) && mass > 0 ? std::string() : "mass must be finite and above 0";
}

void RigidBody::OnActiveChanged(bool) {
    // A body that comes or goes on an object that stays active turns its colliders over.
    if (!Object().ActiveInHierarchy() && !world_) return;
    auto* world = world_ ? world_ : engine::PhysicsWorld::Current();
    if (!world) return;
    world_ = world;
    // Whether a collider is static, carries the body or follows it is settled in Materialize, so
    // BodyChanged drops the proxies and queues their colliders again.
    if (Object().ActiveInHierarchy()) world->BodyChanged(this);
}

void RigidBody::SetKinematic(bool kinematic) {
    // Applying the same value again would wake the body, and clear its velocity if it is
    // kinematic.
    if (kinematic == isKinematic) return;
    if (auto* w = world_ ? world_ : engine::PhysicsWorld::Current()) w->SetKinematic(this, kinematic);
    else isKinematic = kinematic;
}

void RigidBody::SetUseGravity(bool on) {
    if (auto* w = world_ ? world_ : engine::PhysicsWorld::Current()) w->SetUseGravity(this, on);
    else useGravity = on;
}

void RigidBody::SetMass(float kilograms) {
    if (!(std::isfinite(kilograms) && kilograms > 0)) {
        LogError("object '" + Object().Path() + "': RigidBody: mass must be finite and above 0; kept " +
                 std::to_string(mass));
        return;
    }
    if (auto* w = world_ ? world_ : engine::PhysicsWorld::Current()) w->SetMass(this, kilograms);
    else mass = kilograms;
}

Vec3 RigidBody::Velocity() const {
    // RigidOf may run a Sync first when colliders are pending, so this read can bring new bodies
    // into the world.
    btRigidBody* r = world_ ? world_->RigidOf(this) : nullptr;
    if (!r) return {};
    const btVector3& v = r->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (!world_ || isKinematic || !(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) return;
    // Wake thaws a frozen body before the push; while frozen it has mass 0 and would not move.
    if (btRigidBody* r = world_->Wake(this)) r->setLinearVelocity(btVector3(v.x, v.y, v.z));
}

bool RigidBody::IsSleeping() const {
    btRigidBody* r = world_ ? world_->RigidOf(this) : nullptr;
    // Freeze forces this same state, so a frozen body counts as sleeping too.
    return r && r->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform

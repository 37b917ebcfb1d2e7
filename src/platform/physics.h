#pragma once
// Rigid-body physics: colliders, rigid bodies, contact and trigger events, and queries.
// One simulation per scene, stepped every 0.02 s of game time after the OnPhysicsStep hooks.
// A collider whose object has no RigidBody is static: it does not move by itself and follows
// its transform when code moves it. Trigger events come for pairs in which at least one
// collider is a trigger and not both are static.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace engine {
class PhysicsWorld;
struct PhysicsProxy;
}  // namespace engine

namespace platform {

class RigidBody;

/// A ray: a start point and a direction (any length but zero).
struct Ray {
    Vec3 origin;
    Vec3 direction;
    /// The point `distance` units along the normalised direction.
    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

/// Every layer, for the layer masks of the queries.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

/// Base of the collider shapes. Sizes are in the object's local units (the object's scale applies).
class Collider : public Component {
public:
    ~Collider() override;
    /// Centre of the shape in the object's local space; after a change, Refresh.
    Vec3 center;

    /// Whether this collider is a trigger.
    bool IsTrigger() const { return isTrigger; }
    /// Switches the trigger flag; takes effect at once.
    void SetTrigger(bool trigger);
    /// The rigid body on the collider's object, or nullptr for a static collider.
    RigidBody* AttachedRigidBody() const;
    /// Why the shape's settings cannot be simulated, or empty when they can.
    virtual std::string Problem() const;
    /// Re-reads centre and size after code changed them (at the next step); overlaps carry on.
    void Refresh();

    void OnActiveChanged(bool active) override;
    void OnTransformChanged() override;

protected:
    /// Checks centre and trigger flag for Problem().
    std::string CenterProblem() const;
    /// Registers the fields every collider shares.
    template <class T>
    static void DescribeCollider(ClassBuilder<T>& c) {
        GLEANER_PUBLIC(center, isTrigger);
        c.Check(&T::Problem);
    }

private:
    friend class engine::PhysicsWorld;
    // Data field; code goes through SetTrigger, which tells the simulation.
    /// A trigger reports overlaps and never pushes.
    bool isTrigger = false;
    engine::PhysicsWorld* world_ = nullptr;
    engine::PhysicsProxy* proxy_ = nullptr;
};

/// A box of `size` (full edge lengths).
class BoxCollider : public Collider {
    GLEANER_CLASS(BoxCollider);
    Vec3 size{1, 1, 1};
    std::string Problem() const override;
};

/// A sphere of `radius`.
class SphereCollider : public Collider {
    GLEANER_CLASS(SphereCollider);
    float radius = 0.5f;
    std::string Problem() const override;
};

/// A capsule of `radius` and total `height` along axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
    GLEANER_CLASS(CapsuleCollider);
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    std::string Problem() const override;
};

/// A cylinder of `radius` and `height` along the local y axis.
class CylinderCollider : public Collider {
    GLEANER_CLASS(CylinderCollider);
    float radius = 0.5f;
    float height = 2.0f;
    std::string Problem() const override;
};

/// Makes the colliders of its object move under the simulation (or, kinematic, under code).
/// A dynamic body writes its pose back to the object after every step; a kinematic one reads it.
class RigidBody : public Component {
    GLEANER_CLASS(RigidBody);
    /// Whether the body is kinematic.
    bool IsKinematic() const { return isKinematic; }
    /// Mass in kilograms.
    float Mass() const { return mass; }
    /// Whether gravity pulls the body.
    bool UsesGravity() const { return useGravity; }
    /// Switches kinematic on (the body stops where it is) or off (the simulation takes it back).
    void SetKinematic(bool kinematic);
    /// Switches gravity on or off.
    void SetUseGravity(bool on);
    /// Sets the mass; ignored (and logged) unless finite and above 0.
    void SetMass(float kilograms);
    /// Velocity in units per second.
    Vec3 Velocity() const;
    /// Sets the velocity (ignored for a kinematic body).
    void SetVelocity(const Vec3& v);
    /// Whether the simulation has put the body to rest.
    bool IsSleeping() const;
    /// Why the settings cannot be simulated, or empty when they can.
    std::string Problem() const;

    void OnActiveChanged(bool active) override;

private:
    friend class engine::PhysicsWorld;
    // Data fields; code goes through the setters, which tell the simulation.
    /// Mass in kilograms; must be finite and above 0.
    float mass = 1.0f;
    /// Whether gravity pulls the body.
    bool useGravity = true;
    /// A kinematic body is moved only by code and pushes dynamic bodies.
    bool isKinematic = false;
    engine::PhysicsWorld* world_ = nullptr;
};

/// A contact that began between two solid colliders, as one of the two objects sees it.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider; valid during the callback
    GameObject* gameObject = nullptr;  ///< the other collider's object
    RigidBody* rigidBody = nullptr;  ///< the other object's rigid body, or nullptr
    Vec3 point;                      ///< a contact point in world space
    Vec3 normal;                     ///< contact normal pointing from the other object to this one
    Vec3 relativeVelocity;           ///< velocity of this object minus the other's, units per second
};

/// One hit of a query. The pointers are valid until the end of the frame.
struct RaycastHit {
    float distance = 0;              ///< along the ray or sweep from its origin; 0 when overlapping at start
    Vec3 point;                      ///< world point of the hit (the origin when overlapping at start)
    Vec3 normal;                     ///< surface normal at the hit
    Collider* collider = nullptr;    ///< the collider hit
    bool isTrigger = false;          ///< whether that collider is a trigger
    RigidBody* rigidBody = nullptr;  ///< its rigid body, or nullptr when static
    /// The object of the collider hit; nullptr for an empty hit.
    GameObject* Object() const { return collider ? &collider->Object() : nullptr; }
};

/// The closest hit along `ray` within `maxDistance`, triggers included unless asked; false when none.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             uint32_t layerMask = kAllLayers, bool hitTriggers = true);
/// Every collider along `ray` within `maxDistance` (one hit each), sorted by distance when asked.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                   bool sortByDistance = false, uint32_t layerMask = kAllLayers,
                                   bool hitTriggers = true);
/// Every collider that overlaps the sphere, in a stable order.
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true);
/// Every collider touched by a sphere of `radius` swept along `ray` within `maxDistance` (one hit each);
/// colliders that overlap the sphere at its start come at distance 0. Sorted by distance when asked.
std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool sortByDistance = false, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true);

}  // namespace platform

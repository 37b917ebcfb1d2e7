#pragma once
// The physics service: one Bullet discrete dynamics world per scene (Dbvt broadphase,
// sequential impulse solver), the colliders and bodies of the scene's objects in it, the
// fixed step with its trigger and contact events, and the queries.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Service.h"
#include "platform/physics.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btConstraintSolver;
class btOverlappingPairCache;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;

namespace engine {
class StepCrew;
}

namespace engine {

/// The Bullet side of one active collider.
struct PhysicsProxy {
    platform::Collider* collider = nullptr;
    platform::RigidBody* body = nullptr;  // the rigid body it simulates, or nullptr (static or follower)
    platform::GameObject* object = nullptr;
    uint64_t serial = 0;  // the collider's, for a pair order that is the same run after run
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    platform::Vec3 scale{1, 1, 1};  // the object's scale the shape was built for
    platform::Vec3 offset;          // the scaled centre in the object's rotated space
    platform::Vec3 lastOrigin;      // where the step before left it, to tell a still body
    bool isStatic = true;           // no rigid body on the object
    bool follower = false;          // a further collider of a body's object: moved with the object
    bool dirty = false;             // moved by code since the last sync
    bool awake = false;             // a static woken for one step after it was moved
    bool dead = false;              // out of the world, waiting to be freed
    bool frozen = false;            // asleep, fixed, and pairing with triggers only
    std::size_t index = 0;          // place in the proxy list
};

class PhysicsWorld : public Service {
public:
    static constexpr float kGravity = -9.81f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics service of the running engine, or nullptr.
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;
    void EndFrame() override;
    void SceneUnloading() override;
    void SceneLoaded(const nlohmann::json& settings) override;

    // Called by the components.
    void Enlist(platform::Collider* collider);
    void Withdraw(platform::Collider* collider);
    void Forget(platform::Collider* collider);
    void Moved(platform::Collider* collider);
    void Rebuild(platform::Collider* collider);
    void Reshape(platform::Collider* collider);
    void BodyChanged(platform::RigidBody* body);
    void SetKinematic(platform::RigidBody* body, bool kinematic);
    void SetUseGravity(platform::RigidBody* body, bool on);
    void SetMass(platform::RigidBody* body, float mass);
    void SetTrigger(platform::Collider* collider, bool trigger);
    btRigidBody* RigidOf(const platform::RigidBody* body);
    /// The body's Bullet body, awake and moving again; nullptr when it is not in the world.
    btRigidBody* Wake(platform::RigidBody* body);

    /// Brings pending colliders and moved transforms into the world (before a step or a query).
    void Sync();
    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }

    /// Whether resting bodies may fall asleep (on by default); off keeps every dynamic body awake.
    void SetSleeping(bool on);
    /// Helper threads that share the step's work with the stepping thread (0, the default: none).
    /// The results are the same to the bit with any number; the game leaves it off, benchmarks use it.
    void SetSolverThreads(int helpers);
    /// Wall-clock seconds spent in fixed steps (events included) since the service was made, for benchmarks.
    double StepSeconds() const { return stepSeconds_; }

    // Bullet's contact callbacks land here (they are global in Bullet).
    void ContactStarted(btPersistentManifold* manifold);
    void ContactEnded(btPersistentManifold* manifold);

private:
    struct Event {
        PhysicsProxy* a;
        PhysicsProxy* b;
        btPersistentManifold* manifold;
        bool started;
        bool valid;
    };
    struct Pose {
        PhysicsProxy* proxy;  // nullptr: nothing to write back
        platform::Quat rotation;
        platform::Vec3 position;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Overlap {
        PhysicsProxy* a;
        PhysicsProxy* b;
    };

    void Step(float dt);
    void MakeWorld();
    void Materialize(platform::Collider* collider);
    void RemoveProxy(PhysicsProxy* proxy);
    void SyncPose(PhysicsProxy& p);
    void ApplyMotionType(PhysicsProxy& p);
    void AddToWorld(PhysicsProxy& p);
    static int MaskOf(const PhysicsProxy& p);
    /// `place`: the body's place in Bullet's moving list, -1 when not known.
    void Freeze(PhysicsProxy& p, int place = -1);
    void FreezeSleeping();
    void Regroup();
    void WriteBack();
    void DeliverEvents();
    /// Takes the bodies of proxies removed since the last call out of Bullet, in one batch.
    void Leave();
    void FreeDead();

    std::unique_ptr<StepCrew> crew_;  // made before the world that uses it, gone after
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairs_;  // the broadphase's, made before it and gone after
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies_;
    std::vector<std::unique_ptr<PhysicsProxy>> dead_;
    std::vector<platform::Collider*> pending_;
    std::vector<PhysicsProxy*> moved_;
    std::vector<PhysicsProxy*> awake_;
    std::vector<PhysicsProxy*> waking_;
    std::vector<PhysicsProxy*> thawing_;  // thawed, back into their group at the next sync
    std::vector<PhysicsProxy*> leaving_;  // removed, their bodies still in Bullet until Leave
    std::vector<Event> events_;
    std::vector<Pose> poses_;  // the write-back's, kept for its room
    std::map<PairKey, Overlap> overlaps_;
    std::unordered_map<btPersistentManifold*, std::size_t> lastStart_;
    platform::Collider* writingBack_ = nullptr;
    bool recording_ = false;
    bool unloading_ = false;
    bool delivering_ = false;
    bool sleeping_ = true;
    double stepSeconds_ = 0;
};

}  // namespace engine

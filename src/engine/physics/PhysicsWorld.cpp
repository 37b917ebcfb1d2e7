#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/physics/CollisionConfiguration.h"
#include "engine/physics/LeanBullet.h"
#include "engine/physics/StepCrew.h"
#include "platform/log.h"

namespace engine {
namespace {
PhysicsWorld* gRecording = nullptr;  // the world whose step is running; Bullet's callbacks are global

void OnContactStarted(btPersistentManifold* const& m) {
    if (!NoteContact(m, true) && gRecording) gRecording->ContactStarted(m);
}
void OnContactEnded(btPersistentManifold* const& m) {
    if (!NoteContact(m, false) && gRecording) gRecording->ContactEnded(m);
}

const bool gRegistered = RegisterService(100, [](Engine&) { return std::make_unique<PhysicsWorld>(); });

btVector3 Bt(const platform::Vec3& v) { return {v.x, v.y, v.z}; }
platform::Vec3 Vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const platform::Quat& q) { return {q.x, q.y, q.z, q.w}; }
platform::Quat Quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

platform::Vec3 Abs(const platform::Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet keeps a margin around convex shapes; a thin shape gets a thinner one so that it keeps its size.
void FitMargin(btCollisionShape& shape, float smallestHalf) {
    shape.setMargin(std::min(0.04f, std::max(smallestHalf * 0.5f, 0.0005f)));
}

constexpr float kMinHalf = 0.001f;

std::unique_ptr<btCollisionShape> MakeShape(const platform::Collider& c, const platform::Vec3& s) {
    if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
        btVector3 half(std::max(kMinHalf, box->size.x * s.x * 0.5f), std::max(kMinHalf, box->size.y * s.y * 0.5f),
                       std::max(kMinHalf, box->size.z * s.z * 0.5f));
        auto shape = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
        FitMargin(*shape, half.minAxis() == 0 ? half.x() : half[half.minAxis()]);
        // Set after the margin: btBoxShape keeps its outer size when given half extents.
        shape->setImplicitShapeDimensions(half - btVector3(shape->getMargin(), shape->getMargin(), shape->getMargin()));
        return shape;
    }
    if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) {
        float r = std::max(kMinHalf, sphere->radius * std::max({s.x, s.y, s.z}));
        return std::make_unique<btSphereShape>(r);
    }
    if (auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
        int axis = std::clamp(capsule->direction, 0, 2);
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(kMinHalf, capsule->radius * across);
        float h = std::max(0.0f, capsule->height * along - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    if (auto* cyl = dynamic_cast<const platform::CylinderCollider*>(&c)) {
        float r = std::max(kMinHalf, cyl->radius * std::max(s.x, s.z));
        float h = std::max(kMinHalf, cyl->height * s.y * 0.5f);
        auto shape = std::make_unique<btCylinderShape>(btVector3(1, 1, 1));
        FitMargin(*shape, std::min(r, h));
        shape->setImplicitShapeDimensions(btVector3(r, h, r) - btVector3(1, 1, 1) * shape->getMargin());
        return shape;
    }
    return nullptr;
}

bool IsTrigger(const btCollisionObject* o) { return !o->hasContactResponse(); }

// A body that has fallen asleep is frozen: made fixed (mass 0), and put back into the world in a
// group of its own that pairs with nothing static but triggers, so that a board at rest has no
// pairs, manifolds or island work left; a frozen body thaws when something wakes it.
constexpr int kFrozenFilter = 64;  // the first group Bullet leaves free
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kStatic = btBroadphaseProxy::StaticFilter;

}  // namespace

PhysicsWorld::PhysicsWorld() {
    gContactStartedCallback = OnContactStarted;
    gContactEndedCallback = OnContactEnded;
    // Resting pieces go to sleep after half a second instead of two: a board at rest costs little.
    gDeactivationTime = 0.5f;
    MakeWorld();
}

PhysicsWorld::~PhysicsWorld() {
    if (gRecording == this) gRecording = nullptr;
    for (auto& p : proxies_) {
        p->collider->proxy_ = nullptr;
        p->collider->world_ = nullptr;
    }
    for (auto* c : pending_) c->world_ = nullptr;
    // The world lets go of the bodies before they are freed.
    static_cast<LeanWorld&>(*dynamics_).RemoveAll();
    dynamics_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::MakeWorld() {
    // The configuration's pools (megabytes, cleared when made) serve every world of the run:
    // they are empty again once the old world has let go of its bodies.
    if (!config_) config_ = std::make_unique<ConvexCollisionConfiguration>();
    auto dispatcher = std::make_unique<LeanDispatcher>(config_.get());
    dispatcher->crew = crew_.get();
    dispatcher_ = std::move(dispatcher);
    pairs_ = std::make_unique<LeanPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world = std::make_unique<LeanWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world->crew = crew_.get();
    dynamics_ = std::move(world);
    dynamics_->setGravity(btVector3(0, kGravity, 0));
    // Only active bodies get their bounds updated: sleeping and static ones have not moved.
    dynamics_->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::Enlist(platform::Collider* c) {
    c->world_ = this;
    pending_.push_back(c);
}

void PhysicsWorld::Withdraw(platform::Collider* c) {
    std::erase(pending_, c);
    if (c->proxy_) RemoveProxy(c->proxy_);
}

void PhysicsWorld::Forget(platform::Collider* c) {
    Withdraw(c);
    c->world_ = nullptr;
}

void PhysicsWorld::RemoveProxy(PhysicsProxy* p) {
    if (p->collider) p->collider->proxy_ = nullptr;
    p->dead = true;
    p->collider = nullptr;
    // Out of Bullet with the others that go before the next step or query (see Leave).
    if (!unloading_) leaving_.push_back(p);
    std::size_t i = p->index;
    std::unique_ptr<PhysicsProxy> owned = std::move(proxies_[i]);
    if (i + 1 != proxies_.size()) {
        proxies_[i] = std::move(proxies_.back());
        proxies_[i]->index = i;
    }
    proxies_.pop_back();
    dead_.push_back(std::move(owned));
}

void PhysicsWorld::Leave() {
    if (leaving_.empty() || recording_) return;
    std::vector<btCollisionObject*> bodies;
    bodies.reserve(leaving_.size());
    for (PhysicsProxy* p : leaving_) bodies.push_back(p->rigid.get());
    leaving_.clear();
    // Pairs they leave behind are gone without a leave event.
    static_cast<LeanWorld&>(*dynamics_).RemoveBodies(bodies);
    auto dead = [](const PhysicsProxy* p) { return p->dead; };
    std::erase_if(overlaps_, [&](const auto& kv) { return dead(kv.second.a) || dead(kv.second.b); });
    std::erase_if(moved_, dead);
    std::erase_if(awake_, dead);
    std::erase_if(waking_, dead);
    std::erase_if(thawing_, dead);
}

void PhysicsWorld::FreeDead() {
    // Events being recorded or told may still point at dead proxies.
    if (recording_ || delivering_) return;
    Leave();
    dead_.clear();
}

void PhysicsWorld::EndFrame() { FreeDead(); }

void PhysicsWorld::Moved(platform::Collider* c) {
    if (c == writingBack_ || !c->proxy_ || c->proxy_->dirty) return;
    c->proxy_->dirty = true;
    moved_.push_back(c->proxy_);
}

void PhysicsWorld::Reshape(platform::Collider* c) {
    if (!c->proxy_) return;  // a pending collider reads its values when it comes in
    if (std::string why = c->Problem(); !why.empty()) {
        platform::LogError("object '" + c->Object().Path() + "': " + c->TypeName() + ": " + why + "; not simulated");
        RemoveProxy(c->proxy_);
        return;
    }
    // The shape is made again in place at the next sync, so pairs and overlaps carry on.
    c->proxy_->scale = {-1, -1, -1};
    Moved(c);
}

void PhysicsWorld::Rebuild(platform::Collider* c) {
    if (!c->proxy_) return;
    RemoveProxy(c->proxy_);
    pending_.push_back(c);
}

void PhysicsWorld::BodyChanged(platform::RigidBody* body) {
    for (auto& comp : body->Object().Components())
        if (auto* c = dynamic_cast<platform::Collider*>(comp.get()); c && c->world_ == this) Rebuild(c);
}

void PhysicsWorld::Materialize(platform::Collider* c) {
    platform::GameObject& o = c->Object();
    if (std::string why = c->Problem(); !why.empty()) {
        platform::LogError("object '" + o.Path() + "': " + c->TypeName() + ": " + why + "; not simulated");
        return;
    }
    auto p = std::make_unique<PhysicsProxy>();
    p->collider = c;
    p->object = &o;
    p->serial = c->Serial();
    platform::RigidBody* rb = o.GetComponent<platform::RigidBody>();
    if (rb && !rb->Problem().empty()) {
        platform::LogError("object '" + o.Path() + "': RigidBody: " + rb->Problem() + "; the collider stays static");
        rb = nullptr;
    }
    if (rb) {
        // The first collider of the object carries the body; the others move with the object.
        bool first = true;
        for (auto& comp : o.Components()) {
            if (comp.get() == c) break;
            if (auto* other = dynamic_cast<platform::Collider*>(comp.get()); other && other->proxy_) first = false;
        }
        p->isStatic = false;
        if (first) p->body = rb;
        else p->follower = true;
    }
    p->scale = Abs(o.LossyScale());
    p->shape = MakeShape(*c, p->scale);
    if (!p->shape) return;
    p->offset = c->center.Scaled(o.LossyScale());
    btTransform t(Bt(o.Rotation()), Bt(o.Position() + o.Rotation() * p->offset));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p->shape.get());
    info.m_startWorldTransform = t;
    p->rigid = std::make_unique<btRigidBody>(info);
    p->rigid->setUserPointer(p.get());
    ApplyMotionType(*p);
    AddToWorld(*p);
    if (p->isStatic) {
        // Added in place: it may sit over bodies that are already asleep.
        p->rigid->setActivationState(ACTIVE_TAG);
        p->awake = true;
        awake_.push_back(p.get());
    }
    c->proxy_ = p.get();
    p->index = proxies_.size();
    proxies_.push_back(std::move(p));
}

void PhysicsWorld::AddToWorld(PhysicsProxy& p) {
    int group = p.frozen ? kFrozenFilter : p.isStatic ? kStatic : btBroadphaseProxy::DefaultFilter;
    dynamics_->addRigidBody(p.rigid.get(), group, MaskOf(p));
}

int PhysicsWorld::MaskOf(const PhysicsProxy& p) {
    // Frozen bodies meet neither each other nor static solids: neither pair could move.
    if (p.frozen) return kAll ^ kFrozenFilter;
    if (!p.isStatic) return kAll;
    return p.collider && p.collider->isTrigger ? kAll ^ kStatic : kAll ^ kStatic ^ kFrozenFilter;
}

void PhysicsWorld::Freeze(PhysicsProxy& p, int place) {
    btRigidBody& r = *p.rigid;
    p.frozen = true;
    static_cast<LeanWorld&>(*dynamics_).Fix(&r, kFrozenFilter, MaskOf(p), place);
    r.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::ApplyMotionType(PhysicsProxy& p) {
    btRigidBody& r = *p.rigid;
    const bool thawing = p.frozen;
    // It goes back into its own group at the next sync: taking it out of the world now would
    // free manifolds that events of this step still point at.
    if (thawing) {
        p.frozen = false;
        thawing_.push_back(&p);
    }
    bool dynamic = p.body && !p.body->isKinematic;
    // The mass goes first: Bullet marks a body of mass 0 as static.
    if (dynamic) {
        btVector3 inertia(0, 0, 0);
        p.shape->calculateLocalInertia(p.body->mass, inertia);
        r.setMassProps(p.body->mass, inertia);
        r.updateInertiaTensor();
    } else {
        r.setMassProps(0, btVector3(0, 0, 0));
    }
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (p.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (p.isStatic) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    static_cast<LeanWorld&>(*dynamics_).MotionTypeChanged();
    if (dynamic) {
        if (p.body->useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, kGravity, 0));
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
        if (sleeping_) r.activate(true);
        else r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.setGravity(btVector3(0, 0, 0));
        r.setInterpolationWorldTransform(r.getWorldTransform());
        if (!p.isStatic) r.activate(true);
    }
    if (btBroadphaseProxy* handle = r.getBroadphaseHandle(); handle && !thawing) handle->m_collisionFilterMask = MaskOf(p);
}

void PhysicsWorld::Regroup() {
    std::vector<PhysicsProxy*> thawing;
    thawing.swap(thawing_);
    for (auto* p : thawing) {
        if (p->dead || p->frozen) continue;
        dynamics_->removeRigidBody(p->rigid.get());
        AddToWorld(*p);
    }
}

void PhysicsWorld::SetSolverThreads(int helpers) {
#ifdef __EMSCRIPTEN__
    helpers = 0;  // the browser build has no threads
#endif
    if (helpers == (crew_ ? crew_->Helpers() : 0)) return;
    crew_ = helpers > 0 ? std::make_unique<StepCrew>(helpers) : nullptr;
    static_cast<LeanWorld&>(*dynamics_).crew = crew_.get();
    static_cast<LeanDispatcher&>(*dispatcher_).crew = crew_.get();
}

void PhysicsWorld::SetSleeping(bool on) {
    sleeping_ = on;
    for (auto& p : proxies_) {
        if (!p->body || p->body->isKinematic) continue;
        if (on) p->rigid->forceActivationState(ACTIVE_TAG);
        ApplyMotionType(*p);
    }
}

void PhysicsWorld::SetKinematic(platform::RigidBody* body, bool kinematic) {
    body->isKinematic = kinematic;
    btRigidBody* r = RigidOf(body);
    if (!r) return;
    ApplyMotionType(*static_cast<PhysicsProxy*>(r->getUserPointer()));
}

void PhysicsWorld::SetUseGravity(platform::RigidBody* body, bool on) {
    body->useGravity = on;
    if (btRigidBody* r = RigidOf(body); r && !body->isKinematic)
        ApplyMotionType(*static_cast<PhysicsProxy*>(r->getUserPointer()));
}

void PhysicsWorld::SetMass(platform::RigidBody* body, float mass) {
    body->mass = mass;
    if (btRigidBody* r = RigidOf(body); r && !body->isKinematic)
        ApplyMotionType(*static_cast<PhysicsProxy*>(r->getUserPointer()));
}

void PhysicsWorld::SetTrigger(platform::Collider* c, bool trigger) {
    c->isTrigger = trigger;
    if (c->proxy_) ApplyMotionType(*c->proxy_);
}

btRigidBody* PhysicsWorld::RigidOf(const platform::RigidBody* body) {
    // A body made this frame is not in the world yet: bring it in before it is read or pushed.
    if (!pending_.empty() && !recording_) Sync();
    for (auto& comp : body->Object().Components())
        if (auto* c = dynamic_cast<platform::Collider*>(comp.get()); c && c->proxy_ && c->proxy_->body == body)
            return c->proxy_->rigid.get();
    return nullptr;
}

btRigidBody* PhysicsWorld::Wake(platform::RigidBody* body) {
    btRigidBody* r = RigidOf(body);
    if (!r) return nullptr;
    auto* p = static_cast<PhysicsProxy*>(r->getUserPointer());
    if (p->frozen) ApplyMotionType(*p);
    r->activate(true);
    return r;
}

void PhysicsWorld::SyncPose(PhysicsProxy& p) {
    platform::GameObject& o = *p.object;
    platform::Vec3 scale = Abs(o.LossyScale());
    if (!(scale == p.scale)) {
        p.scale = scale;
        p.shape = MakeShape(*p.collider, scale);
        p.rigid->setCollisionShape(p.shape.get());
        if (p.body && !p.body->isKinematic) ApplyMotionType(p);
    }
    p.offset = p.collider->center.Scaled(o.LossyScale());
    btTransform t(Bt(o.Rotation()), Bt(o.Position() + o.Rotation() * p.offset));
    btRigidBody& r = *p.rigid;
    r.setWorldTransform(t);
    if (p.isStatic) {
        r.setInterpolationWorldTransform(t);
        dynamics_->updateSingleAabb(&r);
        // Awake for the next step, so that pairs with sleeping bodies are looked at again.
        if (!p.awake) {
            p.awake = true;
            r.setActivationState(ACTIVE_TAG);
            awake_.push_back(&p);
        }
    } else {
        if (p.frozen) ApplyMotionType(p);
        if (p.body && !p.body->isKinematic) r.setInterpolationWorldTransform(t);
        r.activate(true);
        dynamics_->updateSingleAabb(&r);
    }
}

void PhysicsWorld::Sync() {
    // Removed bodies leave before anything is read: a query may come from inside an event.
    Leave();
    FreeDead();
    while (!pending_.empty()) {
        std::vector<platform::Collider*> batch;
        batch.swap(pending_);
        for (auto* c : batch) Materialize(c);
    }
    std::vector<PhysicsProxy*> moved;
    moved.swap(moved_);
    for (auto* p : moved) {
        p->dirty = false;
        if (!p->dead) SyncPose(*p);
    }
    Regroup();
}

void PhysicsWorld::FixedStep(float dt) {
    auto start = std::chrono::steady_clock::now();
    Step(dt);
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::Step(float dt) {
    Sync();
    gRecording = this;
    recording_ = true;
    dynamics_->stepSimulation(dt, 0, dt);
    recording_ = false;
    gRecording = nullptr;
    for (auto* p : awake_) {
        p->awake = false;
        p->rigid->forceActivationState(ISLAND_SLEEPING);
    }
    awake_.clear();
    for (auto* p : waking_)
        if (!p->dead && p->frozen) ApplyMotionType(*p);
    waking_.clear();
    WriteBack();
    DeliverEvents();
    FreezeSleeping();
    FreeDead();
}

void PhysicsWorld::FreezeSleeping() {
    const auto& moving = dynamics_->getNonStaticRigidBodies();
    std::vector<PhysicsProxy*> asleep;
    std::unordered_map<const btCollisionObject*, int> places;  // in the moving list, kept as bodies leave it
    for (int i = 0; i < moving.size(); ++i) {
        if (i + 16 < moving.size()) Prefetch(moving[i + 16], 5);
        auto* p = static_cast<PhysicsProxy*>(moving[i]->getUserPointer());
        if (moving[i]->getActivationState() == ISLAND_SLEEPING && p && p->body && !p->body->isKinematic) {
            asleep.push_back(p);
            places[moving[i]] = i;
        }
    }
    // Freezing touches each sleeper whole, and its broadphase proxy.
    for (auto* p : asleep) {
        Prefetch(p->rigid.get(), static_cast<int>(sizeof(btRigidBody) / 64));
        Prefetch(p->rigid->getBroadphaseHandle(), 2);
    }
    for (auto* p : asleep) {
        const int place = places[p->rigid.get()];
        Freeze(*p, place);
        // The body that was last in the list took the place of the one that left.
        if (place < moving.size())
            if (auto it = places.find(moving[place]); it != places.end()) it->second = place;
    }
}

void PhysicsWorld::WriteBack() {
    // Bullet's moving list holds no frozen body, so a board at rest is not walked here either.
    // The poses are worked out in shared pieces; the objects are told one after the other.
    const auto& moving = dynamics_->getNonStaticRigidBodies();
    poses_.resize(static_cast<std::size_t>(moving.size()));
    static_cast<LeanWorld&>(*dynamics_).ForBodies([&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            auto* p = static_cast<PhysicsProxy*>(moving[i]->getUserPointer());
            Pose& pose = poses_[static_cast<std::size_t>(i)];
            pose.proxy = p && p->body && !p->body->isKinematic && p->rigid->isActive() ? p : nullptr;
            if (!pose.proxy) continue;
            const btTransform& t = p->rigid->getWorldTransform();
            pose.rotation = Quat(t.getRotation());
            pose.position = Vec(t.getOrigin()) - pose.rotation * p->offset;
        }
    });
    for (const Pose& pose : poses_) {
        if (!pose.proxy) continue;
        writingBack_ = pose.proxy->collider;
        pose.proxy->object->SetRotation(pose.rotation);
        pose.proxy->object->SetPosition(pose.position);
        writingBack_ = nullptr;
    }
}

void PhysicsWorld::ContactStarted(btPersistentManifold* m) {
    if (!recording_) return;
    auto* a = static_cast<PhysicsProxy*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsProxy*>(m->getBody1()->getUserPointer());
    if (!a || !b) return;
    // A frozen body struck by a moving solid one takes part again from the next step.
    if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) {
        if (a->frozen && !b->isStatic) waking_.push_back(a);
        if (b->frozen && !a->isStatic) waking_.push_back(b);
    }
    lastStart_[m] = events_.size();
    events_.push_back({a, b, m, true, true});
}

void PhysicsWorld::ContactEnded(btPersistentManifold* m) {
    if (!recording_) return;
    auto* a = static_cast<PhysicsProxy*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<PhysicsProxy*>(m->getBody1()->getUserPointer());
    if (!a || !b) return;
    // A contact that began and ended within the step leaves nothing behind.
    if (auto it = lastStart_.find(m); it != lastStart_.end()) {
        bool pending = events_[it->second].valid;
        events_[it->second].valid = false;
        lastStart_.erase(it);
        if (pending) return;
    }
    events_.push_back({a, b, m, false, true});
}

namespace {
template <class F>
void TellBehaviours(platform::GameObject& o, F&& tell) {
    // Index loop: a behaviour may add components while it is told.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        if (!o.ActiveInHierarchy()) return;
        auto* b = dynamic_cast<platform::Behaviour*>(o.Components()[i].get());
        if (b && b->Enabled()) tell(*b);
    }
}

platform::Collision CollisionSeenBy(const btPersistentManifold& m, bool seenByBody0, PhysicsProxy& other) {
    platform::Collision c;
    c.collider = other.collider;
    c.gameObject = other.object;
    c.rigidBody = other.body;
    if (m.getNumContacts() > 0) {
        const btManifoldPoint& pt = m.getContactPoint(0);
        c.point = Vec(seenByBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        // Bullet's normal points from body 1 to body 0.
        c.normal = Vec(seenByBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
    }
    auto* r0 = btRigidBody::upcast(m.getBody0());
    auto* r1 = btRigidBody::upcast(m.getBody1());
    btVector3 rel = r0->getLinearVelocity() - r1->getLinearVelocity();
    c.relativeVelocity = Vec(seenByBody0 ? rel : -rel);
    return c;
}
}  // namespace

void PhysicsWorld::DeliverEvents() {
    if (events_.empty()) return;
    std::vector<Event> events;
    events.swap(events_);
    lastStart_.clear();
    delivering_ = true;
    for (auto& e : events) {
        if (!e.valid || e.a->dead || e.b->dead) continue;
        bool trigger = IsTrigger(e.a->rigid.get()) || IsTrigger(e.b->rigid.get());
        PairKey key = e.a->serial < e.b->serial ? PairKey{e.a->serial, e.b->serial} : PairKey{e.b->serial, e.a->serial};
        PhysicsProxy* first = e.a->serial < e.b->serial ? e.a : e.b;
        PhysicsProxy* second = first == e.a ? e.b : e.a;
        if (trigger) {
            if (e.started) {
                if (!overlaps_.emplace(key, Overlap{first, second}).second) continue;
                TellBehaviours(*first->object, [&](platform::Behaviour& b) {
                    if (!second->dead) b.OnTriggerEnter(*second->collider);
                });
                if (first->dead || second->dead) continue;
                TellBehaviours(*second->object, [&](platform::Behaviour& b) {
                    if (!first->dead) b.OnTriggerEnter(*first->collider);
                });
            } else {
                if (overlaps_.erase(key) == 0) continue;
                TellBehaviours(*first->object, [&](platform::Behaviour& b) {
                    if (!second->dead) b.OnTriggerExit(*second->collider);
                });
                if (first->dead || second->dead) continue;
                TellBehaviours(*second->object, [&](platform::Behaviour& b) {
                    if (!first->dead) b.OnTriggerExit(*first->collider);
                });
            }
        } else if (e.started) {
            // The contact point is read now: the manifold is alive as long as no end was recorded for it.
            platform::Collision seenByFirst = CollisionSeenBy(*e.manifold, first == e.a, *second);
            platform::Collision seenBySecond = CollisionSeenBy(*e.manifold, second == e.a, *first);
            TellBehaviours(*first->object, [&](platform::Behaviour& b) {
                if (!second->dead) b.OnCollisionEnter(seenByFirst);
            });
            if (first->dead || second->dead) continue;
            TellBehaviours(*second->object, [&](platform::Behaviour& b) {
                if (!first->dead) b.OnCollisionEnter(seenBySecond);
            });
        }
    }
    delivering_ = false;
}

void PhysicsWorld::SceneUnloading() { unloading_ = true; }

void PhysicsWorld::SceneLoaded(const nlohmann::json&) {
    // A fresh world for every scene: what a scene does never depends on the scene before it.
    // Colliders kept across the load come back in their old order.
    unloading_ = false;
    leaving_.clear();
    std::vector<platform::Collider*> kept;
    for (auto& p : proxies_) {
        kept.push_back(p->collider);
        p->collider->proxy_ = nullptr;
        dead_.push_back(std::move(p));
    }
    proxies_.clear();
    overlaps_.clear();
    events_.clear();
    lastStart_.clear();
    moved_.clear();
    awake_.clear();
    waking_.clear();
    thawing_.clear();
    // The old world lets go of its bodies, all at once, before they are freed.
    static_cast<LeanWorld&>(*dynamics_).RemoveAll();
    dynamics_.reset();
    dead_.clear();
    solver_.reset();
    broadphase_.reset();
    pairs_.reset();
    dispatcher_.reset();
    MakeWorld();
    pending_.insert(pending_.begin(), kept.begin(), kept.end());
}

}  // namespace engine

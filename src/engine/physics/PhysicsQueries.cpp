// Ray casts, sphere overlap and sphere casts against the colliders of the running scene.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace platform {
namespace {
// Far beyond any scene; keeps an endless ray finite for Bullet.
constexpr float kFarthest = 1.0e5f;

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Decides which colliders a query may see. The callbacks use it both to skip broadphase candidates
// and to turn a Bullet object back into its proxy.
struct Filter {
    uint32_t layerMask;
    bool hitTriggers;

    const engine::PhysicsProxy* Accept(const btCollisionObject* o) const {
        auto* p = static_cast<const engine::PhysicsProxy*>(o->getUserPointer());
        // A removed proxy can stay in Bullet until Leave runs, which waits while a step is being
        // recorded. Its collider is already null by then, so it must be turned away here.
        if (!p || p->dead || !p->collider) return nullptr;
        if (!hitTriggers && p->collider->IsTrigger()) return nullptr;
        // Bit n of the mask stands for layer n: mask 8 accepts layer 3, since 8 >> 3 is 1, while
        // mask 7 gives 0 and rejects it. The layer must lie within 0 to 31 for the shift to be
        // defined.
        if (!((layerMask >> p->object->Layer()) & 1u)) return nullptr;
        return p;
    }
};

RaycastHit MakeHit(const engine::PhysicsProxy& p, float distance, const Vec3& point, const Vec3& normal) {
    RaycastHit h;
    h.distance = distance;
    h.point = point;
    h.normal = normal;
    h.collider = p.collider;
    h.isTrigger = p.collider->IsTrigger();
    // Asks the object instead of reading the proxy's body, because only the first collider of an
    // object carries it; a follower's body field is null.
    h.rigidBody = p.isStatic ? nullptr : p.object->GetComponent<RigidBody>();
    return h;
}

// The world after pending changes came in, or nullptr when there is none or the query is unusable.
engine::PhysicsWorld* Ready(const Ray& ray, float maxDistance, Vec3& dir, float& length) {
    // An infinite maxDistance is allowed and gets capped below; NaN needs its own test because it
    // would slip through the <= comparison.
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance) || maxDistance <= 0) return nullptr;
    dir = ray.direction.Normalized();
    if (dir.LengthSquared() == 0) return nullptr;
    length = std::min(maxDistance, kFarthest);
    auto* w = engine::PhysicsWorld::Current();
    // Brings in colliders added, moved or removed since the last step, so the query sees the scene
    // as it is now.
    if (w) w->Sync();
    return w;
}

void SortByDistance(std::vector<RaycastHit>& hits) {
    // Stable, so that equal distances keep the order the world reported them in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Collects ray hits in two ways: with all set it keeps every accepted hit, otherwise hits holds at
// most one, the nearest so far.
struct RayHits : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from, to;
    float length;
    bool all;
    std::vector<RaycastHit> hits;

    RayHits(Filter f, const btVector3& a, const btVector3& b, float len, bool everyHit)
        : filter(f), from(a), to(b), length(len), all(everyHit) {}

    // Replaces Bullet's own group and mask test, so static, moving and frozen bodies are judged by
    // Filter alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const engine::PhysicsProxy* p = filter.Accept(r.m_collisionObject);
        if (!p) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of length 40 gives distance
        // 10. This holds because the ray's direction was normalized.
        RaycastHit h = MakeHit(*p, r.m_hitFraction * length, V(from.lerp(to, r.m_hitFraction)), V(n));
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(h);
            // Leaving the fraction as it was keeps the ray at full length, so a near hit does not
            // hide those behind it.
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        // Shortens the ray to this hit, so Bullet goes on to report only nearer ones. After hits
        // at 0.6 and then 0.3, the one at 0.3 is left.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, bool all, uint32_t layerMask, bool hitTriggers) {
    Vec3 dir;
    float length = 0;
    engine::PhysicsWorld* w = Ready(ray, maxDistance, dir, length);
    if (!w) return {};
    btVector3 from = Bt(ray.origin), to = Bt(ray.origin + dir * length);
    RayHits cb({layerMask, hitTriggers}, from, to, length, all);
    w->Dynamics().rayTest(from, to, cb);
    // hits is a member of cb, not a local variable, so without the move the return would copy it.
    return std::move(cb.hits);
}

struct Contacts : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* probe;
    std::vector<const engine::PhysicsProxy*> found;

    Contacts(Filter f, const btCollisionObject* self) : filter(f), probe(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != probe && filter.Accept(o) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points where the shapes are close but still apart; a positive
        // distance is such a gap and does not count as overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the probe can be on either side.
        const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                          : a->getCollisionObject();
        // One pair can yield several contact points, hence the search before adding.
        if (auto* p = filter.Accept(other); p && std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
        return 0;
    }
};

// Tests a temporary sphere that is never added to the world. The caller must have run Sync and
// checked the center and radius.
std::vector<const engine::PhysicsProxy*> Overlapping(engine::PhysicsWorld& w, const Vec3& center, float radius,
                                                     Filter filter) {
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
    Contacts cb(filter, &probe);
    w.Dynamics().contactTest(&probe, cb);
    // Sorting by serial makes the result independent of the order in which the broadphase visits
    // the bodies.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    return std::move(cb.found);
}

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    float length;
    // Proxies already reported as overlapping at the start, so the sweep does not report them a
    // second time.
    std::vector<const engine::PhysicsProxy*> skip;
    std::vector<RaycastHit> hits;

    SweepHits(Filter f, float len) : filter(f), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* p = filter.Accept(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && std::find(skip.begin(), skip.end(), p) == skip.end();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const engine::PhysicsProxy* p = filter.Accept(r.m_hitCollisionObject);
        if (!p) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a convex sweep m_hitPointLocal is in world space despite its name. The distance is
        // how far the sphere's center travels: with radius 1 and a wall 10 ahead it is 9, while
        // the point lies at 10.
        hits.push_back(MakeHit(*p, r.m_hitFraction * length, V(r.m_hitPointLocal), V(n)));
        // The unchanged fraction keeps the sweep at full length, so colliders further on are
        // reported too.
        return m_closestHitFraction;
    }
};
}  // namespace

// On a miss hit is left untouched, so read it only after a true result.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    auto hits = CastRay(ray, maxDistance, false, layerMask, hitTriggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, bool sortByDistance, uint32_t layerMask,
                                   bool hitTriggers) {
    auto hits = CastRay(ray, maxDistance, true, layerMask, hitTriggers);
    if (sortByDistance) SortByDistance(hits);
    return hits;
}

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, bool hitTriggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
    auto* w = engine::PhysicsWorld::Current();
    if (!w) return {};
    w->Sync();
    std::vector<Collider*> out;
    // Filter let through only proxies with a collider, so no null gets into the result.
    for (auto* p : Overlapping(*w, center, radius, {layerMask, hitTriggers})) out.push_back(p->collider);
    return out;
}

std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance, bool sortByDistance,
                                      uint32_t layerMask, bool hitTriggers) {
    if (!std::isfinite(radius) || radius < 0) return {};
    Vec3 dir;
    float length = 0;
    engine::PhysicsWorld* w = Ready(ray, maxDistance, dir, length);
    if (!w) return {};
    Filter filter{layerMask, hitTriggers};
    SweepHits cb(filter, length);
    // What the sphere already overlaps at its start is hit at once; the sweep finds the rest.
    for (auto* p : Overlapping(*w, ray.origin, radius, filter)) {
        // There is no travel to measure, so the hit gets distance 0, the sphere's center as its
        // point and a normal facing against the cast.
        cb.hits.push_back(MakeHit(*p, 0, ray.origin, -dir));
        cb.skip.push_back(p);
    }
    // Only the sweep raises a tiny radius to 0.0001; the overlap test above uses the radius as
    // given.
    btSphereShape shape(std::max(radius, 1e-4f));
    btTransform from(btQuaternion::getIdentity(), Bt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), Bt(ray.origin + dir * length));
    w->Dynamics().convexSweepTest(&shape, from, to, cb);
    // The starting overlaps were added first at distance 0, so the stable sort keeps them in
    // front, in serial order.
    if (sortByDistance) SortByDistance(cb.hits);
    return std::move(cb.hits);
}

}  // namespace platform

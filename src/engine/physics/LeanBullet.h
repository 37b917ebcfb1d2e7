#pragma once
// Bullet's world, island manager and dispatcher, leaner where the engine's use allows and shared
// out over the step crew where pieces touch nothing in common, with Bullet's results to the bit.
// Only the physics service uses them; their bodies stay here, inline, in the step's hot paths.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <unordered_set>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StepCrew.h"

namespace engine {

// Contacts that begin and end while the crew shares the collision tests: kept in the order they
// came, per piece of pairs, and told in the order of the pairs afterwards.
struct ContactNote {
    btPersistentManifold* manifold;
    bool started;
};
/// Where this thread keeps the contacts it meets from now on (nullptr: told at once).
void NoteContactsIn(std::vector<ContactNote>* notes);
/// Keeps a contact that begins or ends in this thread's notes; false when it keeps none.
bool NoteContact(btPersistentManifold* m, bool started);

constexpr float kStill = 0.04f;  // units (and radians) a second

/// Asks for `lines` cache lines from `p` on: what the helpers wrote last sits in their caches,
/// and a walk on the stepping thread waits far less when it asks a few bodies ahead.
inline void Prefetch(const void* p, int lines) {
    for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
}

// Collision tests between pairs of boxes, shared out by the crew. Box against box makes its
// manifold when its algorithm is made, so the algorithms are made first, one pair after the
// other as Bullet makes them, and the manifolds come in the same order; then every pair is
// tested on its own. A step with any other pair of shapes is tested as Bullet tests it.
class LeanDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    StepCrew* crew = nullptr;
    static constexpr int kSharePairs = 128;
    static constexpr int kPairsAPiece = 32;

    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info, btDispatcher* d) override {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        const int n = pairs.size();
        if (!crew || n < kSharePairs || info.m_deterministicOverlappingPairs || getNearCallback() != defaultNearCallback ||
            info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || !AllBoxes(pairs)) {
            btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, d);
            return;
        }
        for (int i = 0; i < n; ++i) {
            btBroadphasePair& pair = pairs[i];
            if (pair.m_algorithm || !needsCollision(Object(pair.m_pProxy0), Object(pair.m_pProxy1))) continue;
            btCollisionObject* a = Object(pair.m_pProxy0);
            btCollisionObject* b = Object(pair.m_pProxy1);
            btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
            pair.m_algorithm = findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        const std::size_t pieces = static_cast<std::size_t>((n + kPairsAPiece - 1) / kPairsAPiece);
        if (notes_.size() < pieces) notes_.resize(pieces);
        crew->Run(pieces, [&](std::size_t piece, std::size_t) {
            std::vector<ContactNote>& notes = notes_[piece];
            notes.clear();
            NoteContactsIn(&notes);
            const int begin = static_cast<int>(piece) * kPairsAPiece, end = std::min(n, begin + kPairsAPiece);
            for (int i = begin; i < end; ++i) {
                btBroadphasePair& pair = pairs[i];
                btCollisionObject* a = Object(pair.m_pProxy0);
                btCollisionObject* b = Object(pair.m_pProxy1);
                if (!pair.m_algorithm || !needsCollision(a, b)) continue;
                btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
                btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
                btManifoldResult result(&wa, &wb);
                pair.m_algorithm->processCollision(&wa, &wb, info, &result);
            }
            NoteContactsIn(nullptr);
        }, false);
        for (std::size_t piece = 0; piece < pieces; ++piece)
            for (const ContactNote& note : notes_[piece]) {
                if (note.started) gContactStartedCallback(note.manifold);
                else gContactEndedCallback(note.manifold);
            }
    }

private:
    static btCollisionObject* Object(btBroadphaseProxy* p) { return static_cast<btCollisionObject*>(p->m_clientObject); }
    static bool AllBoxes(const btBroadphasePairArray& pairs) {
        for (int i = 0; i < pairs.size(); ++i)
            if (Object(pairs[i].m_pProxy0)->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
                Object(pairs[i].m_pProxy1)->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
                return false;
        return true;
    }

    std::vector<std::vector<ContactNote>> notes_;
};

// Gathers a step's islands, each one's bodies and manifolds after the last one's, and cuts them
// into batches of whole islands: small ones to share out, or Bullet's own. A kinematic body
// keeps the inverse inertia it had as a dynamic one, so the solver turns it a little and the
// islands it touches meet through it within a batch: there only Bullet's batches give Bullet's results.
class IslandBatcher : public btSimulationIslandManager::IslandCallback {
public:
    struct Batch {
        int bodies, bodyCount, manifolds, manifoldCount;
    };
    static constexpr int kBatchWeight = 64;  // a body counts 1, a contact manifold 4

    void Start() {
        bodies_.clear();
        manifolds_.clear();
        islands_.clear();
        kinematic_ = false;
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int) override {
        islands_.push_back({static_cast<int>(bodies_.size()), numBodies, static_cast<int>(manifolds_.size()), numManifolds});
        bodies_.insert(bodies_.end(), bodies, bodies + numBodies);
        manifolds_.insert(manifolds_.end(), manifolds, manifolds + numManifolds);
        for (int i = 0; i < numManifolds && !kinematic_; ++i)
            kinematic_ = manifolds[i]->getBody0()->isKinematicObject() || manifolds[i]->getBody1()->isKinematicObject();
    }

    bool Kinematic() const { return kinematic_; }
    std::size_t Weight() const { return bodies_.size() + 4 * manifolds_.size(); }

    /// Cuts the islands into batches: Bullet's (islands joined until their manifolds pass
    /// `bulletBatch`), or small ones of about kBatchWeight.
    const std::vector<Batch>& Cut(bool likeBullet, int bulletBatch) {
        batches_.clear();
        Batch open{0, 0, 0, 0};
        for (const Batch& island : islands_) {
            open.bodyCount += island.bodyCount;
            open.manifoldCount += island.manifoldCount;
            const bool full = likeBullet ? (bulletBatch <= 1 || open.manifoldCount > bulletBatch)
                                         : open.bodyCount + 4 * open.manifoldCount >= kBatchWeight;
            if (full) {
                batches_.push_back(open);
                open = {open.bodies + open.bodyCount, 0, open.manifolds + open.manifoldCount, 0};
            }
        }
        if (open.bodyCount + open.manifoldCount > 0) batches_.push_back(open);
        return batches_;
    }

    void Solve(btSequentialImpulseConstraintSolver& solver, const Batch& b, const btContactSolverInfo& info) {
        solver.solveGroup(b.bodyCount ? &bodies_[static_cast<std::size_t>(b.bodies)] : nullptr, b.bodyCount,
                          b.manifoldCount ? &manifolds_[static_cast<std::size_t>(b.manifolds)] : nullptr,
                          b.manifoldCount, nullptr, 0, info, nullptr, nullptr);
    }

private:
    std::vector<btCollisionObject*> bodies_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<Batch> islands_;
    std::vector<Batch> batches_;
    bool kinematic_ = false;
};

// Bullet finds the pairs of a proxy that leaves by walking every pair twice (to free their
// algorithms, then to remove them), and a body that falls asleep leaves and comes back frozen,
// tens of them a step while a board lands. This cache keeps each proxy's partners, finds those
// pairs by their hash and frees and removes them in the order Bullet's walks would.
class LeanPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) {
            PartnersOf(a).push_back(b);
            PartnersOf(b).push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() != before) {
            Drop(a, b);
            Drop(b, a);
        }
        return info;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        for (int i : PlacesOf(proxy)) cleanOverlappingPair(pairs[i], dispatcher);
    }

    // Bullet's walk goes forward through the array; a removed pair's place takes the last pair,
    // which is looked at next.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        std::vector<int>& places = PlacesOf(proxy);
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        std::size_t next = 0;
        while (next < places.size()) {
            const int at = places[next], last = pairs.size() - 1;
            removeOverlappingPair(pairs[at].m_pProxy0, pairs[at].m_pProxy1, dispatcher);
            if (at != last && places.size() - 1 > next && places.back() == last) places.pop_back();
            else ++next;
        }
        std::vector<btBroadphaseProxy*>().swap(PartnersOf(proxy));  // its uid is never given again
    }

private:
    std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy* proxy) {
        const auto uid = static_cast<std::size_t>(proxy->getUid());
        if (uid >= partners_.size()) partners_.resize(uid + 1);
        return partners_[uid];
    }

    /// Places in the pair array of the proxy's pairs, in the array's order.
    std::vector<int>& PlacesOf(btBroadphaseProxy* proxy) {
        places_.clear();
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        for (btBroadphaseProxy* other : PartnersOf(proxy))
            if (btBroadphasePair* pair = findPair(proxy, other)) places_.push_back(static_cast<int>(pair - &pairs[0]));
        std::sort(places_.begin(), places_.end());
        return places_;
    }

    void Drop(btBroadphaseProxy* from, btBroadphaseProxy* other) {
        std::vector<btBroadphaseProxy*>& list = PartnersOf(from);
        auto at = std::find(list.begin(), list.end(), other);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    }

    std::vector<std::vector<btBroadphaseProxy*>> partners_;  // by the proxy's uid, unique in its broadphase
    std::vector<int> places_;
};

// Bullet walks every collision object twice a step to number the moving ones for the union find,
// and frozen pieces make most of the objects of a board at rest. The moving ones, in the object
// array's order (which gives the numbers), are looked for again only after the array or a
// motion type changed; objects at rest keep the marks the last full walk gave them.
class LeanIslands : public btSimulationIslandManager {
public:
    void Changed() { stale_ = true; }
    bool Fresh() const { return !stale_; }

    /// The moving body at `at` has left the object array and come back at its end, static:
    /// the object that was last took its place. The list and the body's marks become what a
    /// full walk would make of them.
    void Stopped(btCollisionObject* body, int at, int last) {
        auto it = std::lower_bound(movers_.begin(), movers_.end(), at);
        if (it == movers_.end() || *it != at) return;  // not listed: stays stale
        movers_.erase(it);
        if (at != last && !movers_.empty() && movers_.back() == last) {
            movers_.pop_back();
            movers_.insert(std::lower_bound(movers_.begin(), movers_.end(), at), at);
        }
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        body->setHitFraction(1);
        stale_ = false;
    }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        if (stale_) {
            btSimulationIslandManager::updateActivationState(world, dispatcher);
            return;
        }
        btCollisionObjectArray& all = world->getCollisionObjectArray();
        int index = 0;
        for (int i : movers_) {
            all[i]->setIslandTag(index++);
            all[i]->setCompanionId(-1);
            all[i]->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        btCollisionObjectArray& all = world->getCollisionObjectArray();
        if (stale_) {
            btSimulationIslandManager::storeIslandActivationState(world);
            movers_.clear();
            for (int i = 0; i < all.size(); ++i)
                if (!all[i]->isStaticOrKinematicObject()) movers_.push_back(i);
            stale_ = false;
            return;
        }
        int index = 0;
        for (int i : movers_) {
            all[i]->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = i;
            all[i]->setCompanionId(-1);
            ++index;
        }
    }

private:
    std::vector<int> movers_;  // places in the object array of the objects neither static nor kinematic
    bool stale_ = true;
};

// Bullet walks every collision object every step to update the bounds of the active ones; only
// the moving list can hold an active body here (a moved static gets its bounds when moved).
class LeanWorld : public btDiscreteDynamicsWorld {
public:
    LeanWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // Made and freed as Bullet makes and frees its own.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        islands_ = new (btAlignedAlloc(sizeof(LeanIslands), 16)) LeanIslands();
        m_islandManager = islands_;
    }

    /// A collider's motion type changed in place (static, kinematic, moving).
    void MotionTypeChanged() { islands_->Changed(); }

    /// Takes a moving body out and puts it back fixed (mass 0) with `group` and `mask`, as
    /// removeRigidBody and addRigidBody do, keeping the island numbering's list of moving objects.
    /// `place` is the body's place in the moving list, if known: Bullet looks for it.
    void Fix(btRigidBody* b, int group, int mask, int place = -1) {
        const bool fresh = islands_->Fresh();
        const int at = b->getWorldArrayIndex(), last = m_collisionObjects.size() - 1;
        if (place < 0 || place >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[place] != b)
            place = m_nonStaticRigidBodies.findLinearSearch(b);
        // As btDiscreteDynamicsWorld::removeRigidBody.
        islands_->Changed();
        m_nonStaticRigidBodies.removeAtIndex(place);
        btCollisionWorld::removeCollisionObject(b);
        b->setMassProps(0, btVector3(0, 0, 0));
        addRigidBody(b, group, mask);
        if (fresh && at >= 0 && m_collisionObjects.size() == last + 1 && m_collisionObjects[last] == b)
            islands_->Stopped(b, at, last);
    }

    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        islands_->Changed();
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        islands_->Changed();
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* b) override {
        islands_->Changed();
        btDiscreteDynamicsWorld::addRigidBody(b);
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        islands_->Changed();
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    }
    void removeRigidBody(btRigidBody* b) override {
        islands_->Changed();
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }

    // Only bodies on the moving list can be kinematic: one is made kinematic before it goes into
    // the world, or in place while it moves, and a frozen one goes back into the world first.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(timeStep);
        }
    }

    /// Helper threads for the step, or nullptr: one thread does everything.
    StepCrew* crew = nullptr;

    // Bodies are moved on, and islands solved, in pieces the crew shares when there is enough
    // of them; the order of anything that decides a result (pairs, manifolds, events) stays.
    static constexpr std::size_t kShareWork = 256;  // bodies, or solver weight
    static constexpr int kBodiesAPiece = 64;

    /// Calls f(begin, end) over ranges of the moving list, shared out when there are enough bodies.
    template <class F>
    void ForBodies(F&& f) {
        const int n = m_nonStaticRigidBodies.size();
        if (!crew || static_cast<std::size_t>(n) < kShareWork) {
            f(0, n);
            return;
        }
        const std::size_t pieces = static_cast<std::size_t>((n + kBodiesAPiece - 1) / kBodiesAPiece);
        crew->Run(pieces, [&](std::size_t piece, std::size_t) {
            const int begin = static_cast<int>(piece) * kBodiesAPiece;
            f(begin, std::min(n, begin + kBodiesAPiece));
        }, false);
    }

    void internalSingleStepSimulation(btScalar timeStep) override {
        // After a step worth sharing the next one likely is too: the helpers wake before it starts.
        if (crew && heavy_) crew->Prime();
        heavy_ = crew && static_cast<std::size_t>(m_nonStaticRigidBodies.size()) >= kShareWork;
        btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
    }

    void solveConstraints(btContactSolverInfo& info) override {
        if (!crew || getNumConstraints() > 0) {
            btDiscreteDynamicsWorld::solveConstraints(info);
            return;
        }
        batcher_.Start();
        m_islandManager->buildAndProcessIslands(getDispatcher(), this, &batcher_);
        const bool share = !batcher_.Kinematic() && batcher_.Weight() >= kShareWork;
        heavy_ = heavy_ || batcher_.Weight() >= kShareWork;
        const auto& batches = batcher_.Cut(!share, info.m_minimumSolverBatchSize);
        crew->Run(batches.size(), [&](std::size_t i, std::size_t slot) { batcher_.Solve(crew->Solver(slot), batches[i], info); },
                  !share);
    }

    // Bullet predicts every body's move here only to find those fast enough for continuous
    // collision, which no body of the engine asks for.
    void createPredictiveContacts(btScalar timeStep) override {
        ccd_ = false;
        for (int i = 0; i < m_nonStaticRigidBodies.size() && !ccd_; ++i)
            ccd_ = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0;
        if (ccd_) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
    }

    void integrateTransforms(btScalar timeStep) override {
        if (ccd_ || m_applySpeculativeContactRestitution) {
            btDiscreteDynamicsWorld::integrateTransforms(timeStep);
            return;
        }
        ForBodies([&](int begin, int end) {
            if (end > begin) integrateTransformsInternal(&m_nonStaticRigidBodies[begin], end - begin, timeStep);
        });
    }

    // A body counts toward sleep while it moves slower than Bullet's thresholds (0.8 units and
    // 1 radian a second) for half a second; one that is still (velocity and the step's actual
    // move, penetration being pushed out included, under a twentieth of that) gets there five
    // times sooner: pieces that have landed stop costing a step within 0.1 s. A body's state
    // depends on that body alone, so the list is worked through in shared pieces.
    void updateActivationState(btScalar timeStep) override {
        ForBodies([&](int begin, int end) {
            for (int i = begin; i < end; ++i) UpdateActivation(*m_nonStaticRigidBodies[i], timeStep);
        });
    }

    static void UpdateActivation(btRigidBody& b, btScalar timeStep) {
        const btScalar still = kStill * kStill, moved = still * timeStep * timeStep;
        auto* p = static_cast<PhysicsProxy*>(b.getUserPointer());
        if (p && !b.isStaticOrKinematicObject() && b.getActivationState() == ACTIVE_TAG) {
            const btVector3& at = b.getWorldTransform().getOrigin();
            btVector3 step = at - btVector3(p->lastOrigin.x, p->lastOrigin.y, p->lastOrigin.z);
            p->lastOrigin = {at.x(), at.y(), at.z()};
            if (step.length2() < moved && b.getLinearVelocity().length2() < still && b.getAngularVelocity().length2() < still)
                b.setDeactivationTime(b.getDeactivationTime() + 4 * timeStep);
        }
        // Then as btDiscreteDynamicsWorld::updateActivationState does for each body.
        b.updateDeactivation(timeStep);
        if (!b.wantsSleeping()) {
            if (b.getActivationState() != DISABLE_DEACTIVATION) b.setActivationState(ACTIVE_TAG);
        } else if (b.isStaticOrKinematicObject()) {
            b.setActivationState(ISLAND_SLEEPING);
        } else {
            if (b.getActivationState() == ACTIVE_TAG) b.setActivationState(WANTS_DEACTIVATION);
            if (b.getActivationState() == ISLAND_SLEEPING) {
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.setLinearVelocity(btVector3(0, 0, 0));
            }
        }
    }

    // The bounds are worked out in shared pieces (as updateSingleAabb does), then handed to the
    // broadphase in the list's order, which decides the order of new pairs.
    void updateAabbs() override {
        const int n = m_nonStaticRigidBodies.size();
        if (!crew || static_cast<std::size_t>(n) < kShareWork) {
            for (int i = 0; i < n; ++i)
                if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
            return;
        }
        bounds_.resize(2 * n);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        const bool continuous = getDispatchInfo().m_useContinuous;
        ForBodies([&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                btRigidBody* b = m_nonStaticRigidBodies[i];
                if (!b->isActive()) continue;
                btVector3& lo = bounds_[2 * i];
                btVector3& hi = bounds_[2 * i + 1];
                b->getCollisionShape()->getAabb(b->getWorldTransform(), lo, hi);
                lo -= threshold;
                hi += threshold;
                if (continuous && !b->isStaticOrKinematicObject()) {
                    btVector3 lo2, hi2;
                    b->getCollisionShape()->getAabb(b->getInterpolationWorldTransform(), lo2, hi2);
                    lo.setMin(lo2 - threshold);
                    hi.setMax(hi2 + threshold);
                }
            }
        });
        constexpr int kAhead = 8;
        for (int i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) Prefetch(m_nonStaticRigidBodies[i + 2 * kAhead], 5);
            if (i + kAhead < n) Prefetch(m_nonStaticRigidBodies[i + kAhead]->getBroadphaseHandle(), 2);
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (!b->isActive()) continue;
            const btVector3& lo = bounds_[2 * i];
            const btVector3& hi = bounds_[2 * i + 1];
            // As Bullet does: a moving body of absurd size leaves the simulation.
            if (b->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
                m_broadphasePairCache->setAabb(b->getBroadphaseHandle(), lo, hi, m_dispatcher1);
            else
                b->setActivationState(DISABLE_SIMULATION);
        }
    }

    /// Takes `bodies` out of the world with one pass over the pair cache and the moving list:
    /// one at a time, Bullet walks every pair and every moving body for each of them.
    void RemoveBodies(const std::vector<btCollisionObject*>& bodies) {
        if (bodies.empty()) return;
        std::unordered_set<const void*> gone(bodies.begin(), bodies.end());
        btOverlappingPairCache* cache = getBroadphase()->getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        // From the back: a removed pair is replaced by the last one, which was looked at already.
        for (int i = pairs.size() - 1; i >= 0; --i) {
            if (i >= pairs.size()) continue;
            btBroadphaseProxy* a = pairs[i].m_pProxy0;
            btBroadphaseProxy* b = pairs[i].m_pProxy1;
            if (gone.count(a->m_clientObject) || gone.count(b->m_clientObject))
                cache->removeOverlappingPair(a, b, getDispatcher());
        }
        int kept = 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (!gone.count(m_nonStaticRigidBodies[i])) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
        m_nonStaticRigidBodies.resize(kept);
        islands_->Changed();
        for (btCollisionObject* o : bodies) btCollisionWorld::removeCollisionObject(o);
    }

    /// Takes every body out (before the world goes, which would also take them one at a time).
    void RemoveAll() {
        const btCollisionObjectArray& all = getCollisionObjectArray();
        std::vector<btCollisionObject*> bodies;
        bodies.reserve(static_cast<std::size_t>(all.size()));
        for (int i = 0; i < all.size(); ++i) bodies.push_back(all[i]);
        RemoveBodies(bodies);
    }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        ForBodies([&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                btRigidBody* b = m_nonStaticRigidBodies[i];
                if (b->isStaticOrKinematicObject() || !b->isActive()) continue;
                b->applyDamping(timeStep);
                b->predictIntegratedTransform(timeStep, b->getInterpolationWorldTransform());
            }
        });
    }

private:
    LeanIslands* islands_ = nullptr;  // the world's island manager, owned as Bullet owns its own
    IslandBatcher batcher_;  // kept from step to step for the room of its arrays
    btAlignedObjectArray<btVector3> bounds_;  // two corners a moving body, for updateAabbs
    bool heavy_ = false;                // this step had enough work to share
    bool ccd_ = false;                  // a body asks for continuous collision
};

}  // namespace engine

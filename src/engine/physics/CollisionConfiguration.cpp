/*
 * Gives Bullet a factory for each pair of shape types, and the pools its manifolds and algorithms
 * come from. Box pairs are matched first, then sphere pairs, then other convex pairs; the rest
 * share one fallback that yields no contacts. The configuration owns factories and pools and
 * returns bare pointers, so it must outlive the dispatcher using them.
 */
#include "engine/physics/CollisionConfiguration.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace engine {

// convex_ keeps a bare pointer to depth_, so depth_ must stay declared before it: members are
// built in that order and destroyed in reverse.
ConvexCollisionConfiguration::ConvexCollisionConfiguration()
    : depth_(std::make_unique<btGjkEpaPenetrationDepthSolver>()),
      convex_(std::make_unique<btConvexConvexAlgorithm::CreateFunc>(depth_.get())),
      sphereSphere_(std::make_unique<btSphereSphereCollisionAlgorithm::CreateFunc>()),
      boxBox_(std::make_unique<btBoxBoxCollisionAlgorithm::CreateFunc>()) {
    // The default's pool sizes, counted as it counts them, so that every algorithm and manifold
    // lies where it would (only the sizes of the algorithms it could make are taken).
    const btDefaultCollisionConstructionInfo info;
    int element = std::max({int(sizeof(btConvexConvexAlgorithm)), info.m_customCollisionAlgorithmMaxElementSize,
                            int(sizeof(btConvexConcaveCollisionAlgorithm)), int(sizeof(btCompoundCollisionAlgorithm)),
                            int(sizeof(btCompoundCompoundCollisionAlgorithm))});
    // Adds 16, then clears the low four bits: 100 becomes 112, and 96 does too, since an exact
    // multiple of 16 still moves up a full step.
    element = (element + 16) & 0xffffffffffff0;
    manifolds_ = std::make_unique<btPoolAllocator>(sizeof(btPersistentManifold), info.m_defaultMaxPersistentManifoldPoolSize);
    algorithms_ = std::make_unique<btPoolAllocator>(element, info.m_defaultMaxCollisionAlgorithmPoolSize);
}

// Defined here because unique_ptr needs the complete depth solver type, which the header only
// forward-declares.
ConvexCollisionConfiguration::~ConvexCollisionConfiguration() = default;

btCollisionAlgorithmCreateFunc* ConvexCollisionConfiguration::getCollisionAlgorithmCreateFunc(int type0, int type1) {
    if (type0 == BOX_SHAPE_PROXYTYPE && type1 == BOX_SHAPE_PROXYTYPE) return boxBox_.get();
    return getClosestPointsAlgorithmCreateFunc(type0, type1);
}

// As the default: box against box has no closest-points algorithm of its own.
btCollisionAlgorithmCreateFunc* ConvexCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(int type0, int type1) {
    if (type0 == SPHERE_SHAPE_PROXYTYPE && type1 == SPHERE_SHAPE_PROXYTYPE) return sphereSphere_.get();
    // Mixed pairs such as sphere against box end here, as do two boxes when closest points are
    // asked for.
    if (btBroadphaseProxy::isConvex(type0) && btBroadphaseProxy::isConvex(type1)) return convex_.get();
    return &unsupported_;
}

// Runs when a pair needs its algorithm, not when the factory is looked up, so a lookup alone logs
// nothing.
btCollisionAlgorithm* ConvexCollisionConfiguration::Unsupported::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    // One flag serves the whole configuration: after the first such pair, other unsupported kinds
    // go unlogged too.
    if (!told) {
        told = true;
        platform::LogError(std::string("physics: no collision test between shapes ") + a->getCollisionShape()->getName() +
                           " and " + b->getCollisionShape()->getName() + "; they pass through each other");
    }
    return btEmptyAlgorithm::CreateFunc::CreateCollisionAlgorithm(ci, a, b);
}

}  // namespace engine

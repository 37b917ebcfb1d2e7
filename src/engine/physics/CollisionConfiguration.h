#pragma once
// The pair algorithms of the game's shapes. Bullet's default configuration registers one for
// every pair of shape kinds (meshes, compounds, planes, ...), and their code stays linked in
// the browser build; the game makes only convex shapes (boxes, spheres, capsules, cylinders),
// so this one registers only what the default picks for those, with pools of the same sizes,
// and the results are the same. Any other pair is told once in the log and has no contacts.

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>

#include <memory>

class btConvexPenetrationDepthSolver;

namespace engine {

class ConvexCollisionConfiguration : public btCollisionConfiguration {
public:
    ConvexCollisionConfiguration();
    ~ConvexCollisionConfiguration() override;

    btPoolAllocator* getPersistentManifoldPool() override { return manifolds_.get(); }
    btPoolAllocator* getCollisionAlgorithmPool() override { return algorithms_.get(); }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int type0, int type1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int type0, int type1) override;

    /// A pair of shapes the game does not make: logged once, then tested as touching nothing.
    struct Unsupported : btEmptyAlgorithm::CreateFunc {
        bool told = false;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    std::unique_ptr<btPoolAllocator> manifolds_;
    std::unique_ptr<btPoolAllocator> algorithms_;
    std::unique_ptr<btConvexPenetrationDepthSolver> depth_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> convex_, sphereSphere_, boxBox_;
    Unsupported unsupported_;
};

}  // namespace engine

// The physics world's own collision configuration: the same pair algorithms as Bullet's default
// for every pair of the game's shapes, and a pair of any other shapes told, never a crash.

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btConvexPenetrationDepthSolver.h>
#include <btBulletCollisionCommon.h>

#include <typeinfo>

#include "engine/physics/CollisionConfiguration.h"
#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

void ExpectSameAlgorithm(btCollisionAlgorithmCreateFunc* ours, btCollisionAlgorithmCreateFunc* theirs) {
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(typeid(*ours), typeid(*theirs));
    EXPECT_EQ(ours->m_swapped, theirs->m_swapped);
    auto* a = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(ours);
    auto* b = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(theirs);
    if (!a || !b) return;
    EXPECT_EQ(typeid(*a->m_pdSolver), typeid(*b->m_pdSolver));
    EXPECT_EQ(a->m_numPerturbationIterations, b->m_numPerturbationIterations);
    EXPECT_EQ(a->m_minimumPointsPerturbationThreshold, b->m_minimumPointsPerturbationThreshold);
}

TEST(CollisionConfiguration, PicksWhatTheDefaultPicksForTheGamesShapes) {
    engine::ConvexCollisionConfiguration ours;
    btDefaultCollisionConfiguration theirs;
    const int shapes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE};
    for (int a : shapes) {
        for (int b : shapes) {
            SCOPED_TRACE(testing::Message() << "shapes " << a << " and " << b);
            ExpectSameAlgorithm(ours.getCollisionAlgorithmCreateFunc(a, b), theirs.getCollisionAlgorithmCreateFunc(a, b));
            ExpectSameAlgorithm(ours.getClosestPointsAlgorithmCreateFunc(a, b),
                                theirs.getClosestPointsAlgorithmCreateFunc(a, b));
        }
    }
}

// The game makes no plane, mesh or compound; were one to meet a box, the pair is logged once and
// the two pass through each other.
TEST_F(PhysicsTest, PairOfShapesTheGameDoesNotMakeIsLoggedAndHasNoContacts) {
    engine::ConvexCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btStaticPlaneShape plane(btVector3(0, 1, 0), 0);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject ground, cube, cube2;
    ground.setCollisionShape(&plane);
    cube.setCollisionShape(&box);
    cube.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)));
    cube2.setCollisionShape(&box);
    cube2.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f, 0.2f, 0)));
    world.addCollisionObject(&ground);
    world.addCollisionObject(&cube);
    world.addCollisionObject(&cube2);
    for (int i = 0; i < 3; ++i) world.performDiscreteCollisionDetection();

    int planeContacts = 0, boxContacts = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool withPlane = m->getBody0() == &ground || m->getBody1() == &ground;
        (withPlane ? planeContacts : boxContacts) += m->getNumContacts();
    }
    EXPECT_EQ(planeContacts, 0);
    EXPECT_GT(boxContacts, 0);  // the boxes that overlap still touch
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("STATICPLANE"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Box"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace physics_test

// Queries and the camera: rays through the screen, sweeps, overlaps, filters and bad input.

#include <cmath>
#include <limits>

#include "engine/physics/PhysicsFixture.h"
#include "platform/camera.h"

namespace physics_test {
namespace {
using platform::Ray;
using platform::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tag is what lets the engine find this camera as the main one, which the first test confirms.
platform::Camera* MakeMainCamera(const Vec3& position, const Vec3& euler) {
    platform::GameObject* o = platform::CreateObject("Camera");
    o->SetTag("MainCamera");
    o->SetPosition(position);
    o->SetEulerAngles(euler);
    return o->AddComponent<platform::Camera>();
}

TEST_F(PhysicsTest, RayFromTheCameraThroughTheScreenCentreHitsTheObjectAhead) {
    platform::Camera* cam = MakeMainCamera({17, 10, -5}, {30, 0, 0});
    ASSERT_EQ(platform::MainCamera(), cam);
    // 20 units ahead along the camera's forward axis, facing it with a face 0.5 nearer.
    Vec3 ahead = cam->Object().Position() + cam->Object().Forward() * 20.0f;
    // Turned like the camera, the box shows it a flat face, so the ray meets it at 20 - 0.5 =
    // 19.5. An unturned box would be hit at a slant and at another distance.
    Box("Target", {.position = ahead, .size = {1, 1, 1}})->SetRotation(cam->Object().Rotation());
    Ray ray = cam->ScreenPointToRay({540, 960, 0});
    platform::RaycastHit hit;
    // No step has run since the box was made: queries must see new objects at once.
    ASSERT_TRUE(platform::Raycast(ray, hit, 2000));
    EXPECT_EQ(hit.Object()->Name(), "Target");
    EXPECT_NEAR(hit.distance, 19.5f, 0.01f);
    EXPECT_FALSE(hit.isTrigger);
    EXPECT_EQ(hit.rigidBody, nullptr);
    Vec3 back = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(back.x, 540, 0.05f);
    EXPECT_NEAR(back.y, 960, 0.05f);
    EXPECT_NEAR(back.z, 20, 1e-3f);
    EXPECT_FALSE(platform::Raycast(ray, hit, 19.0f)) << "the target lies beyond the maximum distance";
}

TEST_F(PhysicsTest, ScreenPointsAndWorldPointsAgree) {
    platform::Camera* cam = MakeMainCamera({0, 5, 0}, {10, 20, 0});
    cam->SetFieldOfView(79);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 79);
    for (Vec3 pixel : {Vec3{0, 0, 0}, Vec3{1080, 1920, 0}, Vec3{200, 1500, 0}}) {
        Ray ray = cam->ScreenPointToRay(pixel);
        // Every point on a pixel's ray must project back to that pixel, so the depth of 37 is
        // arbitrary. The corners are included because errors in field of view or aspect are
        // largest there.
        Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(37));
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
    }
    // Bottom-left origin, y up: a point above the view axis has a larger screen y.
    Vec3 up = cam->WorldToScreenPoint(cam->Object().Position() + cam->Object().Forward() * 10 + cam->Object().Up());
    EXPECT_GT(up.y, 960);
    // A point behind the camera is told by its negative z; x and y alone would not show it.
    EXPECT_LT(cam->WorldToScreenPoint(cam->Object().Position() - cam->Object().Forward()).z, 0);
}

TEST_F(PhysicsTest, SphereCastHitsComeSortedByDistance) {
    // Made in an order that is not the order along the ray.
    Box("Far", {.position = {0, 0, 12}});
    Box("Near", {.position = {0.4f, 0, 4}, .mass = 1, .kinematic = true});
    Box("Middle", {.position = {-0.3f, 0, 8}, .trigger = true});
    // Its nearest side is at x = 4.5, far outside the sphere's path of radius 0.5.
    Box("Aside", {.position = {5, 0, 8}});
    Step(1);
    auto hits = platform::SphereCastAll({{0, 0, 0}, {0, 0, 1}}, 0.5f, 50, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Object()->Name(), "Near");
    EXPECT_EQ(hits[1].Object()->Name(), "Middle");
    EXPECT_EQ(hits[2].Object()->Name(), "Far");
    // The distance is how far the sphere's centre travels, not where the surface is: Near's face
    // is at z = 3.5, less the radius gives 3. Far likewise gives 11.5 - 0.5 = 11.
    EXPECT_NEAR(hits[0].distance, 3.0f, 0.05f);
    EXPECT_NEAR(hits[2].distance, 11.0f, 0.05f);
    EXPECT_NE(hits[0].rigidBody, nullptr);
    EXPECT_TRUE(hits[1].isTrigger);
    // The last argument leaves triggers out, so Middle drops from the result.
    auto solid = platform::SphereCastAll({{0, 0, 0}, {0, 0, 1}}, 0.5f, 50, true, platform::kAllLayers, false);
    EXPECT_EQ(solid.size(), 2u);
}

TEST_F(PhysicsTest, RayCastAllFindsEachColliderOnceAndHonoursLayers) {
    Box("A", {.position = {0, 0, 3}});
    Box("B", {.position = {0, 0, 6}})->SetLayer(8);
    Box("C", {.position = {0, 0, 9}, .trigger = true});
    // The direction has length 2 on purpose: B must still be reported at 6 - 0.5 = 5.5, so
    // distances are in world units and not in multiples of the direction. An infinite reach is
    // valid, unlike NaN.
    auto hits = platform::RaycastAll({{0, 0, 0}, {0, 0, 2}}, kInf, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 1e-3f);
    // The mask has a bit for each layer. Clearing bit 8 leaves A and C; with bit 8 alone, the next
    // ray passes through A and hits B.
    EXPECT_EQ(platform::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 100, true, ~(1u << 8)).size(), 2u);
    platform::RaycastHit hit;
    ASSERT_TRUE(platform::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100, 1u << 8));
    EXPECT_EQ(hit.Object()->Name(), "B");
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatItTouches) {
    Box("Inside", {.position = {0, 0, 0}});
    Box("Edge", {.position = {1.9f, 0, 0}, .mass = 1});
    Box("Away", {.position = {4, 0, 0}});
    // The sphere covers x from -0.5 to 1.5. Edge begins at 1.4 and so overlaps by 0.1 although its
    // centre is outside, while Away begins at 3.5.
    auto found = platform::OverlapSphere({0.5f, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Object().Name(), "Inside");
    EXPECT_EQ(found[1]->Object().Name(), "Edge");
}

// Bad input gives no hits; the table also checks that nothing in the world changed.
TEST_F(PhysicsTest, QueriesWithNonFiniteInputFindNothing) {
    platform::GameObject* box = Box("Box", {.position = {0, 0, 5}, .mass = 1});
    box->GetComponent<platform::RigidBody>()->SetUseGravity(false);
    struct Case {
        Ray ray;
        float distance;
        float radius;
    };
    const Case cases[] = {
        {{{kNaN, 0, 0}, {0, 0, 1}}, 100, 0.5f}, {{{0, 0, 0}, {0, kInf, 1}}, 100, 0.5f},
        {{{0, 0, 0}, {0, 0, 0}}, 100, 0.5f},    {{{0, 0, 0}, {0, 0, 1}}, kNaN, 0.5f},
        {{{0, 0, 0}, {0, 0, 1}}, -1, 0.5f},     {{{0, 0, 0}, {0, 0, 1}}, 100, kNaN},
    };
    for (const Case& c : cases) {
        platform::RaycastHit hit;
        // The radius matters only to the sphere cast. In the last case the ray itself is good and
        // may hit, so the two ray checks are waived when the radius is not finite.
        EXPECT_FALSE(platform::Raycast(c.ray, hit, c.distance) && std::isfinite(c.radius));
        EXPECT_TRUE(platform::RaycastAll(c.ray, c.distance).empty() || !std::isfinite(c.radius));
        EXPECT_TRUE(platform::SphereCastAll(c.ray, c.radius, c.distance).empty());
    }
    for (auto [center, radius] : {std::pair{Vec3{0, 0, kInf}, 1.0f}, std::pair{Vec3{kNaN, 0, 5}, 1.0f},
                                  std::pair{Vec3{0, 0, 5}, kNaN}, std::pair{Vec3{0, 0, 5}, -1.0f}})
        EXPECT_TRUE(platform::OverlapSphere(center, radius).empty());
    platform::RaycastHit hit;
    // With no distance given the ray has no limit. The hit also shows that the box was there to be
    // found, so the empty results above came from the input.
    EXPECT_TRUE(platform::Raycast({{0, 0, 0}, {0, 0, 1}}, hit)) << "an endless ray still hits";
    EXPECT_EQ(box->Position(), (Vec3{0, 0, 5}));
    // Bad query input is answered with an empty result and no logged error, unlike bad values set
    // on components.
    EXPECT_TRUE(Errors().empty());
}
}  // namespace
}  // namespace physics_test

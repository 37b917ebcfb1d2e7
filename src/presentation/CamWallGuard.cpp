/*
 * Probes backward from the pivot in each OnAfterFrame, takes the nearest obstacle that counts as
 * the wanted distance, or the resting distance when there is none, and smooths the camera toward
 * it. OnFirstFrame must first have found a camera with a parent, or the later calls return at
 * once. The current distance and its velocity carry the motion from frame to frame.
 */
#include "presentation/CamWallGuard.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "platform/camera.h"
#include "platform/physics.h"

namespace {

// Critically damped smoothing of `current` toward `target` over `smoothTime` seconds, with no
// speed limit; `velocity` carries the state from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // With a smoothing time of 0.05 and a 0.02 s frame, omega is 40, x is 0.8 and decay about
    // 0.449, so from rest at 10 toward 4 the first step lands near 8.85.
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A cubic fit of exp(-x), stable for any step.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

bool IgnoredObstacle(bool isTrigger, const platform::RigidBody* body, const std::string& tag) {
    // The tag is read from the rigid body's object, so a solid collider without a body always
    // counts as an obstacle.
    return isTrigger || (body && body->Object().Tag() == tag);
}

}  // namespace

float CamWallGuard::closestDistance1 = kClosestDistanceStart;

GLEANER_REGISTER(CamWallGuard) {
    GLEANER_STATICS(closestDistance1);
    GLEANER_PUBLIC(clipMoveTime, returnTime, sphereCastRadius, closestDistance, dontClipTag);
    GLEANER_PRIVATE(m_Cam, m_Pivot, m_OriginalDist, m_CurrentDist, m_MoveVelocity, protecting);
}

void CamWallGuard::OnFirstFrame() {
    auto* cam = Object().GetComponentInChildren<platform::Camera>(true);
    if (!cam || !cam->Object().Parent()) return;
    m_Cam = cam->Object().Ref();
    m_Pivot = cam->Object().Parent()->Ref();
    // The full length is taken, sideways offset included, and later laid out straight behind the
    // pivot: a local position of (3, 0, -4) rests at (0, 0, -5).
    m_OriginalDist = m_CurrentDist = cam->Object().LocalPosition().Length();
}

void CamWallGuard::OnAfterFrame() {
    auto* cam = m_Cam.Get();
    auto* pivot = m_Pivot.Get();
    if (!cam || !pivot) return;
    float targetDist = m_OriginalDist;
    // Starting one radius ahead puts the back of the probe sphere at the pivot itself.
    platform::Ray ray{pivot->Position() + pivot->Forward() * sphereCastRadius, -pivot->Forward()};

    bool startInside = false;
    for (platform::Collider* c : platform::OverlapSphere(ray.origin, sphereCastRadius))
        if (!IgnoredObstacle(c->IsTrigger(), c->AttachedRigidBody(), dontClipTag)) {
            startInside = true;
            break;
        }
    std::vector<platform::RaycastHit> hits;
    if (startInside) {
        ray.origin = ray.origin + pivot->Forward() * sphereCastRadius;
        hits = platform::RaycastAll(ray, m_OriginalDist - sphereCastRadius, true);
    } else {
        hits = platform::SphereCastAll(ray, sphereCastRadius, m_OriginalDist + sphereCastRadius, true);
    }
    std::sort(hits.begin(), hits.end(),
              [](const platform::RaycastHit& a, const platform::RaycastHit& b) { return a.distance < b.distance; });

    float nearest = std::numeric_limits<float>::infinity();
    bool accepted = false;
    for (const platform::RaycastHit& hit : hits) {
        if (hit.distance >= nearest || IgnoredObstacle(hit.isTrigger, hit.rigidBody, dontClipTag)) continue;
        nearest = hit.distance;
        // Behind the pivot local z is negative, so a hit at z -2 gives a distance of 2.
        targetDist = -pivot->InverseTransformPoint(hit.point).z;
        accepted = true;
    }
    protecting = accepted;

    float smooth = m_CurrentDist > targetDist ? clipMoveTime : returnTime;
    m_CurrentDist = SmoothDamp(m_CurrentDist, targetDist, m_MoveVelocity, smooth, platform::DeltaTime());
    // The upper limit is needed because the sphere can touch a wall up to one radius beyond the
    // resting distance.
    if (m_CurrentDist < closestDistance1) m_CurrentDist = closestDistance1;
    else if (m_CurrentDist > m_OriginalDist) m_CurrentDist = m_OriginalDist;
    cam->SetLocalPosition({0, 0, -m_CurrentDist});
}

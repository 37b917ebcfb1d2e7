// The perspective camera: field of view, the ray through a screen point and the projection of
// a world point, from the camera object's pose and the screen size.

#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"

namespace platform {
namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

float TanHalf(float fovDegrees) { return std::tan(fovDegrees * 0.5f * kDegrees); }
}  // namespace

GLEANER_REGISTER(Camera) {
    GLEANER_PUBLIC(fieldOfView, nearClip, farClip, clearColor);
}

void Camera::SetFieldOfView(float degrees) {
    if (std::isfinite(degrees)) fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

float Camera::Aspect() const {
    int h = ScreenHeight();
    return h > 0 ? static_cast<float>(ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ScreenPointToRay(const Vec3& pixel) const {
    float w = static_cast<float>(std::max(1, ScreenWidth()));
    float h = static_cast<float>(std::max(1, ScreenHeight()));
    float t = TanHalf(fieldOfView);
    Vec3 local{(2.0f * pixel.x / w - 1.0f) * t * Aspect(), (2.0f * pixel.y / h - 1.0f) * t, 1.0f};
    const GameObject& o = Object();
    return {o.Position(), (o.Rotation() * local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const GameObject& o = Object();
    Vec3 v = o.Rotation().Inverse() * (world - o.Position());
    float t = TanHalf(fieldOfView);
    // A point in the camera's plane has no screen position; it is put at the centre.
    float depth = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
    float nx = v.x / (depth * t * Aspect());
    float ny = v.y / (depth * t);
    return {(nx * 0.5f + 0.5f) * static_cast<float>(ScreenWidth()),
            (ny * 0.5f + 0.5f) * static_cast<float>(ScreenHeight()), v.z};
}

std::array<float, 16> Camera::ViewMatrix() const {
    const GameObject& o = Object();
    Quat inv = o.Rotation().Inverse();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Vec3 t = inv * -o.Position();
    // Column-major: column i is the image of world axis i.
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
}

std::array<float, 16> Camera::ProjectionMatrix() const {
    float f = 1.0f / TanHalf(fieldOfView);
    float n = nearClip, fa = farClip;
    float range = fa - n != 0 ? fa - n : 1.0f;
    // Left-handed view space looks along +z, so w is +z.
    return {f / Aspect(), 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / range, 1, 0, 0, -2 * fa * n / range, 0};
}

Camera* MainCamera() {
    GameObject* o = FindWithTag("MainCamera");
    return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace platform

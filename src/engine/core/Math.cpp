// Rotation maths behind platform/types.h. Euler order: z first, then x, then y (q = qy * qx * qz).

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace platform {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegD = kPi / 180.0;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // fmod of a tiny negative number rounds up to exactly 360; adding +0 turns -0 into 0.
    return r >= 360.0f ? 0.0f : r + 0.0f;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::FromEuler(const Vec3& e) {
    return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Vec3 Quat::ToEuler() const {
    // Rotation matrix terms of R = Ry * Rx * Rz, in double: near x = 90 or 270 the y and z
    // turns come from small terms, where float rounding would show.
    Quat n = Normalized();
    double x = n.x, y = n.y, z = n.z, w = n.w;
    double m02 = 2 * (x * z + w * y);
    double m12 = 2 * (y * z - w * x);
    double m22 = 1 - 2 * (x * x + y * y);
    double m10 = 2 * (x * y + w * z);
    double m11 = 1 - 2 * (x * x + z * z);
    double m00 = 1 - 2 * (y * y + z * z);
    double m20 = 2 * (x * z - w * y);
    double cosX = std::sqrt(m02 * m02 + m22 * m22);
    double ex, ey, ez;
    if (cosX > 1e-6) {
        ex = std::atan2(-m12, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: the z turn folds into the y turn.
        ex = m12 < 0 ? kPi / 2 : -kPi / 2;
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(static_cast<float>(ex / kDegD)), Wrap360(static_cast<float>(ey / kDegD)),
            Wrap360(static_cast<float>(ez / kDegD))};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.LengthSquared() == 0) return {};
    Vec3 r = Cross(up, f).Normalized();
    if (r.LengthSquared() == 0) r = {1, 0, 0};  // looking along up: any right will do
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat b = bIn;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float AngleBetween(const Quat& a, const Quat& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) / kDeg;
}

}  // namespace platform

#pragma once
// Value types shared by every platform kind: vectors, rotations, colours.
// Coordinates are left-handed world units: x right, y up, z forward.

#include <cmath>
#include <cstdint>

namespace platform {

/// A position, direction or scale in world units (or pixels for interface objects).
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    /// Component-wise product (scales).
    constexpr Vec3 Scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero stays zero.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
/// Whether every component is a finite number (no NaN, no infinity).
inline bool AllFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Moves `current` straight toward `target` by at most `maxDelta`, landing exactly on it when nearer.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Length();
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

/// A rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// Rotation by Euler angles in degrees, applied z first, then x, then y.
    static Quat FromEuler(const Vec3& degrees);
    /// Rotation of `degrees` about `axis` (any length but zero).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    /// Rotation that looks along `forward` with `up` as near to up as it can be.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

    /// Euler angles in degrees, each in [0, 360); the inverse of FromEuler.
    Vec3 ToEuler() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(const Vec3& v) const {
        Vec3 q{x, y, z};
        Vec3 t = Cross(q, v) * 2.0f;
        return v + t * w + Cross(q, t);
    }
};

/// Spherical interpolation between two rotations, `t` in [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Angle between two rotations in degrees.
float AngleBetween(const Quat& a, const Quat& b);

/// A colour, components 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform

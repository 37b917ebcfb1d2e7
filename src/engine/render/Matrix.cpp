/*
 * Builds and applies the 4x4 transforms for placing objects, viewing, projecting and drawing in
 * pixels. Points are column vectors with translation in column 3, so in a * b the right-hand
 * matrix acts first. A full chain is therefore Perspective * View * Pose.
 */
#include "engine/render/Matrix.h"

#include <cmath>
#include <numbers>

namespace engine {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

platform::Vec3 Mat4::TransformPoint(const platform::Vec3& p) const {
    float v[4];
    for (int row = 0; row < 4; ++row) v[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
    // A w too close to zero is replaced by a tiny positive value, so the division below never has
    // a zero divisor.
    float w = std::fabs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

Mat4 Mat4::Pose(const platform::Vec3& position, const platform::Quat& rotation, const platform::Vec3& scale) {
    Mat4 r;
    platform::Vec3 axes[3] = {rotation * platform::Vec3{1, 0, 0}, rotation * platform::Vec3{0, 1, 0},
                              rotation * platform::Vec3{0, 0, 1}};
    float s[3] = {scale.x, scale.y, scale.z};
    // Each column is a rotated axis times its own scale, so scaling happens along the object's
    // axes before rotation.
    for (int c = 0; c < 3; ++c) {
        r.At(0, c) = axes[c].x * s[c];
        r.At(1, c) = axes[c].y * s[c];
        r.At(2, c) = axes[c].z * s[c];
    }
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

Mat4 Mat4::View(const platform::Vec3& position, const platform::Quat& rotation) {
    // The inverse of a rigid pose: the transposed rotation and the turned-back position.
    Mat4 r;
    platform::Vec3 axes[3] = {rotation * platform::Vec3{1, 0, 0}, rotation * platform::Vec3{0, 1, 0},
                              rotation * platform::Vec3{0, 0, 1}};
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) = axes[row].x;
        r.At(row, 1) = axes[row].y;
        r.At(row, 2) = axes[row].z;
        r.At(row, 3) = -Dot(axes[row], position);
    }
    return r;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float n, float f) {
    // Dividing by 360 rather than 180 takes half the angle: 90 degrees gives tan(45°), so t is 1.
    float t = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    // Clears the default contents, because cells not set below, such as the last diagonal one,
    // must be zero.
    r.m = {};
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    // View z grows forward, which is the direction GL's clip depth grows: no flip.
    r.At(2, 2) = (f + n) / (f - n);
    r.At(2, 3) = -2 * f * n / (f - n);
    r.At(3, 2) = 1;
    return r;
}

// Maps 0..w and 0..h onto -1..1: with w = 800, x = 0 goes to -1, 400 to 0 and 800 to 1. Y grows
// upwards from the bottom edge.
Mat4 Mat4::Pixels(float w, float h) {
    Mat4 r;
    r.At(0, 0) = 2 / w;
    r.At(1, 1) = 2 / h;
    r.At(0, 3) = -1;
    r.At(1, 3) = -1;
    return r;
}

}  // namespace engine

#pragma once
// 4x4 matrices for drawing, column-major as GL takes them. World and view space are
// left-handed (x right, y up, z forward); clip depth runs -1 at the near plane to 1 at the far.

#include <array>

#include "platform/types.h"

namespace engine {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    /// The point `p` transformed (w = 1) and divided by w.
    platform::Vec3 TransformPoint(const platform::Vec3& p) const;

    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 Pose(const platform::Vec3& position, const platform::Quat& rotation, const platform::Vec3& scale);
    /// World to view for a camera at `position` turned by `rotation` (it looks along its +z).
    static Mat4 View(const platform::Vec3& position, const platform::Quat& rotation);
    /// Perspective with a vertical field of view in degrees; width over height `aspect`.
    static Mat4 Perspective(float fovDegrees, float aspect, float nearClip, float farClip);
    /// Pixels (origin bottom-left) of a w x h screen to clip space.
    static Mat4 Pixels(float w, float h);
};

}  // namespace engine

#pragma once
// Perspective cameras. A camera looks along its object's +z with +y up (left-handed); screen
// points are pixels with the origin at the bottom-left, over the whole screen (platform/app.h).

#include <array>

#include "platform/physics.h"
#include "platform/scene.h"

namespace platform {

/// A perspective camera on its object.
class Camera : public Component {
    GLEANER_CLASS(Camera);
    /// Distance of the near and far clipping planes in world units.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Colour the view is cleared to before drawing.
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};

    /// Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView; }
    /// Sets the vertical field of view; kept within 1 to 179 degrees.
    void SetFieldOfView(float degrees);
    /// Screen width over height.
    float Aspect() const;
    /// The ray from the camera's position through the screen point `pixel` (x, y; z ignored).
    Ray ScreenPointToRay(const Vec3& pixel) const;
    /// A world point on the screen: x, y in pixels, z its depth in front of the camera in world units
    /// (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

private:
    friend struct engine::PlatformAccess;
    // Data field; code goes through SetFieldOfView, which keeps it within 1 to 179 degrees.
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    // For drawing: world to view (x right, y up, z forward), column-major.
    std::array<float, 16> ViewMatrix() const;
    // For drawing: view to clip, column-major, depth -1 at the near plane and 1 at the far plane.
    std::array<float, 16> ProjectionMatrix() const;
};

/// The camera on the first active object tagged "MainCamera", or nullptr.
Camera* MainCamera();

}  // namespace platform

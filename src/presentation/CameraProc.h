#pragma once
// Timed camera moves: turning about a target, and moving along the node's own axes. Nothing
// in the game starts a move, so in play it leaves the camera where the scene put it.

#include "platform/scene.h"

class CameraProc : public platform::Behaviour {
    GLEANER_CLASS(CameraProc);

    /// The node the orbit move turns about.
    platform::ObjectRef target;

    void OnFrame() override;

private:
    /// Starts turning about the target at `degreesPerSecond` for `seconds`.
    void StartOrbit(float degreesPerSecond, float seconds);
    /// Starts moving along the own axes at `unitsPerSecond` (x right, y up, z forward) for `seconds`.
    void StartMove(const platform::Vec3& unitsPerSecond, float seconds);

    float OrbitTime = 0;
    float OrbitSpeed = 0;
    float MoveTime = 0;
    platform::Vec3 MoveSpeed;
};

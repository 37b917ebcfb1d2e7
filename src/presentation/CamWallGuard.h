#pragma once
// Keeps the camera in front of walls between it and the rig's pivot: pulls it in quickly when
// something is in the way and lets it back out slowly, never nearer than the shared minimum.

#include <string>

#include "platform/scene.h"

class CamWallGuard : public platform::Behaviour {
    GLEANER_CLASS(CamWallGuard);

    /// Smallest distance of the camera behind the pivot, in units; the alternate mode's zoom changes it.
    static float closestDistance1;
    /// The value closestDistance1 starts with: the camera rests at its own distance.
    static constexpr float kClosestDistanceStart = 0.5f;

    /// Smoothing time when pulling the camera in, seconds.
    float clipMoveTime = 0.05f;
    /// Smoothing time when letting it out, seconds.
    float returnTime = 0.4f;
    /// Radius of the probe, units.
    float sphereCastRadius = 0.1f;
    /// Kept for the scenes; the limit is closestDistance1.
    float closestDistance = 0.5f;
    /// Obstacles whose rigid body's object carries this tag are ignored.
    std::string dontClipTag = "Player";

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    /// Whether an obstacle was found in the last frame.
    bool Protecting() const { return protecting; }

private:
    platform::ObjectRef m_Cam;
    platform::ObjectRef m_Pivot;
    float m_OriginalDist = 0;
    float m_CurrentDist = 0;
    float m_MoveVelocity = 0;
    bool protecting = false;
};

#pragma once
// The camera rig that follows the player and turns from shared inputs. The rig node follows
// its target; the pivot (the camera's parent) carries the tilt; the camera sits behind it.

#include "platform/scene.h"

class OrbitRigCam : public platform::Behaviour {
    GLEANER_CLASS(OrbitRigCam);

    /// Heading input, added to the rig's heading every frame times its turn speed; zeroed by each rig on creation.
    static float RotXVal;
    /// Tilt input; zeroed by each rig on creation.
    static float RotYVal;
    /// Request: turn to heading 0 and the largest downward tilt, fast, for 0.75 s.
    static bool FixedRotFlag;
    /// Request (non-zero): set the pivot to FixRot now.
    static int CheckRot;
    /// Pivot rotation for CheckRot, Euler degrees.
    static platform::Vec3 FixRot;

    /// When the follow step runs.
    enum UpdateType { kPhysicsStep = 0, kAfterFrame = 1, kManual = 2 };

    /// The node followed.
    platform::ObjectRef m_Target;
    /// Follow the object tagged "Player" when the target is missing or inactive.
    bool m_AutoTargetPlayer = true;
    /// One of UpdateType.
    int m_UpdateType = kPhysicsStep;
    /// Follow rate, fraction of the way per second.
    float m_MoveSpeed = 1;
    /// Degrees of turn per unit of turn input, 0 to 10.
    float m_TurnSpeed = 1.5f;
    /// Rate of the smoothed turn; 0 or less turns at once.
    float m_TurnSmoothing = 0.1f;
    /// Largest tilt looking down, degrees.
    float m_TiltMax = 75;
    /// Largest tilt the other way, degrees.
    float m_TiltMin = 45;
    /// Lock and hide the mouse cursor (desktop).
    bool m_LockCursor = false;
    /// Tilt follows the input directly and returns to level when the input is 0.
    bool m_VerticalAutoReturn = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

    /// Makes `target` the node followed.
    void SetTarget(platform::GameObject* target);
    /// The follow step for the update type "only on request".
    void ManualUpdate();

private:
    void HandleRotationMovement();
    void FollowTarget(float dt);
    void FindAndTargetPlayer();

    platform::ObjectRef m_Pivot;
    float m_LookAngle = 0;
    float m_TiltAngle = 0;
    platform::Vec3 m_PivotEulers;
    platform::Quat m_PivotTargetRot;
    platform::Quat m_TransformTargetRot;
    float FixedRotTime = 0;
    bool FixedRotFlago = false;
};

/*
 * Turns the shared inputs into a heading on the rig and a tilt on its pivot every frame, and moves
 * the rig towards its target in the callback that m_UpdateType picks. Other code steers through
 * the static fields, which all rigs share. The inputs stay in force until changed, while the two
 * requests are cleared here once served.
 */
#include "presentation/OrbitRigCam.h"

#include <algorithm>
#include <limits>

#include "platform/app.h"
#include "platform/camera.h"

namespace {
// The physics step's length: the follow step in it advances by the step, not the frame.
constexpr float kFixedStepSeconds = 0.02f;
}  // namespace

float OrbitRigCam::RotXVal = 0.0f;
float OrbitRigCam::RotYVal = 0.0f;
bool OrbitRigCam::FixedRotFlag = false;
int OrbitRigCam::CheckRot = 0;
platform::Vec3 OrbitRigCam::FixRot{};

GLEANER_REGISTER(OrbitRigCam) {
    GLEANER_STATICS(RotXVal, RotYVal, FixedRotFlag, CheckRot, FixRot);
    GLEANER_PUBLIC(m_Target, m_AutoTargetPlayer, m_UpdateType, m_MoveSpeed, m_TurnSpeed, m_TurnSmoothing, m_TiltMax,
                   m_TiltMin, m_LockCursor, m_VerticalAutoReturn);
    GLEANER_PRIVATE(m_Pivot, m_LookAngle, m_TiltAngle, m_PivotEulers, FixedRotTime, FixedRotFlago);
    GLEANER_OPERATIONS(ManualUpdate);
}

void OrbitRigCam::OnCreate() {
    platform::GameObject& rig = Object();
    // The camera's parent becomes the pivot, so a camera directly under the rig makes the rig its
    // own pivot. A camera on the rig itself leaves the pivot empty, and then only the heading is
    // applied.
    if (auto* cam = rig.GetComponentInChildren<platform::Camera>(true); cam && &cam->Object() != &rig)
        m_Pivot = cam->Object().Parent()->Ref();
    // The cursor is the desktop window's own; this engine shows it always, so the lock setting rests.
    if (auto* pivot = m_Pivot.Get()) {
        m_PivotEulers = pivot->EulerAngles();
        m_PivotTargetRot = pivot->LocalRotation();
    }
    m_TransformTargetRot = rig.LocalRotation();
    RotXVal = 0;
    RotYVal = 0;
}

void OrbitRigCam::OnFirstFrame() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
}

void OrbitRigCam::OnFrame() {
    if (FixedRotFlag) {
        // FixedRotFlago marks a running timer, so raising the request again meanwhile does not
        // extend the 0.75 s.
        if (!FixedRotFlago) {
            FixedRotTime = 0.75f;
            FixedRotFlago = true;
        } else {
            FixedRotTime -= platform::DeltaTime();
            if (FixedRotTime <= 0) {
                FixedRotFlag = false;
                FixedRotFlago = false;
            }
        }
    }
    // Only the pose and the heading are reset; m_TiltAngle is kept, so HandleRotationMovement
    // turns the pivot from FixRot back towards it.
    if (CheckRot != 0) {
        if (auto* pivot = m_Pivot.Get()) pivot->SetLocalEulerAngles(FixRot);
        m_LookAngle = 0;
        CheckRot = 0;
    }
    // A paused game does not turn the rig.
    if (platform::TimeScale() >= std::numeric_limits<float>::denorm_min()) HandleRotationMovement();
}

void OrbitRigCam::OnPhysicsStep() {
    if (m_AutoTargetPlayer) {
        auto* t = m_Target.Get();
        // Runs for every update type, so a lost target is replaced even when the following happens
        // elsewhere.
        if (!t || !t->ActiveSelf()) FindAndTargetPlayer();
    }
    if (m_UpdateType == kPhysicsStep) FollowTarget(kFixedStepSeconds);
}

void OrbitRigCam::OnAfterFrame() {
    if (m_UpdateType == kAfterFrame) FollowTarget(platform::DeltaTime());
}

void OrbitRigCam::SetTarget(platform::GameObject* target) { m_Target = target ? target->Ref() : platform::ObjectRef{}; }

void OrbitRigCam::ManualUpdate() {
    // Ignored in the other modes, where a callback already moves the rig.
    if (m_UpdateType == kManual) FollowTarget(platform::DeltaTime());
}

void OrbitRigCam::HandleRotationMovement() {
    float x = RotXVal, y = RotYVal;
    m_LookAngle += x * m_TurnSpeed;
    // Repeated on each frame of the request, so heading input has no effect until it ends. Without
    // auto return and with no tilt input, the clamp below cuts 90 to m_TiltMax, 75 by default.
    if (FixedRotFlag) {
        m_TurnSmoothing = 10.1f;
        m_LookAngle = 0;
        m_TiltAngle = 90;
    }
    m_TransformTargetRot = platform::Quat::AngleAxis(m_LookAngle, {0, 1, 0});
    if (m_VerticalAutoReturn) {
        // With the default limits an input of 0.5 gives -22.5 degrees, -0.5 gives 37.5, and 0
        // gives level.
        m_TiltAngle = y > 0 ? -m_TiltMin * std::min(y, 1.0f) : m_TiltMax * std::min(-y, 1.0f);
    } else {
        m_TiltAngle -= y * m_TurnSpeed;
        // m_TiltMin is stored as a positive number and negated here, so the default range is -45
        // to 75.
        m_TiltAngle = std::clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
    }
    // Only x follows the input; y and z stay as OnCreate read them.
    m_PivotTargetRot = platform::Quat::FromEuler({m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z});
    platform::GameObject& rig = Object();
    auto* pivot = m_Pivot.Get();
    if (m_TurnSmoothing > 0) {
        // Share of the remaining turn made this frame: a smoothing of 10.1 over 0.02 s gives about
        // 0.2. The cap at 1 keeps a long frame from turning past the goal.
        float t = std::clamp(m_TurnSmoothing * platform::DeltaTime(), 0.0f, 1.0f);
        if (pivot) pivot->SetLocalRotation(platform::Slerp(pivot->LocalRotation(), m_PivotTargetRot, t));
        rig.SetLocalRotation(platform::Slerp(rig.LocalRotation(), m_TransformTargetRot, t));
    } else {
        if (pivot) pivot->SetLocalRotation(m_PivotTargetRot);
        rig.SetLocalRotation(m_TransformTargetRot);
    }
}

void OrbitRigCam::FollowTarget(float dt) {
    auto* target = m_Target.Get();
    if (!target) return;
    platform::GameObject& rig = Object();
    // Rate 1 over a 0.02 s step closes 2 percent of the gap; the cap at 1 stops a long step at the
    // target.
    float t = std::clamp(dt * m_MoveSpeed, 0.0f, 1.0f);
    platform::Vec3 p = rig.Position();
    rig.SetPosition(p + (target->Position() - p) * t);
}

void OrbitRigCam::FindAndTargetPlayer() {
    // If no object has the tag, the previous target is kept.
    if (auto* player = platform::FindWithTag("Player")) m_Target = player->Ref();
}

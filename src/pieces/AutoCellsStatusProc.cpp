/*
 * Steps one piece through the animation that Status selects, one switch case a frame, and falls
 * back to -1 when it ends. The drop runs through 10 to 13 and the shake through 70 and 71, where
 * ShakeStep keeps its own inner step; 90 shrinks the piece until it is destroyed. OnFirstFrame has
 * to record the resting place first, because the drop and the shake both measure from OrgPos.
 */
#include "pieces/AutoCellsStatusProc.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"

using platform::Vec3;

GLEANER_REGISTER(AutoCellsStatusProc) {
    GLEANER_PUBLIC(Status, DelayTime, RunTime, RunSpeed, RemoveScaleTime);
    GLEANER_PRIVATE(OrgPos, NewPos, ShakeCubeShiftPos, ShakeCubePos, ShakeCubeStep, ShakeCubeOneTime, ShakeCubeCount);
    c.Check(&AutoCellsStatusProc::Problem);
}

std::string AutoCellsStatusProc::Problem() const {
    return pieces::FirstProblem(pieces::FiniteField("DelayTime", DelayTime), pieces::FiniteField("RunTime", RunTime),
                                pieces::FiniteField("RunSpeed", RunSpeed),
                                pieces::FiniteField("RemoveScaleTime", RemoveScaleTime));
}

void AutoCellsStatusProc::OnFirstFrame() {
    OrgPos = Object().Position();
    pieces::ShowRenderers(Object(), false);
}

void AutoCellsStatusProc::OnFrame() {
    float dt = platform::DeltaTime();
    // Counts in every state, so the drop's delay uses up part of its time limit.
    if (RunTime > 0) RunTime -= dt;
    switch (Status) {
        case 10: Status = 11; break;
        case 11:
            // A drop with no delay left starts at once rather than leaving the piece hidden for good.
            if (DelayTime > 0) DelayTime -= dt;
            if (DelayTime <= 0) Status = 12;
            break;
        case 12:
            NewPos = OrgPos;
            // The piece is raised before its renderers come on, so it is not seen resting in its
            // place first.
            Object().SetPosition({NewPos.x, NewPos.y + kDropHeight, NewPos.z});
            pieces::ShowRenderers(Object(), true);
            Status = 13;
            break;
        case 13:
            Object().SetPosition(platform::MoveTowards(Object().Position(), NewPos, RunSpeed * dt));
            // Time, not arrival, ends the drop. At RunSpeed 10 the 100 units take 10 s; a larger
            // RunTime leaves the piece waiting at NewPos in this state, while one that runs out
            // after 5 s of falling makes it jump the remaining 50 units.
            if (RunTime <= 0) {
                Object().SetPosition(NewPos);
                Status = -1;
            }
            break;
        case 70:
            pieces::ShowRenderers(Object(), true);
            ShakeCubeStep = 0;
            Status = 71;
            break;
        case 71:
            // Ten steps a frame, each with the full dt, run the shake at ten times real speed:
            // with a 0.03 s frame a 0.2 s swing is over after seven steps. If the shake ends
            // partway through the loop, the leftover steps still finish at OrgPos, since
            // ShakeCubeOneTime stays below 0.
            for (int i = 0; i < 10; ++i) ShakeStep(dt);
            break;
        case 90: ShrinkAndRemove(dt); break;
        default: break;
    }
}

void AutoCellsStatusProc::ShakeStep(float dt) {
    float step = dt * 100;
    switch (ShakeCubeStep) {
        case 0:
            ShakeCubePos = OrgPos + ShakeCubeShiftPos;
            ShakeCubeStep = 1;
            ShakeCubeOneTime = 0.2f;
            break;
        case 1:
            Object().SetPosition(platform::MoveTowards(Object().Position(), ShakeCubePos, step));
            ShakeCubeOneTime -= dt;
            if (ShakeCubeOneTime < 0) {
                // The return swing aims twice as far to the other side: a shift of (0.2, 0.1, 0.2)
                // gives OrgPos minus (0.4, 0.2, 0.4).
                ShakeCubePos = OrgPos - ShakeCubeShiftPos * 2;
                ShakeCubeStep = 2;
                ShakeCubeOneTime = 0.2f;
            }
            break;
        case 2:
            Object().SetPosition(platform::MoveTowards(Object().Position(), ShakeCubePos, step));
            ShakeCubeOneTime -= dt;
            if (ShakeCubeOneTime < 0) {
                ++ShakeCubeCount;
                if (ShakeCubeCount >= 4) {
                    Object().SetPosition(OrgPos);
                    Status = -1;
                } else {
                    ShakeCubeStep = 0;
                }
            }
            break;
        default: break;
    }
}

void AutoCellsStatusProc::ShrinkAndRemove(float dt) {
    // Without a positive RemoveScaleTime state 90 neither shrinks nor removes the piece.
    if (RemoveScaleTime <= 0) return;
    RemoveScaleTime -= dt;
    if (RemoveScaleTime <= 0) {
        platform::Destroy(&Object());
        Status = -1;
    }
    // Shrinking goes by frames (1, 0.9, 0.81 and so on), while the removal above goes by seconds.
    Vec3 s = Object().LocalScale() * 0.9f;
    Object().SetLocalScale(s.x < 0 ? Vec3{0, 0, 0} : s);
}

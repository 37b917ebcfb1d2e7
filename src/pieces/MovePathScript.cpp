/*
 * Adds a path follower to the piece on the first frame, lays a path for it and sets its options,
 * after which the follower does the travelling. Separately, OnFrame runs a scale animation that
 * Status starts and that clears Status when it ends.
 */
#include "pieces/MovePathScript.h"

#include "pieces/PieceLook.h"
#include "platform/app.h"
#include "platform/log.h"

GLEANER_REGISTER(MovePathScript) {
    GLEANER_PUBLIC(DelayTime, Status, NewScale, Speed);
    GLEANER_PRIVATE(PathScripts, ScaleTime);
    c.Check(&MovePathScript::Problem);
}

std::string MovePathScript::Problem() const {
    return pieces::FirstProblem(pieces::FiniteField("DelayTime", DelayTime), pieces::FiniteField("Speed", Speed),
                                pieces::FiniteField("NewScale", NewScale));
}

void MovePathScript::OnFirstFrame() {
    auto* follower = Object().AddComponent<FreePathFollower>();
    PathScripts = follower;
    if (!follower) return;
    platform::GameObject* path = platform::Instantiate(kPathTemplate, {0, 0, 0}, {});
    // Leaving here keeps the follower's StartFlag at 0, so it stays put.
    if (!path) return;
    int pathIndex = 0;  // one path per mover
    path->SetName("Path0" + std::to_string(pathIndex));
    follower->Path = path->GetComponent<platform::BezierPath>();
    if (!follower->Path) platform::LogError(std::string(kPathTemplate) + ": no BezierPath on the path template");
    path->SetPosition(Object().LocalPosition());
    follower->Speed = 1;
    follower->Reverse = true;
    follower->StartFlag = 1;
    follower->DelayTime = DelayTime;
    follower->HideFlag = false;
}

void MovePathScript::OnFrame() {
    if (Status == 0) return;
    if (Status == 1) {
        ScaleTime = 1;
        Status = 2;
    }
    // A finished run leaves ScaleTime at or below zero, so a new one has to start from Status 1,
    // which refills it.
    if (ScaleTime < 0) return;
    float dt = platform::DeltaTime();
    ScaleTime -= dt;
    if (ScaleTime > 0) {
        // Starts from the current scale, so each step takes a share of the remaining gap; the
        // branch below sets the exact value.
        Object().SetLocalScale(pieces::LerpClamped(Object().LocalScale(), NewScale, Speed * dt));
    } else {
        Object().SetLocalScale(NewScale);
        Status = 0;
    }
}

#pragma once
// One of three short animations of a piece, chosen by Status: a drop from 100 units above
// into its place (10), a shake around its place (70), or a shrink and removal (90). The piece
// is hidden from its first frame until a drop or a shake shows it.

#include "platform/scene.h"

class AutoCellsStatusProc : public platform::Behaviour {
    GLEANER_CLASS(AutoCellsStatusProc);

    /// Current step: 10 drop, 70 shake, 90 shrink and remove; -1 and other values rest.
    int Status = -1;
    /// Seconds before the drop.
    float DelayTime = 0.1f;
    /// Time limit of the drop, counted from the piece's first frame; the piece lands when it runs out.
    float RunTime = 20.5f;
    /// Units per second of the drop.
    float RunSpeed = 10;
    /// Seconds of shrinking before removal.
    float RemoveScaleTime = 0.5f;

    void OnFirstFrame() override;
    void OnFrame() override;

    std::string Problem() const;

    /// Height above its place from which a piece drops.
    static constexpr float kDropHeight = 100;

private:
    void ShakeStep(float dt);
    void ShrinkAndRemove(float dt);

    platform::Vec3 OrgPos;
    platform::Vec3 NewPos;
    platform::Vec3 ShakeCubeShiftPos{0.2f, 0.1f, 0.2f};
    platform::Vec3 ShakeCubePos;
    int ShakeCubeStep = 0;
    float ShakeCubeOneTime = 0;
    int ShakeCubeCount = 0;
};

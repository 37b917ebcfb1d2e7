// The status animation of a piece: the drop, a drop without delay, the shake, the shrink and
// removal, and the drop target taken on the first frame.

#include <gtest/gtest.h>

#include "pieces/AutoCellsStatusProc.h"
#include "pieces/PieceTestKit.h"
#include "platform/render.h"

namespace {

using namespace piecetest;
using platform::Vec3;

struct Piece {
    platform::GameObject* object;
    AutoCellsStatusProc* proc;
    platform::MeshRenderer* look;
};

Piece MakeAnimated(TestWorld& w, int status, float delay) {
    platform::GameObject* piece = MakePiece(w, {4, 0, 30});
    auto* look = w.Make("MjMastObj/B99/Body")->AddComponent<platform::MeshRenderer>();
    auto* proc = piece->AddComponent<AutoCellsStatusProc>();
    proc->Status = status;
    proc->DelayTime = delay;
    return {piece, proc, look};
}

TEST(AutoCellsStatusProc, DropsFromAHundredUnitsAboveItsPlace) {
    struct Case { int status; float delay; int framesToShow; };
    // 10 moves to 11 in a frame; 11 counts the delay down; 12 shows the piece high above.
    // Without a delay, 11 starts the drop at once instead of waiting for ever.
    for (Case c : {Case{10, 0.1f, 9}, Case{11, 0.1f, 8}, Case{11, 0, 2}, Case{11, -1, 2}}) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " delay " << c.delay);
        TestWorld w;
        Piece p = MakeAnimated(w, c.status, c.delay);
        w.Frames(c.framesToShow - 1);
        EXPECT_FALSE(p.look->Enabled()) << "hidden from the first frame";
        w.Frames(1);
        EXPECT_TRUE(p.look->Enabled());
        ExpectAt(p.object->Position(), {4, 100, 30});
        w.Frames(60);
        ExpectAt(p.object->Position(), {4, 90, 30}, 0.01f);
        EXPECT_EQ(p.proc->Status, 13);
    }
}

TEST(AutoCellsStatusProc, TheDropLandsByTenSecondsAndEndsWhenItsTimeRunsOut) {
    TestWorld w;
    Piece p = MakeAnimated(w, 10, 0.1f);
    w.Frames(60 * 11);
    ExpectAt(p.object->Position(), {4, 0, 30}, 1e-4f);
    EXPECT_EQ(p.proc->Status, 13) << "it rests on its place until RunTime runs out";
    w.Frames(60 * 10);
    EXPECT_EQ(p.proc->Status, -1);
}

TEST(AutoCellsStatusProc, ALateDropLandsAtOnceWhenItsTimeIsUp) {
    TestWorld w;
    Piece p = MakeAnimated(w, 10, 0.1f);
    p.proc->RunTime = 0.5f;
    w.Frames(40);
    ExpectAt(p.object->Position(), {4, 0, 30});
    EXPECT_EQ(p.proc->Status, -1);
}

TEST(AutoCellsStatusProc, TheDropTargetIsWhereThePieceStoodOnItsFirstFrame) {
    TestWorld w;
    Piece p = MakeAnimated(w, 10, 0.5f);
    w.Frames(2);
    p.object->SetPosition({9, 0, 9});
    w.Frames(60 * 12);
    ExpectAt(p.object->Position(), {4, 0, 30});
}

TEST(AutoCellsStatusProc, TheShakeShowsThePieceAndEndsOnItsPlace) {
    TestWorld w;
    Piece p = MakeAnimated(w, 70, 0);
    w.Frames(3);
    EXPECT_TRUE(p.look->Enabled());
    EXPECT_EQ(p.proc->Status, 71);
    EXPECT_GT(Distance(p.object->Position(), {4, 0, 30}), 0.05f) << "shaking";
    w.Frames(20);
    EXPECT_EQ(p.proc->Status, -1);
    // Passes after the end in the same frame count on; four cycles end it.
    EXPECT_GE(Field<int>(*p.proc, "ShakeCubeCount"), 4);
    ExpectAt(p.object->Position(), {4, 0, 30}, 0);
}

TEST(AutoCellsStatusProc, ShrinksForHalfASecondThenRemovesThePiece) {
    TestWorld w;
    Piece p = MakeAnimated(w, 90, 0);
    platform::ObjectRef ref = p.object->Ref();
    w.Frames(10);
    EXPECT_NEAR(p.object->LocalScale().x, std::pow(0.9f, 10.0f), 1e-4f);
    int frames = 10;
    while (ref && frames < 100) w.Frames(1), ++frames;
    EXPECT_NEAR(frames, 30, 1) << "removed after about 30 frames of shrinking";
}

}  // namespace

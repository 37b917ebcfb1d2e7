/*
 * Steps a test world in frames of fixed length and checks what contacts and screen position do to
 * pieces. A collector on the carried player object takes a piece, loses or wins by what touches
 * it; a gate changes the layer of a tagged object; an object under the screen is removed. The
 * behaviours report through the statics of MakeCube, so these are set before the frames whose
 * effect is checked. Removal comes later than the contact, which is why the tests keep an
 * ObjectRef and step on.
 */
#include <gtest/gtest.h>

#include "levels/MakeCube.h"
#include "pieces/ChangeBallLayer.h"
#include "pieces/MyChangeBallLayer.h"
#include "pieces/OutOfRange.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "play/TestWorld.h"

namespace {

// Seconds per frame: ten frames make the 0.2 s that a taken piece still exists.
constexpr float kStep = 0.02f;

// A box collider object; mass 0 makes it static, a kinematic one is moved by code only.
platform::GameObject* Box(TestWorld& w, const std::string& path, platform::Vec3 at, bool trigger, bool body,
                          bool kinematic = false) {
    platform::GameObject* o = w.Make(path);
    o->SetPosition(at);
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->size = {1, 1, 1};
    box->SetTrigger(trigger);
    if (body) {
        auto* rb = o->AddComponent<platform::RigidBody>();
        // Without this a piece that is not kinematic would fall out of the overlap during the
        // longer tests.
        rb->SetUseGravity(false);
        rb->SetKinematic(kinematic);
    }
    return o;
}

// The carrier with the controlled object and its collector, far from the pieces made later.
struct Collector {
    TestWorld w;
    platform::GameObject* player;

    Collector() {
        w.Make("MastForward")->SetPosition({17, 0, 0});
        player = Box(w, "MastForward/MastPlayerObj", {17, 0, 0}, true, true, true);
        player->AddComponent<MyChangeBallLayer>();
        // Statics outlive a test, so values left by an earlier one are overwritten here. With five
        // left of five, one take reads as 4.
        MakeCube::FinalFlag = 0;
        MakeCube::CardDefAmount = MakeCube::CardAmount = 5;
    }
    // Solid, with a free body, and by default at the player's own x, so the two unit boxes overlap
    // from the first frame.
    platform::GameObject* Piece(const std::string& name, float x = 17) { return Box(w, name, {x, 0, 0}, false, true); }
};

TEST(Collector, TakesACollectibleOnceAndRemovesItSoonAfter) {
    Collector c;
    auto* s = c.Piece("S01");
    // The reference is taken while the piece lives; after the removal only it may be asked, not
    // the pointer.
    platform::ObjectRef ref = s->Ref();
    c.w.Frames(1, kStep);
    EXPECT_EQ(MakeCube::CardAmount, 4);
    EXPECT_EQ(s->Name(), "Dead");
    // Pulled just under the player while it waits for removal.
    EXPECT_NEAR(s->Position().y, -1.5f, 1e-4);
    // The piece still exists in these frames, so an unchanged 4 shows that it is not counted
    // again.
    c.w.Frames(5, kStep);
    EXPECT_EQ(MakeCube::CardAmount, 4);
    EXPECT_EQ(MakeCube::FinalFlag, 0);
    c.w.Frames(10, kStep);
    EXPECT_FALSE(ref);
}

TEST(Collector, AHazardLosesTheLevelWithoutCounting) {
    Collector c;
    auto* b = c.Piece("B02");
    platform::ObjectRef ref = b->Ref();
    c.w.Frames(1, kStep);
    EXPECT_EQ(MakeCube::FinalFlag, 9);
    EXPECT_EQ(MakeCube::CardAmount, 5);
    EXPECT_EQ(b->Name(), "Dead");
    // Nine frames after the take are 0.18 s, just short of the removal.
    c.w.Frames(9, kStep);
    EXPECT_TRUE(ref);
    c.w.Frames(2, kStep);  // gone 0.2 s after it was taken
    EXPECT_FALSE(ref);
}

TEST(Collector, TheFinishWinsAndStaysAsItIs) {
    Collector c;
    auto* finish = Box(c.w, "Finish30/FinishTrigger", {17, 0, 0}, true, false);
    // 0.4 s is twice the removal delay, so a finish treated like a taken piece would be renamed,
    // moved or gone by now.
    c.w.Frames(20, kStep);
    EXPECT_EQ(MakeCube::FinalFlag, 8);
    EXPECT_EQ(finish->Name(), "FinishTrigger");
    EXPECT_EQ(finish->Position(), (platform::Vec3{17, 0, 0}));
}

TEST(Collector, OtherPiecesPassUnchanged) {
    Collector c;
    auto* other = c.Piece("X01");
    c.w.Frames(20, kStep);
    EXPECT_EQ(other->Name(), "X01");
    EXPECT_EQ(MakeCube::CardAmount, 5);
    EXPECT_EQ(MakeCube::FinalFlag, 0);
    EXPECT_FALSE(other->IsRemoved());
}

// At 0.2 to either side of the player both unit boxes overlap it in the same frame. Both contacts
// must be handled: the collectible lowers the count to 4 and the hazard still sets the loss.
TEST(Collector, ACollectibleAndAHazardInOneStepCountOnceAndLose) {
    Collector c;
    c.Piece("S01", 16.8f);
    c.Piece("B01", 17.2f);
    c.w.Frames(1, kStep);
    EXPECT_EQ(MakeCube::CardAmount, 4);
    EXPECT_EQ(MakeCube::FinalFlag, 9);
}

TEST(LayerSwitch, AHazardPassingThroughLosesOnEnterAndOnLeave) {
    TestWorld w;
    MakeCube::FinalFlag = 0;
    auto* gate = Box(w, "Gate", {0, 0, 0}, true, false);
    auto* sw = gate->AddComponent<ChangeBallLayer>();
    // This 9 is a layer and has no link with the 9 expected in FinalFlag.
    sw->LayerOnEnter = 9;
    sw->LayerOnExit = 3;
    auto* b = Box(w, "B03", {0, 0, 0}, false, true, true);
    b->SetTag("Player");
    platform::ObjectRef ref = b->Ref();
    w.Frames(1, kStep);
    EXPECT_EQ(MakeCube::FinalFlag, 9);
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(w.Engine().log().Lines().back().text, "OnTriggerEnter B03");
    // Cleared so that the 9 read below can come only from the leave.
    MakeCube::FinalFlag = 0;
    // Ten units are far more than the unit boxes span, so the next frame sees the contact end.
    b->SetPosition({0, 0, 10});
    w.Frames(1, kStep);
    EXPECT_EQ(MakeCube::FinalFlag, 9);
    EXPECT_EQ(b->Layer(), 3);
    w.Frames(80, kStep);
    EXPECT_FALSE(ref);
}

TEST(LayerSwitch, IgnoresObjectsNotTaggedPlayer) {
    TestWorld w;
    MakeCube::FinalFlag = 0;
    Box(w, "Gate", {0, 0, 0}, true, false)->AddComponent<ChangeBallLayer>()->LayerOnEnter = 9;
    auto* b = Box(w, "B03", {0, 0, 0}, false, true, true);
    // Longer than the 80 frames after which the tagged hazard is gone, so a delayed removal would
    // show here too.
    w.Frames(100, kStep);
    EXPECT_EQ(MakeCube::FinalFlag, 0);
    EXPECT_EQ(b->Layer(), 0);
    EXPECT_FALSE(b->IsRemoved());
}

TEST(OutOfRange, RemovesItsObjectJustBelowTheBottomOfTheScreen) {
    for (auto [y, stays] : {std::pair{-3.0f, true}, std::pair{-5.0f, false}}) {
        TestWorld w;
        auto* cam = w.Make("MainCamera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<platform::Camera>();
        auto* piece = w.Make("Piece");
        // The height is in screen pixels, negative below the bottom edge, and is turned into a
        // world point 20 along the camera's ray. The piece stays at 3 pixels below and goes at 5,
        // so the limit lies between.
        piece->SetPosition(camera->ScreenPointToRay({540, y, 0}).GetPoint(20));
        piece->AddComponent<OutOfRange>();
        platform::ObjectRef ref = piece->Ref();
        w.Frames(2);
        EXPECT_EQ(static_cast<bool>(ref), stays) << y;
    }
}

}  // namespace

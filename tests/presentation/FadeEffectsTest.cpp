#include <gtest/gtest.h>

#include "platform/ui.h"
#include "play/TestWorld.h"
#include "presentation/GuiMoveUpScript.h"
#include "presentation/MoveUpScript.h"
#include "presentation/ObjFadeoutScript.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(GuiMoveUpScript, RisesAndFadesOnceStartedThenIsGone) {
    TestWorld w;
    auto* o = w.Make("Canvas/Popup");
    o->SetPosition({500, 800, 0});
    o->AddComponent<platform::Image>();
    auto* up = o->AddComponent<GuiMoveUpScript>();
    up->MoveTime = 1;
    w.Frames(5);
    EXPECT_EQ(o->Position(), (platform::Vec3{500, 800, 0}));  // idle until started
    EXPECT_EQ(up->NewPosition, (platform::Vec3{500, 1150, 0}));
    up->StartFlag = 1;
    w.Frames(1);
    EXPECT_EQ(up->NewPosition, (platform::Vec3{500, 1100, 0}));
    w.Frames(29);  // the delay runs out
    EXPECT_EQ(o->Position().y, 800);
    w.Frames(10);
    auto* image = o->GetComponent<platform::Image>();
    EXPECT_GT(o->Position().y, 800);
    EXPECT_LT(image->GetColor().a, 1.0f);
    EXPECT_GT(image->GetColor().a, 0.7f);  // a factor per frame, not a step
    platform::ObjectRef ref = o->Ref();
    w.Frames(55);
    EXPECT_FALSE(ref);  // about 1.5 s after the start
}

TEST(ObjFadeoutScript, FadesByAStepPerFrameAfterItsDelayAndGoesAtItsTime) {
    TestWorld w;
    auto* o = w.Make("Spark");
    auto* sprite = o->AddComponent<platform::SpriteRenderer>();
    o->AddComponent<ObjFadeoutScript>();
    platform::ObjectRef ref = o->Ref();
    w.Frames(31);  // 0.5 s of delay, then the first fading frame
    EXPECT_NEAR(sprite->GetColor().a, 0.9f, 1e-4);
    w.Frames(9);
    EXPECT_EQ(sprite->GetColor().a, 0);  // ten frames from opaque to clear
    w.Frames(48);
    EXPECT_TRUE(ref);
    w.Frames(4);
    EXPECT_FALSE(ref);  // 1.5 s after it appeared
}

TEST(MoveUpScript, RisesOneUnitASecondWhileFadingPerSecond) {
    TestWorld w;
    auto* o = w.Make("Label");
    o->SetPosition({1, 2, 3});
    auto* sprite = o->AddComponent<platform::SpriteRenderer>();
    auto* up = o->AddComponent<MoveUpScript>();
    w.Frames(1);
    EXPECT_EQ(up->NewPosition, (platform::Vec3{1, 32, 3}));
    w.Frames(15);  // the 0.25 s wait
    EXPECT_NEAR(o->Position().y, 2, 1e-4);
    w.Frames(30);
    EXPECT_NEAR(o->Position().y, 2 + 30 * kFrame, 0.02f);
    EXPECT_NEAR(sprite->GetColor().a, 1 - 1.25f * 30 * kFrame, 0.03f);
    w.Frames(60);
    EXPECT_EQ(sprite->GetColor().a, 0);
    EXPECT_TRUE(o->Ref());  // it stays, invisible
}

}  // namespace

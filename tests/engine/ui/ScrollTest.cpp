// Scroll views: a drag moves the content along the allowed axes; at the content's ends an
// elastic view gives a little and springs back, a clamped one never lets go of them.

#include "engine/core/PlatformAccess.h"
#include "engine/ui/UiFixture.h"

namespace uitest {
namespace {
using platform::Vec3;

class ScrollTest : public UiFixture {
protected:
    // A 400 x 400 view at the screen's centre over a 400 x 1200 column whose top starts at the
    // view's top: (300, 800)-(700, 1200) and content from y = 0 to 1200 above the view's bottom.
    platform::ScrollView* MakeList(platform::MovementType movement) {
        auto* view = Box("View", canvas, {}, {400, 400, 0});
        view->Object().AddComponent<platform::Image>();
        auto* content = Rect("Content", &view->Object(), {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}, {}, {0, 1200, 0});
        auto* s = view->Object().AddComponent<platform::ScrollView>();
        s->SetContent(content);
        s->horizontal = false;
        s->SetMovement(movement);
        return s;
    }
    float ContentTop() { return engine::WorldRect(scroll->Content()->Object()).y1; }
    float ContentBottom() { return engine::WorldRect(scroll->Content()->Object()).y0; }
    // Presses at `from` and moves by `dy` over `frames` frames, without releasing.
    void DragBy(Vec3 from, float dy, int frames) {
        engine->input().PointerDown(0, from.x, from.y);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine->input().PointerMove(from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(frames));
            Frames(1);
        }
    }
    void Release() {
        auto p = engine->input().Pointer();
        engine->input().PointerUp(0, p.x, p.y);
        Frames(1);
    }
    platform::ScrollView* scroll = nullptr;
};

TEST_F(ScrollTest, ADragMovesTheContentAlongTheAllowedAxisOnly) {
    scroll = MakeList(platform::MovementType::Elastic);
    DragBy({500, 900, 0}, 300, 10);
    EXPECT_TRUE(scroll->Dragging());
    engine->input().PointerMove(650, 1200);  // sideways as well: the vertical list ignores x
    Frames(1);
    EXPECT_NEAR(ContentTop(), 1500, 1e-3f);
    EXPECT_NEAR(scroll->Content()->Object().Position().x, 500, 1e-3f);
    Release();
    EXPECT_FALSE(scroll->Dragging());
    EXPECT_NEAR(ContentTop(), 1500, 1e-3f);  // inside its ends: it stays where it was left
}

TEST_F(ScrollTest, ADragThatStartsOnAButtonScrollsAndDoesNotPressIt) {
    scroll = MakeList(platform::MovementType::Elastic);
    MakeButton("Item", &scroll->Content()->Object(), {0, 400, 0});  // at the view's centre
    DragBy({500, 1000, 0}, 200, 5);
    Release();
    EXPECT_TRUE(presses.empty());
    EXPECT_NEAR(ContentTop(), 1400, 1e-3f);
    Tap({500, 1190, 0});  // the item has moved up with its content
    EXPECT_EQ(presses, (std::vector<std::string>{"Item"}));
}

TEST_F(ScrollTest, ContentOutsideTheViewportCannotBePressed) {
    MakeButton("Behind", canvas, {0, -600, 0});  // drawn before the list, so under it
    scroll = MakeList(platform::MovementType::Clamped);
    MakeButton("Below", &scroll->Content()->Object(), {0, -200, 0});  // at y 400, under the view
    Tap({500, 400, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"Behind"}));
}

TEST_F(ScrollTest, AClampedViewNeverLeavesTheContentsEnds) {
    scroll = MakeList(platform::MovementType::Clamped);
    DragBy({500, 900, 0}, -300, 6);  // pulls the top edge down into the view
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(ContentTop(), 1200 - 1e-3f);
        Frames(1);
    }
    Release();
    EXPECT_NEAR(ContentTop(), 1200, 1e-3f);
    DragBy({500, 900, 0}, 2000, 10);  // far past the other end
    EXPECT_NEAR(ContentBottom(), 800, 1e-3f);
    Release();
    EXPECT_NEAR(ContentBottom(), 800, 1e-3f);
}

TEST_F(ScrollTest, AnElasticViewGivesWhileDraggedAndSpringsBackAfterTheRelease) {
    scroll = MakeList(platform::MovementType::Elastic);
    DragBy({500, 900, 0}, -300, 6);
    float pulled = ContentTop();
    EXPECT_LT(pulled, 1200);       // it gives...
    EXPECT_GT(pulled, 1200 - 300); // ...but less than the pointer moved
    Release();
    float last = ContentTop();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_GE(ContentTop(), last - 1e-3f);  // straight back, never overshooting down
        EXPECT_LE(ContentTop(), 1200 + 1e-3f);
        last = ContentTop();
    }
    EXPECT_NEAR(ContentTop(), 1200, 1e-3f);
    EXPECT_EQ(engine::PlatformAccess::OutOfBounds(*scroll), (Vec3{}));
}

TEST_F(ScrollTest, AnUnrestrictedViewGoesAsFarAsItIsDragged) {
    scroll = MakeList(platform::MovementType::Unrestricted);
    DragBy({500, 900, 0}, -300, 6);
    Release();
    Frames(30);
    EXPECT_NEAR(ContentTop(), 900, 1e-3f);
}

}  // namespace
}  // namespace uitest

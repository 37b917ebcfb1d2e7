// A canvas with a design size: laid out at that size, widened to the screen's shape and scaled
// to fit, so that presses and drawing meet the same scaled rectangles.

#include "engine/ui/UiFixture.h"

namespace uitest {
namespace {
using platform::Vec3;

class CanvasScaleTest : public UiFixture {};

TEST_F(CanvasScaleTest, WithoutADesignSizeOneCanvasPixelIsOneScreenPixel) {
    auto* b = MakeButton("B", canvas, {100, 0, 0});
    Frames(1);
    EXPECT_EQ(canvas->GetComponent<platform::Canvas>()->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(b->Object().Position(), (Vec3{600, 1000, 0}));
}

TEST_F(CanvasScaleTest, ADesignSizeTwiceTheScreenHalvesEveryRectangle) {
    canvas->GetComponent<platform::Canvas>()->referenceSize = {2000, 4000, 0};
    MakeButton("Centre", canvas, {200, 0, 0}, {400, 200, 0});
    Rect("Corner", canvas, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {-100, -100, 0}, {200, 200, 0});
    Frames(1);
    EXPECT_EQ(canvas->LocalScale(), (Vec3{0.5f, 0.5f, 1}));
    engine::ScreenRect centre = engine::WorldRect(*canvas->FindChild("Centre"));
    EXPECT_FLOAT_EQ(centre.x0, 500);
    EXPECT_FLOAT_EQ(centre.x1, 700);
    EXPECT_FLOAT_EQ(centre.y0, 950);
    EXPECT_FLOAT_EQ(centre.y1, 1050);
    engine::ScreenRect corner = engine::WorldRect(*canvas->FindChild("Corner"));
    EXPECT_FLOAT_EQ(corner.x1, 950);
    EXPECT_FLOAT_EQ(corner.y1, 1950);
    // A press lands where the rectangle is shown, not where its design pixels would be.
    Tap({690, 1000, 0});
    Tap({750, 1000, 0});
    EXPECT_EQ(presses, (std::vector<std::string>{"Centre"}));
}

TEST_F(CanvasScaleTest, AScreenWiderThanTheDesignWidensTheCanvasInsteadOfCroppingIt) {
    // 1000 x 2000 against a 1000 x 4000 design: scaled by 0.5 to fit the height, so the canvas
    // is 2000 design pixels wide and an object anchored to the right edge stays on screen.
    canvas->GetComponent<platform::Canvas>()->referenceSize = {1000, 4000, 0};
    Rect("Right", canvas, {1, 0.5f, 0}, {1, 0.5f, 0}, {1, 0.5f, 0}, {}, {100, 100, 0});
    Frames(1);
    engine::ScreenRect right = engine::WorldRect(*canvas->FindChild("Right"));
    EXPECT_FLOAT_EQ(right.x1, 1000);
    EXPECT_FLOAT_EQ(right.x0, 950);
}

}  // namespace
}  // namespace uitest

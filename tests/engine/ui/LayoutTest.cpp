// Rectangle layouts: where anchors, pivot, anchored position and size put an object, and how
// the transform and the layout stay one.

#include "engine/core/PlatformAccess.h"
#include "engine/ui/UiFixture.h"

namespace uitest {
namespace {
using platform::Vec3;

// One row holds the inputs of a Rect call and the values expected from them, in pixels with y
// growing upwards. In "offset from the centre" both anchors sit at the panel's centre (500, 1000),
// the position moves the pivot to (550, 980), and 200 x 100 around a middle pivot spans 450 to 650
// and 930 to 1030.
struct LayoutCase {
    const char* what;
    // Size is added to the span between the anchors, so a negative one insets: -200 on the panel's
    // 800 pixels leaves 600, from 200 to 800. Where the anchors coincide, size is the whole
    // extent.
    Vec3 anchorMin, anchorMax, pivot, position, size;
    Vec3 worldPivot;           // expected world position of the object
    float x0, y0, x1, y1;      // expected screen rectangle
};

// The parent is a panel stretched over the screen with a 100-pixel margin: (100, 100)-(900, 1900).
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0}, {500, 1000, 0},
     400, 950, 600, 1050},
    {"offset from the centre", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {50, -20, 0}, {200, 100, 0},
     {550, 980, 0}, 450, 930, 650, 1030},
    {"top-left corner, pivot top-left", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {10, -10, 0}, {80, 40, 0},
     {110, 1890, 0}, 110, 1850, 190, 1890},
    {"bottom-right, pivot bottom-right", {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {80, 40, 0}, {900, 100, 0},
     820, 100, 900, 140},
    {"stretched across, inset by size", {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {-200, -400, 0},
     {500, 1000, 0}, 200, 300, 800, 1700},
    {"stretched along the top edge", {0, 1, 0}, {1, 1, 0}, {0.5f, 1, 0}, {0, -5, 0}, {0, 60, 0}, {500, 1895, 0},
     100, 1835, 900, 1895},
};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    auto* panel = Rect("Panel", canvas, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {}, {-200, -200, 0});
    // An assertion, because the table's expected numbers start from this panel. No frame has run
    // yet, so the placement must be current as soon as it is read.
    ASSERT_EQ(panel->Object().Position(), (Vec3{500, 1000, 0}));
    for (auto& c : kCases) {
        SCOPED_TRACE(c.what);
        auto* l = Rect(c.what, &panel->Object(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        Vec3 p = l->Object().Position();
        EXPECT_NEAR(p.x, c.worldPivot.x, 1e-3f);
        EXPECT_NEAR(p.y, c.worldPivot.y, 1e-3f);
        engine::ScreenRect r = engine::WorldRect(l->Object());
        EXPECT_NEAR(r.x0, c.x0, 1e-3f);
        EXPECT_NEAR(r.y0, c.y0, 1e-3f);
        EXPECT_NEAR(r.x1, c.x1, 1e-3f);
        EXPECT_NEAR(r.y1, c.y1, 1e-3f);
        // Working out the world position must not alter the anchored position that was put in.
        EXPECT_EQ(l->AnchoredPosition(), c.position);
    }
}

TEST_F(LayoutTest, LoweringTheWorldPositionReadsBackAsTheAnchoredPosition) {
    auto* l = Box("Label", canvas, {0, 300, 0}, {200, 50, 0});
    auto* child = Box("Child", &l->Object(), {20, 0, 0}, {10, 10, 0});
    Vec3 p = l->Object().Position();
    // The label stands at y 1300, so lowering it to 1210 must take the same 90 off the anchored
    // 300, leaving 210.
    l->Object().SetPosition({p.x, p.y - 90, p.z});
    EXPECT_EQ(l->AnchoredPosition(), (Vec3{0, 210, 0}));
    // The child is carried along and keeps its own anchored position.
    EXPECT_EQ(child->AnchoredPosition(), (Vec3{20, 0, 0}));
    EXPECT_EQ(child->Object().Position(), (Vec3{520, 1210, 0}));
}

TEST_F(LayoutTest, ResizingAParentMovesAnchoredChildrenAndStretchesStretchedOnes) {
    auto* panel = Box("Panel", canvas, {}, {400, 400, 0});
    // Anchor and pivot are both the top-right corner, so the position is the panel's own corner:
    // (700, 1200) at 400 x 400, then (800, 1100) at 600 x 200. The panel grows around its middle
    // pivot and stays at (500, 1000).
    auto* corner = Rect("Corner", &panel->Object(), {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {}, {50, 50, 0});
    auto* fill = Rect("Fill", &panel->Object(), {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {}, {0, 0, 0});
    EXPECT_EQ(corner->Object().Position(), (Vec3{700, 1200, 0}));
    panel->SetSize({600, 200, 0});
    EXPECT_EQ(corner->Object().Position(), (Vec3{800, 1100, 0}));
    // RectSize gives the resolved extent; the size set on this object is still zero.
    EXPECT_EQ(fill->RectSize(), (Vec3{600, 200, 0}));
    EXPECT_EQ(panel->Object().Position(), (Vec3{500, 1000, 0}));
}

TEST_F(LayoutTest, ScaleOfTheObjectScalesItsRectangleAroundThePivot) {
    auto* l = Box("Title", canvas, {}, {200, 100, 0});
    l->Object().SetLocalScale({2, 0.5f, 1});
    engine::ScreenRect r = engine::WorldRect(l->Object());
    EXPECT_NEAR(r.Width(), 400, 1e-3f);
    EXPECT_NEAR(r.Height(), 50, 1e-3f);
    EXPECT_EQ(r.Center(), (Vec3{500, 1000, 0}));
}

TEST_F(LayoutTest, DataValuesArePlacedWhenTheSceneIsBuiltEvenUnderAnInactiveParent) {
    // The request is followed by a frame before anything is looked up in the new scene.
    engine->RequestScene("UiLayout");
    Frames(1);
    platform::GameObject* shown = engine->world().FindAny("Canvas/Dialog/Ok");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->ActiveInHierarchy());
    EXPECT_EQ(shown->Position(), (Vec3{500, 700, 0}));
    EXPECT_EQ(engine->world().FindAny("Canvas/Dialog")->Position(), (Vec3{500, 1000, 0}));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(LayoutTest, AResizedScreenRePlacesWhatIsAnchoredToIt) {
    auto* corner = Rect("Close", canvas, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {-10, -10, 0}, {50, 50, 0});
    auto* bar = Rect("Bar", canvas, {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {}, {0, 80, 0});
    Frames(1);
    EXPECT_EQ(corner->Object().Position(), (platform::Vec3{990, 1990, 0}));
    // The new screen size is picked up by the next frame. The corner keeps its 10-pixel inset, 600
    // - 10 = 590 and 1200 - 10 = 1190, while the bar takes its width from the screen.
    engine->screenWidth = 600;
    engine->screenHeight = 1200;
    Frames(1);
    EXPECT_EQ(corner->Object().Position(), (platform::Vec3{590, 1190, 0}));
    EXPECT_EQ(bar->RectSize(), (platform::Vec3{600, 80, 0}));
    EXPECT_EQ(bar->Object().Position(), (platform::Vec3{300, 0, 0}));
}

// An 8 x 4 picture in rectangles of other shapes: the picture stays 2:1 in the middle and the
// margins show its edge (u or v pinned at 0 or 1); without the setting it is stretched.
TEST_F(LayoutTest, APictureThatKeepsItsShapeIsFittedAndItsEdgeFillsTheRest) {
    auto* image = Box("Card", canvas, {0, 0, 0}, {400, 400, 0})->Object().AddComponent<platform::Image>();
    image->SetPicture("EngineTest/wide");
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    // Reads the mesh afresh on each call and keeps two opposite corners of every four vertices,
    // enough to describe an upright quad. Positions are relative to the pivot, so a centred
    // 400-pixel box runs from -200 to 200.
    auto quads = [&] {
        std::vector<Quad> out;
        const auto& q = engine::PlatformAccess::Mesh(*image).quads;
        // Adding 3 to the index, not subtracting it from the unsigned size, keeps an empty mesh
        // from wrapping round.
        for (std::size_t i = 0; i + 3 < q.size(); i += 4)
            out.push_back({q[i].position.x, q[i].position.y, q[i + 2].position.x, q[i + 2].position.y, q[i].u, q[i].v,
                           q[i + 2].u, q[i + 2].v});
        return out;
    };
    // The size assertion leaves only this lambda, before a missing quad is indexed; the test
    // itself goes on to its next expectation.
    auto expect = [&](const std::vector<Quad>& want) {
        auto got = quads();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            const float* g = &got[i].x0;
            const float* w = &want[i].x0;
            for (int k = 0; k < 8; ++k) EXPECT_NEAR(g[k], w[k], 1e-3) << k;
        }
    };
    expect({{-200, -200, 200, 200, 0, 0, 1, 1}});  // stretched, as before
    image->preserveAspect = true;
    image->SetPicture("EngineTest/wide");  // rebuilt with the setting
    // At 2:1 a width of 400 allows a height of 200, so the picture fills -100 to 100. The quads
    // come in the order lower margin, picture, upper margin.
    expect({{-200, -200, 200, -100, 0, 0, 1, 0}, {-200, -100, 200, 100, 0, 0, 1, 1}, {-200, 100, 200, 200, 0, 1, 1, 1}});
    image->Object().GetComponent<platform::RectLayout>()->SetSize({1000, 100, 0});
    // Now the height limits: 100 high means 200 wide, with margins left and right.
    expect({{-500, -50, -100, 50, 0, 0, 0, 1}, {-100, -50, 100, 50, 0, 0, 1, 1}, {100, -50, 500, 50, 1, 0, 1, 1}});
    image->SetPicture("EngineTest/pic1");  // square: the aspect is read again
    expect({{-500, -50, -50, 50, 0, 0, 0, 1}, {-50, -50, 50, 50, 0, 0, 1, 1}, {50, -50, 500, 50, 1, 0, 1, 1}});
    image->SetPicture("");  // nothing to keep the shape of: one quad over the rectangle
    expect({{-500, -50, 500, 50, 0, 0, 1, 1}});
}

}  // namespace
}  // namespace uitest

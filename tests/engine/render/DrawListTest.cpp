// What the draw list leaves out and how finely it draws what it keeps: the camera's view, the
// fog's end, and the size on screen.

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/EngineFixture.h"
#include "engine/render/RenderService.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

using platform::Vec3;

class DrawListTest : public ScratchEngine {};

// The default view (no camera in the scene) looks from (17, 12, -14) along +z, 35 degrees down;
// the scene's fog ends 90 units away.
Vec3 AlongView(float distance) { return Vec3{17, 12, -14} + Vec3{0, -0.5736f, 0.8192f} * distance; }

struct Case {
    const char* what;
    const char* mesh;
    Vec3 position;
    float scale;
    int detail;  // -1: left out
};

TEST_F(DrawListTest, LeavesOutWhatCannotShowAndDrawsSmallRoundMeshesCoarser) {
    const Case cases[] = {
        {"near, in view", "sphere", AlongView(20), 1, 0},
        {"behind the camera", "sphere", {17, 12, -30}, 1, -1},
        {"far off to the side", "sphere", {-100, 0, 20}, 1, -1},
        {"beyond the fog's end", "sphere", AlongView(100), 1, -1},
        {"a large one reaching into view from behind", "box", {17, 0, -40}, 80, 0},
        {"far, small on screen", "sphere", AlongView(80), 1.5f, 1},
        {"far and smaller", "sphere", AlongView(80), 0.5f, 2},
        {"far and a speck", "sphere", AlongView(80), 0.2f, 3},
        {"far, but a box has one level", "box", AlongView(80), 0.5f, 0},
    };
    Write("scenes/Fog.json", R"({"objects": [], "settings": {"fog": {"color": [1, 1, 1, 1], "start": 20, "end": 90}}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& e = Boot("Fog");
        auto* o = platform::CreateObject("piece");
        o->SetPosition(c.position);
        o->SetLocalScale({c.scale, c.scale, c.scale});
        o->AddComponent<platform::MeshRenderer>()->mesh = c.mesh;
        auto list = engine::CollectDrawList(e.world(), *e.GetService<engine::RenderService>(),
                                            engine::MainCameraView(540, 960));
        if (c.detail < 0) {
            EXPECT_EQ(list.Instances(), 0);
            continue;
        }
        ASSERT_EQ(list.opaque.size(), 1u);
        EXPECT_EQ(list.opaque[0].detail, c.detail);
    }
}

}  // namespace

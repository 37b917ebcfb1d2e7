// What the draw list leaves out and how finely it draws what it keeps: the camera's view, the
// fog's end, the size on screen, and renderers as their objects come and go.

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/EngineFixture.h"
#include "engine/render/RenderService.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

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
    int detail;        // -1: left out
    float length = 0;  // the scale along y when not 0
};

TEST_F(DrawListTest, LeavesOutWhatCannotShowAndDrawsSmallRoundMeshesCoarser) {
    const Case cases[] = {
        {"near, in view", "sphere", AlongView(20), 1, 0},
        {"behind the camera", "sphere", {17, 12, -30}, 1, -1},
        {"far off to the side", "sphere", {-100, 0, 20}, 1, -1},
        {"beyond the fog's end", "sphere", AlongView(100), 1, -1},
        {"a large one reaching into view from behind", "box", {17, 0, -40}, 80, 0},
        {"far, small on screen", "sphere", AlongView(80), 2, 1},
        {"far and smaller", "sphere", AlongView(80), 1.1f, 2},
        {"far and a speck", "sphere", AlongView(80), 0.55f, 3},
        {"far and a dot", "sphere", AlongView(80), 0.2f, 4},
        {"far, long and thin: as fine as its width asks", "cone", AlongView(80), 0.55f, 3, 6},
        {"far, but a box has one level", "box", AlongView(80), 0.5f, 0},
    };
    Write("scenes/Fog.json", R"({"objects": [], "settings": {"fog": {"color": [1, 1, 1, 1], "start": 20, "end": 90}}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& e = Boot("Fog");
        auto* o = platform::CreateObject("piece");
        o->SetPosition(c.position);
        o->SetLocalScale({c.scale, c.length > 0 ? c.length : c.scale, c.scale});
        o->AddComponent<platform::MeshRenderer>()->mesh = c.mesh;
        auto list = engine::CollectDrawList(*e.GetService<engine::RenderService>(),
                                            engine::MainCameraView(540, 960));
        if (c.detail < 0) {
            EXPECT_EQ(list.Instances(), 0);
            continue;
        }
        ASSERT_EQ(list.opaque.size(), 1u);
        EXPECT_EQ(list.opaque[0].detail, c.detail);
    }
}

// The list follows the renderers it draws: only those on active objects and enabled, none of a
// removed object, whatever order things were switched in.
struct Change {
    const char* what;
    std::function<void(platform::GameObject& piece, testkit::TestEngine& test)> change;
    int meshes, sprites, texts;
};

TEST_F(DrawListTest, DrawsTheRenderersOfActiveObjectsAsTheyComeAndGo) {
    const Change cases[] = {
        {"as built", [](auto&, auto&) {}, 2, 1, 1},
        {"the object switched off", [](auto& o, auto&) { o.SetActive(false); }, 1, 0, 0},
        {"switched off and on again", [](auto& o, auto&) { o.SetActive(false), o.SetActive(true); }, 2, 1, 1},
        {"its parent switched off", [](auto& o, auto&) { o.Parent()->SetActive(false); }, 0, 0, 0},
        {"a mesh renderer disabled",
         [](auto& o, auto&) { o.template GetComponent<platform::MeshRenderer>()->SetEnabled(false); }, 1, 1, 1},
        {"a renderer added to the active object",
         [](auto& o, auto&) { o.template AddComponent<platform::SpriteRenderer>(); }, 2, 2, 1},
        {"removed, before the frame ends", [](auto& o, auto&) { platform::Destroy(&o); }, 2, 1, 1},
        {"removed, after the frame", [](auto& o, auto& t) { platform::Destroy(&o), t.Frames(1); }, 1, 0, 0},
        {"its parent removed", [](auto& o, auto& t) { platform::Destroy(o.Parent()), t.Frames(1); }, 0, 0, 0},
        {"removed while switched off",
         [](auto& o, auto& t) { o.SetActive(false), platform::Destroy(&o), t.Frames(1); }, 1, 0, 0},
        {"an empty text", [](auto& o, auto&) { o.template GetComponent<platform::Text3D>()->SetText(""); }, 2, 1, 0},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        auto& e = Boot();
        auto* holder = platform::CreateObject("holder");
        auto* piece = platform::CreateObject("piece", holder);
        piece->SetPosition(AlongView(10));
        piece->AddComponent<platform::MeshRenderer>()->mesh = "sphere";
        piece->AddComponent<platform::SpriteRenderer>();
        piece->AddComponent<platform::Text3D>()->SetText("7");
        auto* second = platform::CreateObject("second", holder);  // left alone by every change
        second->SetPosition(AlongView(12));
        second->AddComponent<platform::MeshRenderer>()->mesh = "box";
        second->SetActive(false);
        platform::ObjectRef secondRef = second->Ref();
        c.change(*piece, test_);
        if (auto* s = secondRef.Get()) s->SetActive(true);
        auto list = engine::CollectDrawList(*e.GetService<engine::RenderService>(), engine::MainCameraView(540, 960));
        EXPECT_EQ(list.Instances(), c.meshes);
        EXPECT_EQ(static_cast<int>(list.quads.size()), c.sprites);
        EXPECT_EQ(static_cast<int>(list.texts.size()), c.texts);
    }
}

}  // namespace

namespace {

// A camera at the origin looking along +z with a 60-degree view: a 2-unit cube 10 units ahead
// shows its near face (9 units off) as a square H / (9 tan 30) pixels across, H the screen's height.
struct BoundsCase {
    const char* what;
    Vec3 parent, child;  // the child sits under the parent, at its local position
    bool parentMesh, childMesh, childActive;
    bool found;
    float x0, y0, x1, y1;  // in units of that square's side, from the screen's centre
};

TEST_F(DrawListTest, MeshScreenBoundsProjectEveryMeshUnderAnObject) {
    const BoundsCase cases[] = {
        {"one cube ahead", {0, 0, 10}, {}, true, false, false, true, -0.5f, -0.5f, 0.5f, 0.5f},
        {"a mesh on a child only", {0, 0, 10}, {0, 0, 0}, false, true, true, true, -0.5f, -0.5f, 0.5f, 0.5f},
        {"two cubes side by side", {0, 0, 10}, {2, 0, 0}, true, true, true, true, -0.5f, -0.5f, 1.5f, 0.5f},
        {"an inactive child is left out", {0, 0, 10}, {2, 0, 0}, true, true, false, true, -0.5f, -0.5f, 0.5f, 0.5f},
        {"behind the camera", {0, 0, -10}, {}, true, false, false, false, 0, 0, 0, 0},
        {"across the camera's plane", {0, 0, 0.5f}, {}, true, false, false, false, 0, 0, 0, 0},
        {"no mesh at all", {0, 0, 10}, {}, false, false, false, false, 0, 0, 0, 0},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        auto* cameraObject = platform::CreateObject("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<platform::Camera>()->SetFieldOfView(60);
        auto* piece = platform::CreateObject("piece");
        piece->SetPosition(c.parent);
        piece->SetLocalScale({2, 2, 2});
        if (c.parentMesh) piece->AddComponent<platform::MeshRenderer>();
        if (c.childMesh) {
            auto* child = platform::CreateObject("part", piece);
            child->SetLocalPosition(c.child * 0.5f);  // in the parent's scaled space
            child->AddComponent<platform::MeshRenderer>();
            child->SetActive(c.childActive);
        }
        auto rect = engine::MeshScreenBounds(*piece);
        ASSERT_EQ(rect.has_value(), c.found);
        if (!c.found) continue;
        const float w = static_cast<float>(platform::ScreenWidth()), h = static_cast<float>(platform::ScreenHeight());
        const float side = h / (9 * std::tan(30 * 3.14159265f / 180));
        EXPECT_NEAR(rect->x0, w / 2 + c.x0 * side, 0.05f);
        EXPECT_NEAR(rect->x1, w / 2 + c.x1 * side, 0.05f);
        EXPECT_NEAR(rect->y0, h / 2 + c.y0 * side, 0.05f);
        EXPECT_NEAR(rect->y1, h / 2 + c.y1 * side, 0.05f);
    }
}

TEST_F(DrawListTest, ParticlesAreCountedOnTheEffectsOfTheNamedObjectsOnly) {
    auto& e = Boot();
    auto effect = [](platform::GameObject* o, int burst, bool enabled) {
        auto* fx = o->AddComponent<platform::ParticleEffect>();
        fx->burst = burst;
        fx->SetEnabled(enabled);
    };
    effect(platform::CreateObject("TakeBurst(Clone)"), 12, true);
    // An effect template's parts sit under its root: they count under the root's name.
    effect(platform::CreateObject("Sparks", platform::CreateObject("TakeBurst(Clone)")), 8, true);
    effect(platform::CreateObject("TakeBurstOff"), 5, false);
    auto* confetti = platform::CreateObject("Confetti");
    effect(confetti, 30, true);
    effect(platform::CreateObject("Streamer", confetti), 3, true);
    e.RunFrame(0.0f);
    auto taken = engine::CountParticles(e.world(), "TakeBurst");
    EXPECT_EQ(taken.effects, 2);
    EXPECT_EQ(taken.alive, 20);
    EXPECT_EQ(engine::CountParticles(e.world(), "Confetti").alive, 33);
    EXPECT_EQ(engine::CountParticles(e.world(), "").alive, 53);
    EXPECT_EQ(engine::CountParticles(e.world(), "Streamer").alive, 3);
    EXPECT_EQ(engine::CountParticles(e.world(), "Smoke").effects, 0);
}

}  // namespace

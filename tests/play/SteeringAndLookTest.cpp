/*
 * Checks the play controller in two ways: how a held pointer moves the controlled object, and how
 * the selected level sets the scene's look. The drag tests share a fixture that builds the scene,
 * starts the run and then feeds pointer movement one frame at a time. The look test builds a new
 * world per case, because the level has to be chosen before the controller is added.
 */
#include <gtest/gtest.h>

#include "menus/MenuScript.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "play/PlayScript.h"
#include "play/TestWorld.h"

namespace {

// A running play controller with its carrier and controlled object, steered by pointer input.
struct Steering {
    TestWorld w;
    platform::GameObject* carrier;
    platform::GameObject* player;
    PlayScript* play;

    // The named objects exist before the controller is added, and one frame passes before the run
    // flag is set through the class's field table.
    Steering() {
        carrier = w.Make("MastForward");
        carrier->SetPosition({17, 0, 0});
        player = w.Make("MastForward/MastPlayerObj");
        play = w.Make("Scripts")->AddComponent<PlayScript>();
        w.Frames(1);
        platform::FindClass("PlayScript")->Field("StartRunFlag")->set(*play, true);
    }
    /// Holds the pointer and moves it by (dx, dy) pixels on each of `frames` frames.
    void Drag(float dx, float dy, int frames) {
        auto& input = w.Engine().input();
        // The press gets a frame of its own, so the first move is measured from a pointer already
        // held; a drag therefore runs `frames` + 2 frames.
        input.PointerDown(0, x_, y_);
        w.Frames(1);
        for (int i = 0; i < frames; ++i) {
            x_ += dx;
            y_ += dy;
            input.PointerMove(x_, y_);
            w.Frames(1);
        }
        input.PointerUp(0, x_, y_);
        w.Frames(1);
    }

private:
    // Starts at the centre of the default 1080 x 1920 screen and persists, so a second drag would
    // continue where the first ended.
    float x_ = 540, y_ = 960;
};

TEST(Drag, KeepsTheControlledObjectWithinItsRectangle) {
    struct Case {
        float dx, dy;
        platform::Vec3 local;
    };
    // 200 pixels a frame for 40 frames is far beyond every limit.
    const Case cases[] = {{200, 0, {17, 0, 0}},  {-200, 0, {-17, 0, 0}}, {0, 200, {0, 0, 62}},
                          {0, -200, {0, 0, -19}}, {200, 200, {17, 0, 62}}};
    // A new fixture per case starts the object at local zero again, so no case inherits the
    // previous one's offset.
    for (const Case& c : cases) {
        Steering s;
        s.Drag(c.dx, c.dy, 40);
        EXPECT_EQ(s.player->LocalPosition(), c.local) << c.dx << "," << c.dy;
    }
}

TEST(Drag, ForwardFollowsThePointerInTheSameFrameAtOnePointTwoTimesTheStep) {
    Steering s;
    s.Drag(0, 100, 1);  // 100 px up: 10 x 0.28 x 1.2
    EXPECT_NEAR(s.player->LocalPosition().z, 3.36f, 1e-4);
    EXPECT_EQ(s.player->LocalPosition().x, 0);  // the sideways step waits for the next drag frame
}

TEST(Drag, StopsOnceTheLevelHasEnded) {
    Steering s;
    // Set after the fixture has started the run, so the end of the level alone must block a drag
    // on both axes.
    PlayScript::GameOverType = 1;
    s.Drag(100, 100, 10);
    EXPECT_EQ(s.player->LocalPosition(), (platform::Vec3{}));
    EXPECT_EQ(s.carrier->Position(), (platform::Vec3{17, 0, 0}));
}

TEST(Look, TheLevelIndexPicksTheLookOfBackgroundTablesAndFog) {
    struct Case {
        int level, look;
        platform::Color fog;
    };
    const Case cases[] = {{0, 1, {0.69f, 0.73f, 0.89f, 0.1f}},
                          {5, 2, {0.51f, 0.84f, 0.78f, 0.1f}},
                          {6, 3, {0.58f, 0.80f, 0.91f, 0.1f}},
                          {119, 4, {0.98f, 0.78f, 0.77f, 0.1f}}};
    for (const Case& c : cases) {
        TestWorld w;
        MenuScript::SelLevel = c.level;
        w.Make("Background/play_back")->AddComponent<platform::SpriteRenderer>();
        for (int j = 0; j < 5; ++j) {
            auto* table = w.Make("MainGroup/Tables/HoleTable" + std::to_string(j))->AddComponent<platform::MeshRenderer>();
            // Only the first two slots are expected to change; the third shows that further
            // materials survive the swap.
            table->SetMaterials({"Old/Edge", "Old/Top", "Old/Third"});
        }
        w.Make("Scripts")->AddComponent<PlayScript>();
        w.Frames(1);
        // Level 5, for example, has look 2, so the picture expected is "Main/p2/play_back".
        std::string k = std::to_string(c.look);
        EXPECT_EQ(w.At("Background/play_back")->GetComponent<platform::SpriteRenderer>()->Picture(),
                  "Main/p" + k + "/play_back");
        for (int j = 0; j < 5; ++j) {
            auto* table = w.At("MainGroup/Tables/HoleTable" + std::to_string(j))->GetComponent<platform::MeshRenderer>();
            EXPECT_EQ(table->Materials(), (std::vector<std::string>{"Main/p" + k + "/MyMat_TableEdge",
                                                                    "Main/p" + k + "/MyMat_Table", "Old/Third"}))
                << c.level;
        }
        EXPECT_EQ(platform::FogColor(), c.fog) << c.level;
    }
}

}  // namespace

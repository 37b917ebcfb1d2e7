#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Engine.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace {

// The first press and the drags can be made anywhere in the middle third of the screen's
// height: no button or switch of the play scene, shown or hidden, reaches into it.
TEST(PlayScene, NoControlReachesIntoTheMiddleThirdOfTheScreen) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1125, 2436}, std::pair{1440, 2560}}) {
        testkit::TestEngine test("gleaner-layout");
        testkit::TestEngine::Setup setup;
        setup.assetsDir.clear();
        setup.width = w;
        setup.height = h;
        {
            ASSERT_TRUE(test.Boot("MainGameD", setup));
            engine::Engine& game = *test.engine;
            test.Frames(1);
            int controls = 0;
            std::function<void(platform::GameObject*)> visit = [&](platform::GameObject* o) {
                if (o->GetComponent<platform::Button>() || o->GetComponent<platform::Toggle>()) {
                    ++controls;
                    engine::ScreenRect r = engine::WorldRect(*o);
                    float low = h / 3.0f, high = 2.0f * h / 3.0f;
                    EXPECT_TRUE(r.y1 <= low || r.y0 >= high)
                        << o->Path() << " spans y " << r.y0 << ".." << r.y1 << " on " << w << "x" << h;
                }
                for (auto* child : o->Children()) visit(child);
            };
            for (auto* root : game.world().Roots()) visit(root);
            EXPECT_GE(controls, 13);  // three dialogs' buttons, the editor's, the sound switch
        }
    }
}

// A round button is a disc with its glyph over it, as its first child or as the next object: on
// every screen shape, tall ones lowered by the play scripts included, the two cover one place.
TEST(PlayScene, RoundButtonGlyphsLieOnTheirDiscs) {
    for (const char* scene : {"MainGameD", "MainGame"}) {
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1170, 2532}, std::pair{1536, 2048}}) {
            testkit::TestEngine test("gleaner-layout");
            testkit::TestEngine::Setup setup;
            setup.assetsDir.clear();
            setup.width = w;
            setup.height = h;
            ASSERT_TRUE(test.Boot(scene, setup));
            test.Frames(1);
            auto picture = [](const platform::GameObject* o) {
                auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
                return image ? image->Picture() : std::string();
            };
            int discs = 0;
            std::function<void(platform::GameObject*)> visit = [&](platform::GameObject* o) {
                if (picture(o).rfind("Ui/Common/round_", 0) == 0) {
                    ++discs;
                    platform::GameObject* glyph = o->Children().empty() ? nullptr : o->Children().front();
                    if (!glyph || picture(glyph).empty()) {
                        const auto& row = o->Parent()->Children();
                        auto at = std::find(row.begin(), row.end(), o);
                        glyph = at + 1 == row.end() ? nullptr : *(at + 1);
                    }
                    ASSERT_TRUE(glyph && !picture(glyph).empty()) << o->Path() << " has no glyph";
                    engine::ScreenRect d = engine::WorldRect(*o), g = engine::WorldRect(*glyph);
                    EXPECT_TRUE(std::abs(d.x0 - g.x0) < 0.5f && std::abs(d.y0 - g.y0) < 0.5f &&
                                std::abs(d.x1 - g.x1) < 0.5f && std::abs(d.y1 - g.y1) < 0.5f)
                        << glyph->Path() << " at " << g.x0 << ", " << g.y0 << " off its disc at " << d.x0 << ", " << d.y0
                        << " on " << w << "x" << h << " in " << scene;
                }
                for (auto* child : o->Children()) visit(child);
            };
            for (auto* root : test.engine->world().Roots()) visit(root);
            EXPECT_GE(discs, 3) << scene;
        }
    }
}

// Every button of the end cards and the pause card lies inside its card's button well (the
// lower band of the card picture: 70 in from the sides, 90 to 420 up from the bottom, of 920 x
// 1160), whatever the screen's shape: phone 9:16 and 9:19.5, tablet 3:4.
TEST(PlayScene, DialogButtonsStayInTheirCardsButtonWell) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1170, 2532}, std::pair{1536, 2048}}) {
        engine::ScratchFolder dir("gleaner-layout");
        engine::EngineConfig config;
        config.dataDir = dir.Path();
        config.screenWidth = w;
        config.screenHeight = h;
        engine::Engine game(config);
        ASSERT_TRUE(game.Boot("MainGameD"));
        game.RunFrame(1.0f / 60.0f);
        for (const char* panel : {"UiPanel/FinalPanel", "UiPanel/FinalPanel9", "UiPanel/OverPanel", "UiPanel/PausePanel"}) {
            platform::GameObject* canvas = game.world().FindAny(std::string(panel) + "/Canvas");
            platform::GameObject* card = game.world().FindAny(std::string(panel) + "/Canvas/Card");
            ASSERT_TRUE(canvas && card) << panel;
            engine::ScreenRect c = engine::WorldRect(*card);
            float sx = c.Width() / 920.0f, sy = c.Height() / 1160.0f;
            engine::ScreenRect well{c.x0 + 70 * sx, c.y0 + 90 * sy, c.x1 - 70 * sx, c.y0 + 420 * sy};
            int buttons = 0;
            for (auto* o : canvas->Children()) {
                if (!o->GetComponent<platform::Button>()) continue;
                ++buttons;
                engine::ScreenRect b = engine::WorldRect(*o);
                EXPECT_TRUE(b.x0 >= well.x0 && b.x1 <= well.x1 && b.y0 >= well.y0 && b.y1 <= well.y1)
                    << o->Path() << " at " << b.x0 << ".." << b.x1 << ", " << b.y0 << ".." << b.y1 << " leaves the well "
                    << well.x0 << ".." << well.x1 << ", " << well.y0 << ".." << well.y1 << " on " << w << "x" << h;
            }
            EXPECT_GE(buttons, 2) << panel;
        }
    }
}

}  // namespace

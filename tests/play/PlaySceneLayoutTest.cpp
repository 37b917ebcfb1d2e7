#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

}  // namespace

#pragma once
// The shipped start-up scene over a fresh store with the advertising controller running, and
// what the ads tests read back: the log since a mark, the ad on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "menus/StartScript.h"
#include "support/TestEngine.h"

namespace adstest {

constexpr float kFrame = 1.0f / 60.0f;

struct AdsGame {
    testkit::TestEngine test{"gleaner-ads"};
    engine::Engine* game = nullptr;
    std::size_t mark = 0;

    explicit AdsGame(const std::string& scene = "Start") {
        testkit::TestEngine::Setup setup;
        setup.assetsDir.clear();  // the game's own scenes
        setup.quiet = true;
        EXPECT_TRUE(test.Boot(scene, setup));
        game = test.engine.get();
    }
    engine::AdNetwork& Ads() { return *game->GetService<engine::AdNetwork>(); }
    StartScript* Controller() {
        return static_cast<StartScript*>(platform::FindComponentOfType("StartScript"));
    }
    void Frames(int n) { test.Frames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    /// The game's own lines since the last call (the network's lines left out), and a new mark.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        auto& lines = game->log().Lines();
        for (std::size_t i = mark; i < lines.size(); ++i)
            if (lines[i].text.rfind("ad network: ", 0) != 0) out.push_back(lines[i].text);
        mark = lines.size();
        return out;
    }
    static bool Has(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::string Shown() {
        auto f = Ads().FullScreenShown();
        return f ? engine::AdFormatName(*f) : "off";
    }
};

}  // namespace adstest

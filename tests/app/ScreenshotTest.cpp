// The offscreen screenshot, run as a player's tool would run it: the real binary drawing the
// engine's test scene with Mesa's software GL, no display needed.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/files/DataFolder.h"

namespace {

struct Shot {
    int status = -1;
    std::string output;
};

Shot RunGleaner(const std::string& args, const std::string& env = "") {
    // Mesa's drivers keep some allocations to the end of the process; they are not ours.
    std::string command = env + " ASAN_OPTIONS=detect_leaks=0 " GLEANER_BINARY " " + args + " 2>&1";
    Shot shot;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return shot;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) shot.output += buf;
    int raw = ::pclose(pipe);
    shot.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return shot;
}

class Screenshot : public testing::Test {
protected:
    engine::ScratchFolder scratch_{"gleaner-shot-test"};
    const std::filesystem::path& dir_ = scratch_.Path();
};

TEST_F(Screenshot, OffscreenShotOfTheTestSceneHasTheSizeAskedAndShowsTheScene) {
    const std::string file = (dir_ / "shot.png").string();
    Shot s = RunGleaner("--headless --screenshot " + file + " --at 0.5 --scene EngineTestDraw --screen 180 320");
    ASSERT_EQ(s.status, 0) << s.output;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "not a PNG";
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    auto at = [&](int x, int y) {
        const stbi_uc* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The top-left corner is sky in the fog colour; the centre is a piece on the table.
    const int sky = at(0, 0);
    EXPECT_NEAR(sky >> 16, 176, 2);
    EXPECT_NE(at(w / 2, h / 2), sky);
    std::set<int> colours;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) colours.insert(at(x, y));
    EXPECT_GT(colours.size(), 20u) << "the picture is nearly one flat colour";
    stbi_image_free(px);
}

TEST_F(Screenshot, ASceneThatCannotLoadOrASizeThatCannotBeDrawnIsRefused) {
    const std::string file = (dir_ / "none.png").string();
    Shot missing = RunGleaner("--headless --screenshot " + file + " --at 0 --scene NoSuchScene --screen 64 64");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
    Shot noTime = RunGleaner("--headless --screenshot " + file + " --scene EngineTestDraw");
    EXPECT_EQ(noTime.status, 2) << noTime.output;
    Shot tiny = RunGleaner("--headless --screenshot " + file + " --at 0 --screen 0 10");
    EXPECT_EQ(tiny.status, 2) << tiny.output;
    Shot noGl = RunGleaner("--headless --screenshot " + file + " --at 0 --scene EngineTestDraw", "SDL_VIDEODRIVER=none");
    EXPECT_EQ(noGl.status, 1) << noGl.output;
    EXPECT_NE(noGl.output.find("cannot draw offscreen"), std::string::npos) << noGl.output;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

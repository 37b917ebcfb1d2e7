// Runs recorded by the bot through the menu and the grid, played back by `gleaner --replay` in
// a fresh process: the same outcome line and the same collector track, run after run; a file
// that is cut, foreign, oversized or from another build is refused whole with one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "runner/HeadlessRuns.h"

namespace coretest {
namespace {

// The outcome line of level `level` in an autoplay or replay output.
std::string LineOf(const std::string& output, const std::string& level) {
    std::smatch m;
    std::regex line("autoplay level " + level + ": [^\n]*");
    return std::regex_search(output, m, line) ? m.str() : "";
}

class ReplayRuns : public HeadlessRuns {
protected:
    RunResult Replay(const std::filesystem::path& file) {
        return Execute(std::string(GLEANER_BINARY) + " --headless --replay '" + file.string() + "' 2>&1");
    }
    std::filesystem::path Recorded(const std::string& name) const { return folder_ / "data" / "replays" / name; }
    // Level 2 is played after level 1 in the same process: its recording starts from a game
    // that has already played, the replay from a fresh one.
    void RecordTwoLevels() {
        RunResult bot = Execute(std::string(GLEANER_BINARY) + " --headless --autoplay --difficulty 1 --levels 1-2 --data-dir '" +
                                (folder_ / "data").string() + "' 2>&1");
        ASSERT_EQ(bot.code, 0) << bot.output;
        botOutput_ = bot.output;
    }
    std::string botOutput_;
};

TEST_F(ReplayRuns, ABotRunPlaysBackTheSameOutcomeAndTrackEveryTime) {
    RecordTwoLevels();
    const std::string second = LineOf(botOutput_, "1-2");
    ASSERT_NE(second, "");
    for (int run = 0; run < 2; ++run) {
        RunResult again = Replay(Recorded("last.gnr"));
        EXPECT_EQ(again.code, 0) << again.output;
        EXPECT_EQ(LineOf(again.output, "1-2"), second) << again.output;
        EXPECT_NE(again.output.find("the collector's track agrees at all"), std::string::npos) << again.output;
    }
    RunResult best = Replay(Recorded("1-1-best.gnr"));
    EXPECT_EQ(best.code, 0) << best.output;
    EXPECT_EQ(LineOf(best.output, "1-1"), LineOf(botOutput_, "1-1")) << best.output;
}

TEST_F(ReplayRuns, DamagedOrForeignFilesAreRefusedWhole) {
    RecordTwoLevels();
    std::ifstream in(Recorded("last.gnr"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), 100u);
    std::string otherBuild = good;
    otherBuild[8] ^= 1;  // a letter of the build's version
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"half", good.substr(0, good.size() / 2), "refused: truncated at byte"},
        {"foreign", "GIF89a and then some", "refused: not a replay file"},
        {"oversized", good + std::string(5u << 20, '\0'), "refused: oversized"},
        {"other-build", otherBuild, "refused: recorded by build"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = folder_ / (std::string(c.name) + ".gnr");
        std::ofstream(file, std::ios::binary) << c.bytes;
        RunResult r = Replay(file);
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(file.string() + " " + c.says), std::string::npos) << c.name << ": " << r.output;
        EXPECT_EQ(r.output.find("autoplay level"), std::string::npos) << c.name << " was played: " << r.output;
    }
}

}  // namespace
}  // namespace coretest

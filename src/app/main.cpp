// The gleaner binary: the desktop game, or with --headless the scenario runner, the autoplay
// bot and offscreen screenshots.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GleanerVersion.h"
#include "app/desktop/Desktop.h"
#include "app/headless/AutoplayRun.h"
#include "app/headless/Scenario.h"
#include "app/headless/ScenarioRunner.h"
#include "engine/files/DataFolder.h"

namespace {

constexpr int kLevels = 120;             // levels of one difficulty, numbered from 1
constexpr int kMaxScreen = 8192;         // pixels: beyond what a GL offscreen target may hold
constexpr double kMaxShotSeconds = 3600;  // game time before a screenshot, run in 1/60 s frames

struct Options {
    bool headless = false;
    std::string scenario;
    std::string dataDir;
    bool autoplay = false;
    std::string difficulty, levels, mode;
    std::string screenshot;
    std::string at;
    std::string scene;
    std::string play;
    std::string screenW, screenH;
    bool help = false;
    bool version = false;
};

void Usage() {
    std::puts(
        "usage: gleaner [--data-dir DIR]                      play in a window\n"
        "       gleaner --headless --scenario FILE [--data-dir DIR]\n"
        "       gleaner --headless --autoplay [--difficulty D] [--levels A-B] [--mode stages]\n"
        "       gleaner [--headless] --screenshot FILE --at SECONDS [--scene NAME | --play D-L] [--screen W H]\n"
        "       gleaner --version                           version and commit");
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            into = argv[++i];
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--scenario") { if (!value(o.scenario)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--at") { if (!value(o.at)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--play") { if (!value(o.play)) return false; }
        else if (a == "--difficulty") { if (!value(o.difficulty)) return false; }
        else if (a == "--levels") { if (!value(o.levels)) return false; }
        else if (a == "--mode") { if (!value(o.mode)) return false; }
        else if (a == "--screen") {
            if (!value(o.screenW) || !value(o.screenH)) return false;
        } else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else return error = "unknown option " + a, false;
    }
    return true;
}

int RunScenario(const Options& o) {
    std::optional<std::string> text = engine::ReadWholeFile(o.scenario);
    if (!text) {
        std::fprintf(stderr, "cannot read scenario %s\n", o.scenario.c_str());
        return 2;
    }
    std::string error;
    auto scenario = app::ParseScenario(*text, error);
    if (!scenario) {
        std::printf("%s: %s\n", o.scenario.c_str(), error.c_str());
        return 2;
    }
    engine::ScratchFolder temp;  // a fresh data folder for each run
    app::RunnerOptions options;
    options.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    app::ScenarioRunner runner(options);
    int code = runner.Run(*scenario);
    std::printf("%s\n", runner.Message().c_str());
    return code;
}

// A flag's value as a finite number within [low, high]; false with `error` naming the flag.
bool ReadNumber(const char* flag, const std::string& text, double low, double high, double& out, std::string& error) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0' && std::isfinite(out) && out >= low && out <= high) return true;
    return error = std::string(flag) + " takes a number from " + std::to_string(static_cast<long long>(low)) + " to " +
                   std::to_string(static_cast<long long>(high)) + ", not '" + text + "'",
           false;
}

// A whole number within [low, high].
bool ReadInteger(const char* flag, const std::string& text, int low, int high, int& out, std::string& error) {
    double value = 0;
    if (!ReadNumber(flag, text, low, high, value, error)) return false;
    if (value != std::floor(value)) return error = std::string(flag) + " takes a whole number, not '" + text + "'", false;
    out = static_cast<int>(value);
    return true;
}

// The window and screenshot settings; false with `error` set when they do not read.
bool Desktop(const Options& o, app::DesktopOptions& d, std::string& error) {
    d.dataDir = o.dataDir;
    d.offscreen = o.headless;
    d.scene = o.scene;
    d.screenshot = o.screenshot;
    if (!o.screenshot.empty()) {
        double at = 0;
        if (o.at.empty()) return error = "--screenshot needs --at SECONDS", false;
        if (!ReadNumber("--at", o.at, 0, kMaxShotSeconds, at, error)) return false;
        d.at = static_cast<float>(at);
    }
    if (!o.play.empty()) {
        // "D-L": difficulty 0 to 2, level number 1 to 120.
        int diff = -1, level = 0;
        char rest = 0;
        if (std::sscanf(o.play.c_str(), "%d-%d%c", &diff, &level, &rest) != 2 || diff < 0 || diff > 2 || level < 1 ||
            level > 120)
            return error = "--play needs D-L: a difficulty 0 to 2 and a level 1 to 120", false;
        d.playDifficulty = diff;
        d.playLevel = level;
    }
    if (!o.screenW.empty()) {
        if (!ReadInteger("--screen", o.screenW, 1, kMaxScreen, d.width, error) ||
            !ReadInteger("--screen", o.screenH, 1, kMaxScreen, d.height, error))
            return false;
    }
    return true;
}

// The autoplay settings: "--difficulty 0..2", "--levels A-B" or "--levels A" (level numbers),
// "--mode stages" for the staged mode.
bool Autoplay(const Options& o, app::AutoplayOptions& a, std::string& error) {
    if (!o.mode.empty() && o.mode != "stages") return error = "--mode " + o.mode + ": the one mode is stages", false;
    a.stages = o.mode == "stages";
    if (!o.difficulty.empty() && !ReadInteger("--difficulty", o.difficulty, 0, 2, a.difficulty, error)) return false;
    if (o.levels.empty()) return true;
    const size_t dash = o.levels.find('-', 1);  // from the second character: "-1" is a number
    const std::string first = o.levels.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : o.levels.substr(dash + 1);
    if (!ReadInteger("--levels", first, 1, kLevels, a.first, error) ||
        !ReadInteger("--levels", last, 1, kLevels, a.last, error))
        return false;
    if (a.first > a.last) return error = "--levels " + o.levels + " runs backwards", false;
    return true;
}

int RunAutoplay(const Options& o, app::AutoplayOptions a) {
    engine::ScratchFolder temp;  // a fresh data folder for each run
    a.dataDir = o.dataDir.empty() ? temp.Path() : std::filesystem::path(o.dataDir);
    return app::RunAutoplay(a);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    app::DesktopOptions d;
    app::AutoplayOptions a;
    std::string error;
    // Every value is read before anything runs, whichever mode it belongs to.
    if (!Parse(argc, argv, o, error) || !Desktop(o, d, error) || !Autoplay(o, a, error)) {
        std::fprintf(stderr, "gleaner: %s\n", error.c_str());
        Usage();
        return 2;
    }
    if (o.help) {
        Usage();
        return 0;
    }
    if (o.version) {
        std::printf("gleaner %s (commit %s)\n", GLEANER_VERSION, GLEANER_COMMIT);
        return 0;
    }
    if (o.headless && !o.scenario.empty()) return RunScenario(o);
    if (o.headless && o.autoplay) return RunAutoplay(o, a);
    if (!o.screenshot.empty() || (!o.headless && !o.autoplay))
        return o.screenshot.empty() ? app::RunDesktop(d) : app::RunScreenshot(d);
    std::fprintf(stderr, "gleaner: %s\n", o.autoplay ? "--autoplay runs with --headless"
                                                       : "--headless needs --scenario FILE, --autoplay or --screenshot FILE");
    Usage();
    return 2;
}

#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace app {
namespace {

constexpr int kLevels = 120;             // levels of one difficulty, numbered from 1
constexpr int kMaxScreen = 8192;         // pixels: beyond what a GL offscreen target may hold
constexpr double kMaxShotSeconds = 3600;  // game time before a screenshot, run in 1/60 s frames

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

// "--screen W H" when given; the sizes are left as they are otherwise.
bool ReadScreen(const CommandLine& o, int& width, int& height, std::string& error) {
    if (o.screenW.empty()) return true;
    return ReadInteger("--screen", o.screenW, 1, kMaxScreen, width, error) &&
           ReadInteger("--screen", o.screenH, 1, kMaxScreen, height, error);
}

}  // namespace

bool ParseFlags(int argc, const char* const* argv, CommandLine& o, std::string& error) {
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
        else if (a == "--log") o.log = true;
        else if (a == "--replay") { if (!value(o.replay)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--at") { if (!value(o.at)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--play") { if (!value(o.play)) return false; }
        else if (a == "--difficulty") { if (!value(o.difficulty)) return false; }
        else if (a == "--levels") { if (!value(o.levels)) return false; }
        else if (a == "--mode") { if (!value(o.mode)) return false; }
        else if (a == "--skill") { if (!value(o.skill)) return false; }
        else if (a == "--screen") {
            if (!value(o.screenW) || !value(o.screenH)) return false;
        } else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else return error = "unknown option " + a, false;
    }
    return true;
}

// The window and screenshot settings; false with `error` set when they do not read.
bool DesktopSettings(const CommandLine& o, app::DesktopOptions& d, std::string& error) {
    d.dataDir = o.dataDir;
    d.offscreen = o.headless;
    d.scene = o.scene;
    d.screenshot = o.screenshot;
    d.replay = o.replay;
    d.human = o.skill == "human";  // the word itself is checked with the autoplay settings
    if (!o.screenshot.empty()) {
        double at = 0;
        if (o.at.empty()) return error = "--screenshot needs --at SECONDS", false;
        if (!ReadNumber("--at", o.at, 0, kMaxShotSeconds, at, error)) return false;
        d.at = static_cast<float>(at);
    }
    if (!o.play.empty()) {
        // "D-L": a difficulty and a level number.
        const size_t dash = o.play.find('-');
        if (dash == std::string::npos || !o.scene.empty())
            return error = "--play needs D-L (difficulty 0 to 2, level 1 to 120) and no --scene", false;
        if (!ReadInteger("--play", o.play.substr(0, dash), 0, 2, d.playDifficulty, error) ||
            !ReadInteger("--play", o.play.substr(dash + 1), 1, kLevels, d.playLevel, error))
            return false;
    }
    return ReadScreen(o, d.width, d.height, error);
}

// The autoplay settings: "--difficulty 0..2", "--levels A-B" or "--levels A" (level numbers),
// "--mode stages" for the staged mode.
bool AutoplaySettings(const CommandLine& o, app::AutoplayOptions& a, std::string& error) {
    if (!o.mode.empty() && o.mode != "stages") return error = "--mode " + o.mode + ": the one mode is stages", false;
    a.stages = o.mode == "stages";
    if (!o.difficulty.empty() && !ReadInteger("--difficulty", o.difficulty, 0, 2, a.difficulty, error)) return false;
    if (!o.skill.empty() && o.skill != "bot" && o.skill != "human")
        return error = "--skill takes bot or human, not " + o.skill, false;
    a.human = o.skill == "human";
    a.log = o.log;
    if (!ReadScreen(o, a.width, a.height, error)) return false;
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

}  // namespace app

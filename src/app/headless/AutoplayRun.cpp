#include "app/headless/AutoplayRun.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/FrontEnd.h"
#include "app/headless/AutoplayBot.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiSystem.h"
#include "play/PlayScript.h"
#include "play/PlayScriptB.h"
#include "play/PrefKeys.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kPlayButtons[] = {"MenuGroup/Canvas/PlayEasy", "MenuGroup/Canvas/PlayMedium",
                                    "MenuGroup/Canvas/PlayHard"};
const char* const kExitButtons[] = {"UiPanel/FinalPanel/Canvas/ButtonExit", "UiPanel/FinalPanel9/Canvas/ButtonExit",
                                    "UiPanel/OverPanel/Canvas/ButtonExit"};
constexpr int kCellsPerPage = 20;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}


using Result = LevelResult;

// One game played the way a person plays it: frames at a fixed rate, presses on buttons.
class Road {
public:
    explicit Road(const AutoplayOptions& o) : options_(o), bot_(o.human ? BotSkill::Human() : BotSkill{}) {
        FrontEndSetup setup;
        setup.dataDir = o.dataDir;
        setup.width = o.width;
        setup.height = o.height;
        // Unbuffered, so that a run cut short (the kill test) keeps every line it wrote.
        if (o.log) setup.log = LogTo::Stderr;
        game_ = std::make_unique<engine::Engine>(EngineConfigFor(setup));
    }

    bool Boot() { return game_->Boot(); }

    void Frame() {
        CloseAd();
        bot_.BeforeFrame(*game_, kFrame);
        game_->RunFrame(kFrame);
    }

    /// A player closes a full-screen ad at once: a tap on its close button, over two frames.
    void CloseAd() {
        auto* ads = game_->GetService<engine::AdNetwork>();
        if (!ads || !ads->FullScreenShown()) return;
        platform::Vec3 at = engine::AdNetwork::CloseButtonRect(game_->screenWidth, game_->screenHeight).Center();
        game_->input().PointerDown(0, at.x, at.y);
        game_->RunFrame(kFrame);
        game_->input().PointerUp(0, at.x, at.y);
        game_->RunFrame(kFrame);
    }

    /// A frame of play, timed for the observer when there is one.
    void PlayFrame() {
        if (!options_.onPlayFrame) return Frame();
        CloseAd();
        bot_.BeforeFrame(*game_, kFrame);
        double start = ThreadSeconds();
        game_->RunFrame(kFrame);
        options_.onPlayFrame(*game_, ThreadSeconds() - start);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    /// Runs frames until `scene` is the active one and has had its first frame; false after `seconds`.
    bool ReachScene(const std::string& scene, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (game_->ActiveScene() == scene) {
                Frames(2);
                return true;
            }
            Frame();
        }
        return false;
    }

    /// Runs frames until the field `name` of the first `cls` is at or below 0; false after `seconds`.
    bool WaitHoldOff(const char* cls, const char* name, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (Field<float>(cls, name) <= 0) return true;
            Frame();
        }
        return false;
    }

    /// A tap on the centre of the active button at `path`, pressed and released on two frames;
    /// false when no such button is there or something covers it.
    bool Press(const std::string& path) {
        platform::GameObject* o = game_->world().FindAny(path);
        if (!o || !o->ActiveInHierarchy()) return false;
        auto* ui = game_->GetService<engine::UiSystem>();
        platform::Vec3 at = engine::WorldRect(*o).Center();
        if (!ui || ui->ClickReceiver(ui->HitTest(at)) != o->GetComponent<platform::Button>()) return false;
        game_->input().PointerDown(0, at.x, at.y);
        Frame();
        game_->input().PointerUp(0, at.x, at.y);
        Frame();
        return true;
    }

    /// From the start-up scene to the grid of the chosen difficulty.
    bool ToGrid() {
        if (!ReachScene("Menu", 5)) return false;
        if (!Press(kPlayButtons[options_.difficulty])) return false;
        return ReachScene("LevelChallengeD", 2);
    }

    /// From the grid into the play scene of level index `index`; "" or why not.
    std::string Pick(int index) {
        int page = index / kCellsPerPage;
        for (int turns = 0; Field<int>("LevelChallengeScript", "SelPage") != page; ++turns) {
            if (turns > 6 || !WaitHoldOff("LevelChallengeScript", "KeyBusyTime", 2)) return "the grid does not turn";
            if (!Press("UiPanel/Canvas/Right")) return "no next-page button";
            Frames(2);
        }
        if (!WaitHoldOff("LevelChallengeScript", "KeyBusyTime", 3)) return "the grid stays busy";
        std::string cell = "UiPanel/Canvas/LvCell" + std::to_string(index % kCellsPerPage) + "/FrameButton";
        if (!Press(cell)) return "locked";
        if (!ReachScene("MainGameD", 2)) return "the play scene does not open";
        return "";
    }

    /// Lets the bot play the level of the play scene, then leaves through Exit to the grid.
    Result Play() {
        for (float t = 0; t < options_.maxSeconds && !LevelEndShown(); t += kFrame) PlayFrame();
        Result r = ReadLevelResult();
        if (!Leave()) r.note = "no way back to the grid";
        return r;
    }

    /// The staged mode's road for level index `index`: the menu's STAGES button after the level
    /// was stored as the last pick of the staged grid, three stages, the score, Exit to the staged
    /// grid and Home back to the menu. "" or why not, with the score and seconds of the level.
    std::string PlayStages(int index, int& score, float& seconds, int& stages) {
        auto& prefs = game_->prefs();
        if (prefs.Get(prefkeys::kStagedRunMaxLevel, 0) < index) prefs.Set(prefkeys::kStagedRunMaxLevel, index);
        prefs.Set(prefkeys::SelLevel(0), index);
        if (!ReachScene("Menu", 5)) return "the menu does not open";
        if (!Press("MenuGroup/Canvas/PlayStages")) return "no STAGES button";
        if (!ReachScene("MainGame", 2)) return "the staged play scene does not open";
        seconds = 0;
        // The stages reload the scene; the clock of each counts toward the level's time.
        float stageTime = 0;
        for (float t = 0; t < options_.maxSeconds * PlayScriptB::kStages; t += kFrame) {
            if (StaticInt("PlayScriptB", "GameOverType") == PlayScriptB::kOverWonShown) break;
            float now = Field<float>("PlayScriptB", "CurrentRunTime");
            if (now < stageTime) seconds += stageTime;
            stageTime = now;
            Frame();
        }
        seconds += Field<float>("PlayScriptB", "CurrentRunTime");
        stages = StaticInt("PlayScriptB", "RunStep");
        if (StaticInt("PlayScriptB", "GameOverType") != PlayScriptB::kOverWonShown) return "the stages did not end";
        score = StaticInt("PlayScriptB", "CurrentScore");
        if (!WaitHoldOff("PlayScriptB", "KeyBusyTime", 3) || !Press("UiPanel/FinalPanel/Canvas/ButtonExit") ||
            !ReachScene("LevelChallenge", 2))
            return "no way to the staged grid";
        if (!WaitHoldOff("LevelChallengeScriptB", "KeyBusyTime", 3) || !Press("UiPanel/Canvas/Home") ||
            !ReachScene("Menu", 3))
            return "no way back to the menu";
        return "";
    }

private:
    bool Leave() {
        if (!WaitHoldOff("PlayScript", "KeyBusyTime", 3)) return false;
        for (const char* exit : kExitButtons)
            if (Press(exit)) return ReachScene("LevelChallengeD", 2);
        return false;
    }

    AutoplayOptions options_;
    std::unique_ptr<engine::Engine> game_;
    AutoplayBot bot_;

public:
    engine::Engine& Game() { return *game_; }
};

int RunStagedAutoplay(const AutoplayOptions& o) {
    Road road(o);
    bool onRoad = road.Boot();
    int won = 0, played = 0;
    long long scores = 0;
    double seconds = 0;
    for (int level = o.first; level <= o.last; ++level) {
        int score = 0, stages = 0;
        float time = 0;
        std::string note = onRoad ? road.PlayStages(level - 1, score, time, stages) : "not reached";
        onRoad = onRoad && note.empty();
        bool ok = note.empty();
        ++played;
        won += ok ? 1 : 0;
        scores += score;
        seconds += time;
        std::printf("autoplay stages level %d: %s, stages %d, score %d, taken %d/%d, game seconds %.1f%s\n", level,
                    ok ? "won" : "not finished", stages, score,
                    StaticInt("MakeCube", "CardDefAmount") - StaticInt("MakeCube", "CardAmount"),
                    StaticInt("MakeCube", "CardDefAmount"), time, ok ? "" : (" (" + note + ")").c_str());
        std::fflush(stdout);
    }
    std::printf("autoplay summary: mode stages, won %d/%d, score %lld, game seconds %.1f\n", won, played, scores,
                seconds);
    return won == played ? 0 : 1;
}

}  // namespace

int RunAutoplay(const AutoplayOptions& o) {
    if (o.stages) return RunStagedAutoplay(o);
    Road road(o);
    // Levels before the range count as played: a fresh store opens only level 1, and each
    // level of the range then opens by winning the one before.
    std::string unlockKey = prefkeys::RunMaxLevel(o.difficulty);
    if (road.Game().prefs().Get(unlockKey, 0) < o.first - 1) road.Game().prefs().Set(unlockKey, o.first - 1);
    bool onRoad = road.Boot() && road.ToGrid();
    if (!onRoad) std::printf("autoplay: the menu and the level grid could not be reached\n");
    int won = 0, played = 0;
    std::array<int, 4> stars{};
    double seconds = 0;
    for (int level = o.first; level <= o.last; ++level) {
        Result r;
        r.note = onRoad ? road.Pick(level - 1) : "not reached";
        if (r.note.empty()) r = road.Play();
        onRoad = onRoad && (r.note.empty() || r.note == "locked");
        ++played;
        if (r.won) ++won;
        ++stars[static_cast<std::size_t>(r.stars < 0 || r.stars > 3 ? 0 : r.stars)];
        seconds += r.seconds;
        std::printf("%s\n", OutcomeLine(o.difficulty, level, r).c_str());
        std::fflush(stdout);
    }
    std::printf("autoplay summary: won %d/%d, stars 3:%d 2:%d 1:%d 0:%d, game seconds %.1f\n", won, played, stars[3],
                stars[2], stars[1], stars[0], seconds);
    return won == played ? 0 : 1;
}

}  // namespace app

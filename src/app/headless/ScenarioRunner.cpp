/*
 * Carries out a parsed scenario: Run passes its lines to RunLines, which calls Step for each, and
 * Step checks the phase before calling the handler in the line's table row. The first outcome
 * other than Ok stops everything, nested repeats included, and becomes the exit code, with its
 * text in message_. Settings given before there is an engine wait in members until MakeEngine
 * applies them. A tap or key press leaves its release in afterNextFrame_, which Frame empties
 * after the engine's frame, so a later command must run frames for the release to happen.
 */
#include "app/headless/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/FrontEnd.h"
#include "app/headless/AutoplayBot.h"
#include "app/headless/ReplayRun.h"
#include "app/headless/ScenarioLookup.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

std::optional<platform::Key> KeyNamed(const std::string& name) {
    using platform::Key;
    // Names are matched exactly, case included: "up" is no key, and the key commands then report
    // the line as unrunnable.
    static const std::pair<const char*, Key> keys[] = {
        {"Up", Key::Up},         {"Down", Key::Down},         {"Right", Key::Right}, {"Left", Key::Left},
        {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Q", Key::Q},         {"Escape", Key::Escape}};
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return std::nullopt;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
std::string Named(const ScenarioLine& line) { return std::string("'").append(line.command->name).append("'"); }

// "2026-05-01" and "13:59:00" as one local date-time; none when either is no real date or time.
std::optional<platform::DateTime> ParseDateTime(const std::string& date, const std::string& time) {
    platform::DateTime d;
    // Catches characters left over after the third number. "2026-5-001" has the right length of
    // 10, but the day takes only "00" and tail takes "1", so sscanf returns 4 and the date is
    // refused.
    char tail = 0;
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3)
        return std::nullopt;
    if (time.size() != 8 || std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &d.hour, &d.minute, &d.second, &tail) != 3)
        return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    // A day past the month's end (02-30) comes back as another date.
    platform::DateTime round = d.Plus(0);
    if (round.day != d.day || round.month != d.month) return std::nullopt;
    return d;
}

}  // namespace

ScenarioRunner::ScenarioRunner(RunnerOptions options) : options_(std::move(options)) {}
// Defined here because the header only forward-declares Engine and AutoplayBot, and a unique_ptr
// needs the complete type to delete its object.
ScenarioRunner::~ScenarioRunner() = default;

// For a game that did not do what the scenario wanted; Run turns it into exit code 1. Callers word
// `what` as the thing wanted, then what was found instead.
Outcome ScenarioRunner::Fail(const ScenarioLine& line, const std::string& what) {
    message_ = "FAIL line " + std::to_string(line.number) + ": " + what;
    return Outcome::Failed;
}

// For a line that cannot be carried out as written, such as an unknown key or a command in the
// wrong phase; Run turns it into exit code 2.
Outcome ScenarioRunner::Unrunnable(const ScenarioLine& line, const std::string& why) {
    message_ = "line " + std::to_string(line.number) + ": " + why;
    return Outcome::Unrunnable;
}

void ScenarioRunner::Frame() {
    if (autoplay_) autoplay_->BeforeFrame(*engine_, dt_);
    engine_->RunFrame(dt_);
    // The list is taken out before any callback runs, so one that queues more input adds it for
    // the following frame and does not alter the list being walked.
    auto pending = std::move(afterNextFrame_);
    afterNextFrame_.clear();
    for (auto& f : pending) f();
}

void ScenarioRunner::Frames(int count) {
    // Stops early once the game asks to quit. A count of zero or less runs no frame.
    for (int i = 0; i < count && !engine_->quitRequested; ++i) Frame();
}

int ScenarioRunner::Run(const Scenario& scenario) {
    Outcome o = RunLines(scenario.lines);
    if (o == Outcome::Failed) return 1;
    if (o == Outcome::Unrunnable) return 2;
    message_ = "scenario ok: " + std::to_string(checks_) + " checks";
    return 0;
}

Outcome ScenarioRunner::RunLines(const std::vector<ScenarioLine>& lines) {
    for (const ScenarioLine& line : lines)
        if (Outcome o = Step(line); o != Outcome::Ok) return o;
    return Outcome::Ok;
}

// The phase tests are what let Booted and Check handlers use engine_ without testing it: it stays
// null until Boot or Replay makes one.
Outcome ScenarioRunner::Step(const ScenarioLine& line) {
    const ScenarioCommand& c = *line.command;
    if (c.when == When::BeforeBoot && engine_) return Unrunnable(line, Named(line) + " must come before boot");
    if ((c.when == When::Booted || c.when == When::Check) && !engine_)
        return Unrunnable(line, Named(line) + " needs the game: boot first");
    Outcome o = (this->*c.run)(line);
    // Counted each time it passes, so one check inside a repeat of 3 adds 3 to the summary.
    if (c.when == When::Check && o == Outcome::Ok) ++checks_;
    return o;
}

// Settings and blocks.

Outcome ScenarioRunner::Screen(const ScenarioLine& line) {
    // Used by Boot only; Replay takes the screen size from the recording.
    screenW_ = ArgInteger(line.words[0]);
    screenH_ = ArgInteger(line.words[1]);
    if (screenW_ <= 0 || screenH_ <= 0) return Unrunnable(line, "screen sizes must be positive");
    return Outcome::Ok;
}

Outcome ScenarioRunner::Language(const ScenarioLine& line) {
    language_ = line.text;
    return Outcome::Ok;
}

Outcome ScenarioRunner::Seed(const ScenarioLine& line) {
    // A negative seed wraps modulo 2^32: -1 becomes 4294967295.
    seed_ = static_cast<uint32_t>(ArgInteger(line.words[0]));
    return Outcome::Ok;
}

Outcome ScenarioRunner::Pref(const ScenarioLine& line) {
    int value = ArgInteger(line.words[1]);
    // A value set on a live engine is not added to prefs_, so the engine a later `replay` makes is
    // given only the entries gathered before the first one. Resource works the same way.
    if (engine_) engine_->prefs().Set(line.words[0], value);
    else prefs_.push_back({line.words[0], value});
    return Outcome::Ok;
}

Outcome ScenarioRunner::Resource(const ScenarioLine& line) {
    if (engine_) engine_->resources().OverrideText(line.words[0], line.text);
    else resources_.push_back({line.words[0], line.text});
    return Outcome::Ok;
}

Outcome ScenarioRunner::Dt(const ScenarioLine& line) {
    float dt = ArgNumber(line.words[0]);
    // Written as a negation so that NaN is refused too.
    if (!(dt > 0)) return Unrunnable(line, "dt must be a positive number of seconds");
    dt_ = dt;
    return Outcome::Ok;
}

void ScenarioRunner::MakeEngine(int width, int height) {
    // Must come before the make_unique below: assigning over the old pointer would build the new
    // engine on the same data folder while the old one was still alive.
    engine_.reset();  // the old one saves its preferences first
    FrontEndSetup setup;
    setup.dataDir = options_.dataDir;
    setup.width = width;
    setup.height = height;
    setup.language = language_;
    setup.seed = seed_;
    setup.log = options_.echoLog ? LogTo::Transcript : LogTo::Nowhere;
    engine_ = std::make_unique<engine::Engine>(EngineConfigFor(setup));
    // Both callers load their scene only after this function returns, so these settings are in
    // place before the first scene starts.
    for (auto& [k, v] : prefs_) engine_->prefs().Set(k, v);
    for (auto& [p, t] : resources_) engine_->resources().OverrideText(p, t);
    if (auto* ads = Ads()) {
        // An empty optional means the scenario never set the value, and the network keeps its own.
        if (adsFill_) ads->fill = *adsFill_;
        if (adsLatency_) ads->latency = *adsLatency_;
    }
    if (clock_) engine_->SetLocalTime(*clock_);
}

Outcome ScenarioRunner::Boot(const ScenarioLine& line) {
    // The table lets `boot` run at any time, so this test is what stops a second one, also after a
    // `replay`.
    if (engine_) return Unrunnable(line, "the game has booted already");
    MakeEngine(screenW_, screenH_);
    std::string scene = line.words.empty() ? engine::Engine::kStartScene : line.words[0];
    if (!engine_->Boot(scene)) return Unrunnable(line, "scene '" + scene + "' cannot be loaded");
    return Outcome::Ok;
}

Outcome ScenarioRunner::Replay(const ScenarioLine& line) {
    // A relative name is a recording of this run's data folder first (one the scenario made),
    // else a file beside the scenario (one a player sent).
    std::filesystem::path file = line.text;
    if (file.is_relative()) {
        // With an error code, exists() answers false on a file system error instead of throwing,
        // and the scenario's folder is tried.
        std::error_code ec;
        std::filesystem::path kept = options_.dataDir / engine::kReplayFolder / file;
        file = std::filesystem::exists(kept, ec) ? kept : options_.scenarioDir / file;
    }
    std::string error;
    auto replay = LoadPlayableReplay(file, error);
    if (!replay) return Unrunnable(line, error);
    // The bot and the queued releases belong to the old game. The releases hold a reference to the
    // old engine's input, so they must be gone before MakeEngine destroys it.
    autoplay_.reset();
    afterNextFrame_.clear();
    MakeEngine(replay->screenWidth, replay->screenHeight);
    // The old mark counted lines in the previous engine's log.
    markIndex_ = 0;
    if (!StartPlayback(*engine_, *replay)) return Unrunnable(line, "scene '" + replay->scene + "' cannot be loaded");
    // Recorded frames bypass Frame(), so neither dt_ nor the autoplay bot has a part in them.
    for (const engine::ReplayFrame& f : replay->frames) PlayFrame(*engine_, f);
    return Outcome::Ok;
}

Outcome ScenarioRunner::Repeat(const ScenarioLine& line) {
    // A count of 0 skips the body. Bodies may hold further repeats, since RunLines comes back here
    // through Step.
    for (int i = ArgInteger(line.words[0]); i > 0; --i)
        if (Outcome o = RunLines(line.body); o != Outcome::Ok) return o;
    return Outcome::Ok;
}

// What a player does.

Outcome ScenarioRunner::RunFrames(const ScenarioLine& line) {
    Frames(ArgInteger(line.words[0]));
    return Outcome::Ok;
}

Outcome ScenarioRunner::Seconds(const ScenarioLine& line) {
    // Sums the engine's own deltaTime while it is above zero, so the wait follows game time. It
    // ends on the first frame that reaches the target: 0.05 s in frames of 0.02 s takes three,
    // ending at 0.06. The small tolerance keeps rounding in the sum from costing an extra frame.
    double target = ArgNumber(line.words[0]);
    double elapsed = 0;
    // A paused game (time scale 0) still counts real seconds here, so the wait ends.
    while (elapsed < target - 1e-9 && !engine_->quitRequested) {
        Frame();
        elapsed += engine_->deltaTime > 0 ? engine_->deltaTime : dt_;
    }
    return Outcome::Ok;
}

Outcome ScenarioRunner::Down(const ScenarioLine& line) {
    engine_->input().PointerDown(0, ArgNumber(line.words[0]), ArgNumber(line.words[1]));
    return Outcome::Ok;
}

Outcome ScenarioRunner::Move(const ScenarioLine& line) {
    engine_->input().PointerMove(ArgNumber(line.words[0]), ArgNumber(line.words[1]));
    return Outcome::Ok;
}

Outcome ScenarioRunner::Up(const ScenarioLine& line) {
    engine_->input().PointerUp(0, ArgNumber(line.words[0]), ArgNumber(line.words[1]));
    return Outcome::Ok;
}

// Presses now and releases after the next Frame, so the game sees the pointer down for one whole
// frame. No frame runs here. The callback refers to the current engine's input and must not
// outlive it.
void ScenarioRunner::PressUntilNextFrame(float x, float y) {
    auto& input = engine_->input();
    input.PointerDown(0, x, y);
    afterNextFrame_.push_back([&input, x, y] { input.PointerUp(0, x, y); });
}

Outcome ScenarioRunner::Tap(const ScenarioLine& line) {
    PressUntilNextFrame(ArgNumber(line.words[0]), ArgNumber(line.words[1]));
    return Outcome::Ok;
}

Outcome ScenarioRunner::Drag(const ScenarioLine& line) {
    auto& w = line.words;
    float x0 = ArgNumber(w[0]), y0 = ArgNumber(w[1]), x1 = ArgNumber(w[2]), y1 = ArgNumber(w[3]), s = ArgNumber(w[4]);
    // One move per frame: 0.5 s at 1/60 s gives 30. A duration of 0 still gives one move, which
    // also avoids dividing by zero below. The press and the release each get a frame of their own,
    // so the whole drag runs steps + 2 frames.
    int steps = std::max(1, static_cast<int>(std::lround(s / dt_)));
    auto& input = engine_->input();
    input.PointerDown(0, x0, y0);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        // Reaches 1 on the last step, so the pointer is at the end point before it is released.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        input.PointerMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        Frame();
    }
    input.PointerUp(0, x1, y1);
    Frame();
    return Outcome::Ok;
}

Outcome ScenarioRunner::Touches(const ScenarioLine& line) {
    std::vector<platform::Vec3> points;
    // Takes the words in X Y pairs. With no words the list stays empty, which stands for no finger
    // down.
    for (std::size_t i = 0; i + 1 < line.words.size(); i += 2)
        points.push_back({ArgNumber(line.words[i]), ArgNumber(line.words[i + 1]), 0});
    engine_->input().SetTouches(points);
    return Outcome::Ok;
}

Outcome ScenarioRunner::KeyDown(const ScenarioLine& line) {
    auto key = KeyNamed(line.words[0]);
    if (!key) return Unrunnable(line, "unknown key '" + line.words[0] + "'");
    engine_->input().KeyDown(*key);
    return Outcome::Ok;
}

Outcome ScenarioRunner::KeyUp(const ScenarioLine& line) {
    auto key = KeyNamed(line.words[0]);
    if (!key) return Unrunnable(line, "unknown key '" + line.words[0] + "'");
    engine_->input().KeyUp(*key);
    return Outcome::Ok;
}

Outcome ScenarioRunner::KeyPress(const ScenarioLine& line) {
    auto key = KeyNamed(line.words[0]);
    if (!key) return Unrunnable(line, "unknown key '" + line.words[0] + "'");
    auto& input = engine_->input();
    input.KeyDown(*key);
    // Copied into the callback by value, because `key` is gone by the time the next frame has run.
    platform::Key k = *key;
    afterNextFrame_.push_back([&input, k] { input.KeyUp(k); });
    return Outcome::Ok;
}

Outcome ScenarioRunner::Click(const ScenarioLine& line) {
    const std::string& path = line.text;
    platform::GameObject* o = Object(path);
    if (!o) return Fail(line, "a button at " + path + ", found no object");
    if (!o->ActiveInHierarchy()) return Fail(line, "an active button at " + path + ", found it inactive");
    platform::Component* control = o->GetComponent<platform::Button>();
    if (!control) control = o->GetComponent<platform::Toggle>();
    if (!control) return Fail(line, "a button at " + path + ", found an object without one");
    // Owning a button is not enough: the click is sent as an ordinary tap at the object's centre,
    // so whatever lies topmost there must pass its click to this very control. A panel covering
    // the button fails the line, and the message names the panel's path.
    auto* ui = engine_->GetService<engine::UiSystem>();
    platform::Vec3 at = engine::WorldRect(*o).Center();
    platform::GameObject* hit = ui ? ui->HitTest(at) : nullptr;
    if (!ui || ui->ClickReceiver(hit) != control)
        return Fail(line, "a tap at " + engine::FormatValue(at) + " to reach " + path + ", it lands on " +
                              (hit ? hit->Path() : std::string("nothing")));
    // An ad drawn over the game takes the tap before the game's interface does.
    if (auto* ads = Ads(); ads && (ads->CoversAll() || ads->Covers(at)))
        return Fail(line, "a tap at " + engine::FormatValue(at) + " to reach " + path + ", it lands on the " +
                              (ads->CoversAll() ? "full-screen ad" : "banner"));
    PressUntilNextFrame(at.x, at.y);
    return Outcome::Ok;
}

Outcome ScenarioRunner::Call(const ScenarioLine& line) {
    auto [cls, op] = ClassMember(line.words[0]);
    int arg = line.words.size() > 1 ? ArgInteger(line.words[1]) : 0;
    // A class or operation that does not exist makes the line unrunnable, while a known class with
    // no active instance counts as a failure of the game. Without a second word the operation gets
    // 0.
    const platform::ClassInfo* info = platform::FindClass(cls);
    if (!info) return Unrunnable(line, "no class '" + cls + "'");
    const platform::OperationInfo* operation = info->Operation(op);
    if (!operation) return Unrunnable(line, "class " + cls + " has no operation '" + op + "'");
    platform::Component* target = FirstOfClass(engine_->world(), cls, true);
    if (!target) return Fail(line, "an active " + cls + " to call " + op + " on, found none");
    operation->call(*target, arg);
    return Outcome::Ok;
}

Outcome ScenarioRunner::Autoplay(const ScenarioLine& line) {
    // "on" keeps a bot that is already steering, even a human-skilled one; "human" puts a new bot
    // in place each time.
    if (line.words[0] == "off") autoplay_.reset();
    else if (line.words[0] == "human") autoplay_ = std::make_unique<AutoplayBot>(BotSkill::Human());
    else if (!autoplay_) autoplay_ = std::make_unique<AutoplayBot>();
    return Outcome::Ok;
}

Outcome ScenarioRunner::Background(const ScenarioLine&) {
    engine_->SetBackground(true);
    return Outcome::Ok;
}

Outcome ScenarioRunner::Foreground(const ScenarioLine&) {
    engine_->SetBackground(false);
    return Outcome::Ok;
}

Outcome ScenarioRunner::Mark(const ScenarioLine&) {
    // The number of lines so far is also the index of the next line to be logged.
    markIndex_ = engine_->log().Lines().size();
    return Outcome::Ok;
}

// The simulated ad network and the clock.

engine::AdNetwork* ScenarioRunner::Ads() const { return engine_ ? engine_->GetService<engine::AdNetwork>() : nullptr; }

Outcome ScenarioRunner::AdsFill(const ScenarioLine& line) {
    bool on = line.words[0] == "on";
    // Without a network to change, the value waits in adsFill_ for MakeEngine. AdsLatency does the
    // same with its own member.
    if (auto* ads = Ads()) ads->fill = on;
    else adsFill_ = on;
    return Outcome::Ok;
}

Outcome ScenarioRunner::AdsLatency(const ScenarioLine& line) {
    float seconds = ArgNumber(line.words[0]);
    if (!(seconds >= 0)) return Unrunnable(line, "ads latency takes seconds, 0 or more");
    if (auto* ads = Ads()) ads->latency = seconds;
    else adsLatency_ = seconds;
    return Outcome::Ok;
}

Outcome ScenarioRunner::AdsClose(const ScenarioLine& line) {
    if (!Ads() || !Ads()->Close()) return Fail(line, "a full-screen ad to close, found none on screen");
    return Outcome::Ok;
}

Outcome ScenarioRunner::AdsClick(const ScenarioLine& line) {
    if (!Ads() || !Ads()->Click()) return Fail(line, "a full-screen ad to click, found none on screen");
    return Outcome::Ok;
}

Outcome ScenarioRunner::AdsPaid(const ScenarioLine& line) {
    if (!Ads() || !Ads()->Paid(line.words[0], ArgInteger(line.words[1])))
        return Fail(line, "an ad on screen to report a paid event, found none");
    return Outcome::Ok;
}

Outcome ScenarioRunner::Clock(const ScenarioLine& line) {
    auto when = ParseDateTime(line.words[0], line.words[1]);
    if (!when) return Unrunnable(line, "clock takes a date and a time: YYYY-MM-DD HH:MM:SS");
    if (engine_) engine_->SetLocalTime(*when);
    else clock_ = *when;
    return Outcome::Ok;
}

// Needs a booted engine, so call it only from Booted and Check handlers.
platform::GameObject* ScenarioRunner::Object(const std::string& path) const { return engine_->world().FindAny(path); }

}  // namespace app

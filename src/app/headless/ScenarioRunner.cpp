#include "app/headless/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/headless/AutoplayBot.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiSystem.h"
#include "platform/files.h"
#include "platform/render.h"

namespace app {
namespace {

std::optional<platform::Key> KeyNamed(const std::string& name) {
    using platform::Key;
    static const std::pair<const char*, Key> keys[] = {
        {"Up", Key::Up},         {"Down", Key::Down},         {"Right", Key::Right}, {"Left", Key::Left},
        {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Q", Key::Q},         {"Escape", Key::Escape}};
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return std::nullopt;
}

float Num(const std::string& w) { return std::strtof(w.c_str(), nullptr); }

bool SplitClassMember(const std::string& word, std::string& cls, std::string& member) {
    std::size_t dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) return false;
    cls = word.substr(0, dot);
    member = word.substr(dot + 1);
    return true;
}

// The first behaviour of a class: active ones first, then any.
platform::Component* FirstOfClass(engine::World& world, const std::string& cls, bool activeOnly) {
    platform::Component* fallback = nullptr;
    std::function<platform::Component*(platform::GameObject*)> walk = [&](platform::GameObject* o) -> platform::Component* {
        for (auto& c : o->Components()) {
            if (c->TypeName() != cls) continue;
            if (o->ActiveInHierarchy()) return c.get();
            if (!fallback) fallback = c.get();
        }
        for (auto* child : o->Children())
            if (auto* c = walk(child)) return c;
        return nullptr;
    };
    for (auto* root : world.Roots())
        if (auto* c = walk(root)) return c;
    return activeOnly ? nullptr : fallback;
}

// Compares a value with its expected text: numbers within 1e-4, everything else as text.
bool Matches(const platform::Value& v, const std::string& expected) {
    auto near = [](float a, const std::string& e) {
        char* end = nullptr;
        float x = std::strtof(e.c_str(), &end);
        return end && *end == '\0' && !e.empty() && std::fabs(a - x) <= 1e-4f;
    };
    if (auto* f = std::get_if<float>(&v)) return near(*f, expected);
    if (auto* i = std::get_if<int>(&v)) return near(static_cast<float>(*i), expected);
    if (auto* p = std::get_if<platform::Vec3>(&v)) {
        char* end = nullptr;
        const char* s = expected.c_str();
        float x = std::strtof(s, &end), y = std::strtof(end, &end), z = std::strtof(end, &end);
        return *end == '\0' && std::fabs(p->x - x) <= 1e-4f && std::fabs(p->y - y) <= 1e-4f &&
               std::fabs(p->z - z) <= 1e-4f;
    }
    return engine::FormatValue(v) == expected;
}

}  // namespace

ScenarioRunner::ScenarioRunner(RunnerOptions options) : options_(std::move(options)) {}
ScenarioRunner::~ScenarioRunner() = default;

ScenarioRunner::Outcome ScenarioRunner::Fail(const ScenarioLine& line, const std::string& what) {
    message_ = "FAIL line " + std::to_string(line.number) + ": " + what;
    return Outcome::Failed;
}

ScenarioRunner::Outcome ScenarioRunner::Unrunnable(const ScenarioLine& line, const std::string& why) {
    message_ = "line " + std::to_string(line.number) + ": " + why;
    return Outcome::Unrunnable;
}

void ScenarioRunner::Frame() {
    if (autoplay_) autoplay_->BeforeFrame(*engine_, dt_);
    engine_->RunFrame(dt_);
    auto pending = std::move(afterNextFrame_);
    afterNextFrame_.clear();
    for (auto& f : pending) f();
}

void ScenarioRunner::Frames(int count) {
    for (int i = 0; i < count && !engine_->quitRequested; ++i) Frame();
}

int ScenarioRunner::Run(const Scenario& scenario) {
    for (auto& line : scenario.lines) {
        Outcome o = Step(line);
        if (o == Outcome::Failed) return 1;
        if (o == Outcome::Unrunnable) return 2;
    }
    message_ = "scenario ok: " + std::to_string(checks_) + " checks";
    return 0;
}

ScenarioRunner::Outcome ScenarioRunner::Step(const ScenarioLine& line) {
    const std::string& cmd = line.words[0];
    auto& w = line.words;
    if (cmd == "expect") return Expect(line);

    // Settings that shape the platform come before boot.
    if (cmd == "screen" || cmd == "language" || cmd == "seed") {
        if (engine_) return Unrunnable(line, "'" + cmd + "' must come before boot");
        if (cmd == "screen") {
            screenW_ = std::atoi(w[1].c_str());
            screenH_ = std::atoi(w[2].c_str());
            if (screenW_ <= 0 || screenH_ <= 0) return Unrunnable(line, "screen sizes must be positive");
        } else if (cmd == "language") {
            language_ = line.text;
        } else {
            seed_ = static_cast<uint32_t>(std::strtoul(w[1].c_str(), nullptr, 10));
        }
        return Outcome::Ok;
    }
    if (cmd == "pref") {
        if (engine_) engine_->prefs().Set(w[1], std::atoi(w[2].c_str()));
        else prefs_.push_back({w[1], std::atoi(w[2].c_str())});
        return Outcome::Ok;
    }
    if (cmd == "resource") {
        if (engine_) engine_->resources().OverrideText(w[1], line.text);
        else resources_.push_back({w[1], line.text});
        return Outcome::Ok;
    }
    if (cmd == "dt") {
        float dt = Num(w[1]);
        if (!(dt > 0) || !std::isfinite(dt)) return Unrunnable(line, "dt must be a positive number of seconds");
        dt_ = dt;
        return Outcome::Ok;
    }
    if (cmd == "boot") {
        if (engine_) return Unrunnable(line, "the game has booted already");
        engine::EngineConfig config;
        config.dataDir = options_.dataDir;
        config.screenWidth = screenW_;
        config.screenHeight = screenH_;
        config.language = language_;
        config.seed = seed_;
        if (options_.echoLog)
            config.logSink = [](const engine::LogLine& l) {
                std::printf("%s: %s\n", l.error ? "error" : "log", l.text.c_str());
            };
        engine_ = std::make_unique<engine::Engine>(config);
        for (auto& [k, v] : prefs_) engine_->prefs().Set(k, v);
        for (auto& [p, t] : resources_) engine_->resources().OverrideText(p, t);
        std::string scene = w.size() > 1 ? w[1] : engine::Engine::kStartScene;
        if (!engine_->Boot(scene)) return Unrunnable(line, "scene '" + scene + "' cannot be loaded");
        return Outcome::Ok;
    }
    if (!engine_) return Unrunnable(line, "'" + cmd + "' needs the game: boot first");

    auto& input = engine_->input();
    if (cmd == "frames") {
        Frames(std::atoi(w[1].c_str()));
        return Outcome::Ok;
    }
    if (cmd == "seconds") {
        double target = Num(w[1]);
        double elapsed = 0;
        // A paused game (time scale 0) still counts real seconds here, so the wait ends.
        while (elapsed < target - 1e-9 && !engine_->quitRequested) {
            Frame();
            elapsed += engine_->deltaTime > 0 ? engine_->deltaTime : dt_;
        }
        return Outcome::Ok;
    }
    if (cmd == "down") {
        input.PointerDown(0, Num(w[1]), Num(w[2]));
        return Outcome::Ok;
    }
    if (cmd == "move") {
        input.PointerMove(Num(w[1]), Num(w[2]));
        return Outcome::Ok;
    }
    if (cmd == "up") {
        input.PointerUp(0, Num(w[1]), Num(w[2]));
        return Outcome::Ok;
    }
    if (cmd == "tap") {
        float x = Num(w[1]), y = Num(w[2]);
        input.PointerDown(0, x, y);
        afterNextFrame_.push_back([&input, x, y] { input.PointerUp(0, x, y); });
        return Outcome::Ok;
    }
    if (cmd == "drag") {
        float x0 = Num(w[1]), y0 = Num(w[2]), x1 = Num(w[3]), y1 = Num(w[4]), s = Num(w[5]);
        int steps = std::max(1, static_cast<int>(std::lround(s / dt_)));
        input.PointerDown(0, x0, y0);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            input.PointerMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            Frame();
        }
        input.PointerUp(0, x1, y1);
        Frame();
        return Outcome::Ok;
    }
    if (cmd == "click") {
        platform::GameObject* o = engine_->world().FindAny(line.text);
        if (!o) return Fail(line, "a button at " + line.text + ", found no object");
        if (!o->ActiveInHierarchy()) return Fail(line, "an active button at " + line.text + ", found it inactive");
        platform::Component* control = o->GetComponent<platform::Button>();
        if (!control) control = o->GetComponent<platform::Toggle>();
        if (!control) return Fail(line, "a button at " + line.text + ", found an object without one");
        auto* ui = engine_->GetService<engine::UiSystem>();
        platform::Vec3 at = engine::WorldRect(*o).Center();
        platform::GameObject* hit = ui ? ui->HitTest(at) : nullptr;
        if (!ui || ui->ClickReceiver(hit) != control)
            return Fail(line, "a tap at " + engine::FormatValue(at) + " to reach " + line.text + ", it lands on " +
                                  (hit ? hit->Path() : std::string("nothing")));
        input.PointerDown(0, at.x, at.y);
        afterNextFrame_.push_back([&input, at] { input.PointerUp(0, at.x, at.y); });
        return Outcome::Ok;
    }
    if (cmd == "touches") {
        std::vector<platform::Vec3> points;
        for (std::size_t i = 1; i + 1 < w.size(); i += 2) points.push_back({Num(w[i]), Num(w[i + 1]), 0});
        input.SetTouches(points);
        return Outcome::Ok;
    }
    if (cmd == "key") {
        auto key = KeyNamed(w[2]);
        if (!key) return Unrunnable(line, "unknown key '" + w[2] + "'");
        if (w[1] == "down") input.KeyDown(*key);
        else if (w[1] == "up") input.KeyUp(*key);
        else {
            input.KeyDown(*key);
            platform::Key k = *key;
            afterNextFrame_.push_back([&input, k] { input.KeyUp(k); });
        }
        return Outcome::Ok;
    }
    if (cmd == "call") {
        std::string cls, op;
        if (!SplitClassMember(w[1], cls, op)) return Unrunnable(line, "call takes CLASS.OPERATION");
        char* end = nullptr;
        int arg = w.size() > 2 ? static_cast<int>(std::strtol(w[2].c_str(), &end, 10)) : 0;
        if (w.size() > 2 && *end != '\0') return Unrunnable(line, "'" + w[2] + "' is not an integer");
        const platform::ClassInfo* info = platform::FindClass(cls);
        if (!info) return Unrunnable(line, "no class '" + cls + "'");
        const platform::OperationInfo* operation = info->Operation(op);
        if (!operation) return Unrunnable(line, "class " + cls + " has no operation '" + op + "'");
        platform::Component* target = FirstOfClass(engine_->world(), cls, true);
        if (!target) return Fail(line, "an active " + cls + " to call " + op + " on, found none");
        operation->call(*target, arg);
        return Outcome::Ok;
    }
    if (cmd == "background" || cmd == "foreground") {
        engine_->SetBackground(cmd == "background");
        return Outcome::Ok;
    }
    if (cmd == "autoplay") {
        if (w[1] != "on" && w[1] != "off") return Unrunnable(line, "autoplay takes on or off");
        if (w[1] == "on") {
            if (!autoplay_) autoplay_ = std::make_unique<AutoplayBot>();
        } else {
            autoplay_.reset();
        }
        return Outcome::Ok;
    }
    if (cmd == "mark") {
        markIndex_ = engine_->log().Lines().size();
        return Outcome::Ok;
    }
    // Parsed now; their features arrive with the interface, the bot and the ad network.
    return Unrunnable(line, "'" + cmd + "' is not available yet");
}

ScenarioRunner::Outcome ScenarioRunner::Expect(const ScenarioLine& line) {
    const std::string& what = line.words[1];
    auto& w = line.words;
    if (!engine_) return Unrunnable(line, "'expect " + what + "' needs the game: boot first");
    ++checks_;
    auto& lines = engine_->log().Lines();
    auto countLog = [&](const std::string& text) {
        int n = 0;
        for (std::size_t i = markIndex_; i < lines.size(); ++i)
            if (lines[i].text == text) ++n;
        return n;
    };
    if (what == "log") {
        if (countLog(line.text) == 0) return Fail(line, "a log line \"" + line.text + "\", found none");
        return Outcome::Ok;
    }
    if (what == "nolog") {
        int n = countLog(line.text);
        if (n) return Fail(line, "no log line \"" + line.text + "\", found " + std::to_string(n));
        return Outcome::Ok;
    }
    if (what == "logcount") {
        int want = std::atoi(w[2].c_str());
        int n = countLog(line.text);
        if (n != want)
            return Fail(line, std::to_string(want) + " log lines \"" + line.text + "\", found " + std::to_string(n));
        return Outcome::Ok;
    }
    if (what == "scene") {
        if (engine_->ActiveScene() != line.text)
            return Fail(line, "scene " + line.text + ", found " + engine_->ActiveScene());
        return Outcome::Ok;
    }
    if (what == "active" || what == "inactive" || what == "missing") {
        platform::GameObject* o = engine_->world().FindAny(line.text);
        std::string found = !o ? "missing" : (o->ActiveInHierarchy() ? "active" : "inactive");
        if (found != what) return Fail(line, line.text + " " + what + ", found " + found);
        return Outcome::Ok;
    }
    if (what == "pref") {
        int want = std::atoi(w[3].c_str());
        int got = engine_->prefs().Get(w[2], 0);
        if (got != want) return Fail(line, "pref " + w[2] + " = " + w[3] + ", found " + std::to_string(got));
        return Outcome::Ok;
    }
    if (what == "field" || what == "static") {
        std::string cls, field;
        if (!SplitClassMember(w[2], cls, field)) return Unrunnable(line, "expect " + what + " takes CLASS.FIELD");
        platform::Value v;
        if (what == "static") {
            auto* s = engine::Registry::Instance().FindStatic(cls, field);
            if (!s) return Unrunnable(line, "no static " + w[2]);
            v = s->get();
        } else {
            const platform::ClassInfo* info = platform::FindClass(cls);
            if (!info) return Unrunnable(line, "no class '" + cls + "'");
            const platform::FieldInfo* f = info->Field(field);
            if (!f) return Unrunnable(line, "class " + cls + " has no field '" + field + "'");
            platform::Component* c = FirstOfClass(engine_->world(), cls, false);
            if (!c) return Fail(line, w[2] + " = " + line.text + ", found no " + cls);
            v = f->get(*c);
        }
        if (!Matches(v, line.text))
            return Fail(line, w[2] + " = " + line.text + ", found " + engine::FormatValue(v));
        return Outcome::Ok;
    }
    if (what == "position") {
        platform::GameObject* o = engine_->world().FindAny(w[2]);
        if (!o) return Fail(line, "an object at " + w[2] + ", found none");
        platform::Vec3 p = o->Position();
        float got[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            const std::string& e = w[3 + i];
            if (e == "*") continue;
            char* end = nullptr;
            float want = std::strtof(e.c_str(), &end);
            if (*end != '\0') return Unrunnable(line, "'" + e + "' is neither a number nor *");
            if (std::fabs(got[i] - want) > 0.01f)
                return Fail(line, "position of " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + ", found " +
                                      engine::FormatValue(p));
        }
        return Outcome::Ok;
    }
    if (what == "file") {
        auto fileLines = platform::ReadLines(w[2]);
        if (!fileLines) return Fail(line, "a file " + w[2] + " in the data folder, found none");
        for (auto& l : *fileLines)
            if (l == line.text) return Outcome::Ok;
        return Fail(line, "a line \"" + line.text + "\" in " + w[2] + ", found " +
                              std::to_string(fileLines->size()) + " other lines");
    }
    if (what == "text" || what == "picture") {
        platform::GameObject* o = engine_->world().FindAny(w[2]);
        if (!o) return Fail(line, "an object at " + w[2] + ", found none");
        std::optional<std::string> shown;
        if (what == "text") {
            if (auto* t = o->GetComponent<platform::Text>()) shown = t->GetText();
            else if (auto* t3 = o->GetComponent<platform::Text3D>()) shown = t3->GetText();
        } else {
            if (auto* i = o->GetComponent<platform::Image>()) shown = i->Picture();
            else if (auto* s = o->GetComponent<platform::SpriteRenderer>()) shown = s->Picture();
        }
        if (!shown) return Fail(line, w[2] + " to show a " + what + ", it has no " + (what == "text" ? "text" : "image or sprite"));
        if (*shown != line.text) return Fail(line, what + " of " + w[2] + " \"" + line.text + "\", found \"" + *shown + "\"");
        return Outcome::Ok;
    }
    if (what == "quit") {
        if (!engine_->quitRequested) return Fail(line, "the game to have asked to quit, it has not");
        return Outcome::Ok;
    }
    if (what == "renderer" || what == "material") {
        platform::GameObject* o = engine_->world().FindAny(w[2]);
        if (!o) return Fail(line, "an object at " + w[2] + ", found none");
        auto* r = o->GetComponent<platform::MeshRenderer>();
        if (!r) return Fail(line, w[2] + " to have a mesh renderer, it has none");
        if (what == "renderer") {
            if (w[3] != "on" && w[3] != "off") return Unrunnable(line, "expect renderer PATH on|off");
            bool on = r->Enabled() && o->ActiveInHierarchy();
            if (on != (w[3] == "on"))
                return Fail(line, "the renderer of " + w[2] + " " + w[3] + ", found it " + (on ? "on" : "off"));
            return Outcome::Ok;
        }
        std::size_t index = static_cast<std::size_t>(std::max(0, std::atoi(w[3].c_str())));
        std::string found = index < r->Materials().size() ? r->Materials()[index] : "no material";
        if (found != w[4]) return Fail(line, "material " + w[3] + " of " + w[2] + " " + w[4] + ", found " + found);
        return Outcome::Ok;
    }
    if (what == "fog") {
        platform::Color c = platform::FogColor();
        float want[3] = {Num(w[2]), Num(w[3]), Num(w[4])};
        if (std::fabs(c.r - want[0]) > 0.005f || std::fabs(c.g - want[1]) > 0.005f || std::fabs(c.b - want[2]) > 0.005f)
            return Fail(line, "fog colour " + w[2] + " " + w[3] + " " + w[4] + ", found " + engine::FormatValue(c));
        return Outcome::Ok;
    }
    if (what == "sounds") {
        auto* audio = engine_->GetService<engine::AudioService>();
        const std::string clip = w.size() > 3 ? w[3] : "";
        int want = std::atoi(w[2].c_str());
        int n = !audio ? 0 : clip.empty() ? audio->PlayCount() : audio->PlayCount(clip);
        if (n != want)
            return Fail(line, std::to_string(want) + " sounds played" + (clip.empty() ? "" : " of " + clip) +
                                  ", found " + std::to_string(n));
        return Outcome::Ok;
    }
    --checks_;
    return Unrunnable(line, "'expect " + what + "' is not available yet");
}

}  // namespace app

// The runner's checks: each `expect` command compares what the game shows with the line.
#include <algorithm>
#include <cmath>

#include "app/headless/ScenarioLookup.h"
#include "app/headless/ScenarioRunner.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Registry.h"
#include "engine/device/DeviceService.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace app {
namespace {

// Compares a value with its expected text: numbers within 1e-4, everything else as text.
bool Matches(const platform::Value& v, const std::string& expected) {
    // The whole text has to be a number: "0.5x" and an empty text match nothing, although strtof
    // would read a value from the first.
    auto near = [](float a, const std::string& e) {
        char* end = nullptr;
        float x = std::strtof(e.c_str(), &end);
        return end && *end == '\0' && !e.empty() && std::fabs(a - x) <= 1e-4f;
    };
    if (auto* f = std::get_if<float>(&v)) return near(*f, expected);
    // Going through float lets an int field of 3 match "3" as well as "3.0".
    if (auto* i = std::get_if<int>(&v)) return near(static_cast<float>(*i), expected);
    if (auto* p = std::get_if<platform::Vec3>(&v)) {
        char* end = nullptr;
        const char* s = expected.c_str();
        // Each strtof starts where the one before stopped and skips leading blanks, so "1 2.5 -3"
        // gives x 1, y 2.5 and z -3. The order of the three declarations matters. Commas or
        // brackets stop the reading, leave *end short of the terminator and make the vector not
        // match.
        float x = std::strtof(s, &end), y = std::strtof(end, &end), z = std::strtof(end, &end);
        return *end == '\0' && std::fabs(p->x - x) <= 1e-4f && std::fabs(p->y - y) <= 1e-4f &&
               std::fabs(p->z - z) <= 1e-4f;
    }
    // The other types must equal FormatValue's text exactly. ExpectField and ExpectStatic print
    // the found value with the same function, so the text in their message is the spelling a
    // scenario line needs.
    return engine::FormatValue(v) == expected;
}

}  // namespace

// Counts the log lines from markIndex_ on, so whatever was logged before the mark is invisible to
// the three log checks. A line counts only when its whole text is equal; a part of it is not
// enough.
int ScenarioRunner::LogCount(const std::string& text) const {
    auto& lines = engine_->log().Lines();
    int n = 0;
    for (std::size_t i = markIndex_; i < lines.size(); ++i)
        if (lines[i].text == text) ++n;
    return n;
}

// The message given to Fail names what was wanted and then what was found; the other checks word
// theirs the same way.
Outcome ScenarioRunner::ExpectLog(const ScenarioLine& line) {
    if (LogCount(line.text) == 0) return Fail(line, "a log line \"" + line.text + "\", found none");
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectNoLog(const ScenarioLine& line) {
    int n = LogCount(line.text);
    if (n) return Fail(line, "no log line \"" + line.text + "\", found " + std::to_string(n));
    return Outcome::Ok;
}

// The count must be exact, so one line too many fails as well as one too few. A count of 0 asks
// the same as ExpectNoLog.
Outcome ScenarioRunner::ExpectLogCount(const ScenarioLine& line) {
    int want = ArgInteger(line.words[0]);
    int n = LogCount(line.text);
    if (n != want)
        return Fail(line, std::to_string(want) + " log lines \"" + line.text + "\", found " + std::to_string(n));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectScene(const ScenarioLine& line) {
    if (engine_->ActiveScene() != line.text) return Fail(line, "scene " + line.text + ", found " + engine_->ActiveScene());
    return Outcome::Ok;
}

// Sorts the object into one of three states and compares that word with the wanted one. Missing
// and inactive are kept apart: expecting an inactive object fails when there is no object at the
// path.
Outcome ScenarioRunner::ExpectPresence(const ScenarioLine& line, const std::string& want) {
    platform::GameObject* o = Object(line.text);
    std::string found = !o ? "missing" : (o->ActiveInHierarchy() ? "active" : "inactive");
    if (found != want) return Fail(line, line.text + " " + want + ", found " + found);
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectActive(const ScenarioLine& line) { return ExpectPresence(line, "active"); }
Outcome ScenarioRunner::ExpectInactive(const ScenarioLine& line) { return ExpectPresence(line, "inactive"); }
Outcome ScenarioRunner::ExpectMissing(const ScenarioLine& line) { return ExpectPresence(line, "missing"); }

// An empty optional means that the object has no component that could show anything, which is
// reported differently from a component showing an empty text.
Outcome ScenarioRunner::ExpectShown(const ScenarioLine& line, const std::string& what,
                                    const std::optional<std::string>& shown) {
    const std::string& path = line.words[0];
    if (!shown) return Fail(line, path + " to show a " + what + ", it has no " + (what == "text" ? "text" : "image or sprite"));
    if (*shown != line.text) return Fail(line, what + " of " + path + " \"" + line.text + "\", found \"" + *shown + "\"");
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectText(const ScenarioLine& line) {
    platform::GameObject* o = Object(line.words[0]);
    if (!o) return Fail(line, "an object at " + line.words[0] + ", found none");
    std::optional<std::string> shown;
    // Text is asked first, so on an object that carries both kinds the Text3D is not looked at.
    if (auto* t = o->GetComponent<platform::Text>()) shown = t->GetText();
    else if (auto* t3 = o->GetComponent<platform::Text3D>()) shown = t3->GetText();
    return ExpectShown(line, "text", shown);
}

Outcome ScenarioRunner::ExpectPicture(const ScenarioLine& line) {
    platform::GameObject* o = Object(line.words[0]);
    if (!o) return Fail(line, "an object at " + line.words[0] + ", found none");
    std::optional<std::string> shown;
    // Image goes before SpriteRenderer in the same way, and only the first one found is compared.
    if (auto* i = o->GetComponent<platform::Image>()) shown = i->Picture();
    else if (auto* s = o->GetComponent<platform::SpriteRenderer>()) shown = s->Picture();
    return ExpectShown(line, "picture", shown);
}

Outcome ScenarioRunner::ExpectPref(const ScenarioLine& line) {
    const std::string& key = line.words[0];
    // The fallback is 0, so expecting 0 also passes for a key that was never stored.
    int got = engine_->prefs().Get(key, 0);
    if (got != ArgInteger(line.words[1])) return Fail(line, "pref " + key + " = " + line.words[1] + ", found " + std::to_string(got));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectField(const ScenarioLine& line) {
    const std::string& name = line.words[0];
    auto [cls, field] = ClassMember(name);
    const platform::ClassInfo* info = platform::FindClass(cls);
    // A class or field name that is not registered is a mistake in the scenario, so the line is
    // Unrunnable. A known class with no component in the world says something about the game, so
    // that is a Fail.
    if (!info) return Unrunnable(line, "no class '" + cls + "'");
    const platform::FieldInfo* f = info->Field(field);
    if (!f) return Unrunnable(line, "class " + cls + " has no field '" + field + "'");
    platform::Component* c = FirstOfClass(engine_->world(), cls, false);
    if (!c) return Fail(line, name + " = " + line.text + ", found no " + cls);
    platform::Value v = f->get(*c);
    if (!Matches(v, line.text)) return Fail(line, name + " = " + line.text + ", found " + engine::FormatValue(v));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectStatic(const ScenarioLine& line) {
    const std::string& name = line.words[0];
    auto [cls, field] = ClassMember(name);
    // A static needs no component in the world, so the only thing that can be absent is the name
    // itself, and that makes the line Unrunnable.
    auto* s = engine::Registry::Instance().FindStatic(cls, field);
    if (!s) return Unrunnable(line, "no static " + name);
    platform::Value v = s->get();
    if (!Matches(v, line.text)) return Fail(line, name + " = " + line.text + ", found " + engine::FormatValue(v));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectPosition(const ScenarioLine& line) {
    auto& w = line.words;
    platform::GameObject* o = Object(w[0]);
    if (!o) return Fail(line, "an object at " + w[0] + ", found none");
    platform::Vec3 p = o->Position();
    const float got[3] = {p.x, p.y, p.z};
    for (std::size_t i = 0; i < 3; ++i) {
        // The star has to be tested first, because ArgNumber would read it as 0. The coordinates
        // start at w[1], after the path. For "1 * 5", a position of 1.004, 80, 5 passes: x is off
        // by 0.004, within 0.01, and y is not compared.
        if (w[1 + i] == "*" || std::fabs(got[i] - ArgNumber(w[1 + i])) <= 0.01f) continue;
        return Fail(line, "position of " + w[0] + " " + w[1] + " " + w[2] + " " + w[3] + ", found " + engine::FormatValue(p));
    }
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectFile(const ScenarioLine& line) {
    const std::string& name = line.words[0];
    auto fileLines = platform::ReadLines(name);
    if (!fileLines) return Fail(line, "a file " + name + " in the data folder, found none");
    // One line equal to the whole text is enough, wherever it stands in the file. Reaching the
    // Fail below means that no line was equal, so the full line count is the number of other
    // lines.
    if (std::find(fileLines->begin(), fileLines->end(), line.text) != fileLines->end()) return Outcome::Ok;
    return Fail(line, "a line \"" + line.text + "\" in " + name + ", found " + std::to_string(fileLines->size()) +
                          " other lines");
}

Outcome ScenarioRunner::ExpectQuit(const ScenarioLine& line) {
    if (!engine_->quitRequested) return Fail(line, "the game to have asked to quit, it has not");
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectNoQuit(const ScenarioLine& line) {
    if (engine_->quitRequested) return Fail(line, "the game still running, it has asked to quit");
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectSounds(const ScenarioLine& line) {
    auto* audio = engine_->GetService<engine::AudioService>();
    // The clip is an optional second word. Without it the plays of all clips are counted together.
    const std::string clip = line.words.size() > 1 ? line.words[1] : "";
    int want = ArgInteger(line.words[0]);
    // Without an audio service the count is 0, so a line expecting 0 sounds still passes.
    int n = !audio ? 0 : clip.empty() ? audio->PlayCount() : audio->PlayCount(clip);
    if (n != want)
        return Fail(line, std::to_string(want) + " sounds played" + (clip.empty() ? "" : " of " + clip) + ", found " +
                              std::to_string(n));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectRenderer(const ScenarioLine& line) {
    const std::string& path = line.words[0];
    platform::GameObject* o = Object(path);
    if (!o) return Fail(line, "an object at " + path + ", found none");
    auto* r = o->GetComponent<platform::MeshRenderer>();
    if (!r) return Fail(line, path + " to have a mesh renderer, it has none");
    // On means that the renderer is enabled and its object is active too: an enabled renderer on
    // an inactive object is reported as off.
    bool on = r->Enabled() && o->ActiveInHierarchy();
    if (on != (line.words[1] == "on"))
        return Fail(line, "the renderer of " + path + " " + line.words[1] + ", found it " + (on ? "on" : "off"));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectMaterial(const ScenarioLine& line) {
    auto& w = line.words;
    platform::GameObject* o = Object(w[0]);
    if (!o) return Fail(line, "an object at " + w[0] + ", found none");
    auto* r = o->GetComponent<platform::MeshRenderer>();
    if (!r) return Fail(line, w[0] + " to have a mesh renderer, it has none");
    // A negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. An index past the end finds "no material", which can never equal w[2], since a word
    // holds no blank.
    std::size_t index = static_cast<std::size_t>(std::max(0, ArgInteger(w[1])));
    std::string found = index < r->Materials().size() ? r->Materials()[index] : "no material";
    if (found != w[2]) return Fail(line, "material " + w[1] + " of " + w[0] + " " + w[2] + ", found " + found);
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectFog(const ScenarioLine& line) {
    auto& w = line.words;
    platform::Color c = platform::FogColor();
    const float got[3] = {c.r, c.g, c.b};
    for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(got[i] - ArgNumber(w[i])) > 0.005f)
            return Fail(line, "fog colour " + w[0] + " " + w[1] + " " + w[2] + ", found " + engine::FormatValue(c));
    return Outcome::Ok;
}

// Which second words are allowed depends on the first, so they are checked here. A misspelt one
// makes the line Unrunnable instead of failing as if the game had shown the wrong ad.
Outcome ScenarioRunner::ExpectAd(const ScenarioLine& line) {
    const std::string& what = line.words[0];
    const std::string& want = line.words[1];
    auto* ads = Ads();
    std::string found;
    if (what == "banner") {
        if (want != "on" && want != "off") return Unrunnable(line, "expect ad banner takes on or off");
        // The condition groups as (ads && BannerShown()), so without an ad network the banner
        // counts as off.
        found = ads && ads->BannerShown() ? "on" : "off";
    } else {
        static const char* const kFormats[] = {"interstitial", "rewarded", "rewarded-interstitial", "app-open", "off"};
        if (std::find(std::begin(kFormats), std::end(kFormats), want) == std::end(kFormats))
            return Unrunnable(line, "expect ad fullscreen takes interstitial, rewarded, rewarded-interstitial, "
                                    "app-open or off");
        auto shown = ads ? ads->FullScreenShown() : std::nullopt;
        // The name from AdFormatName is compared as text, so its spellings have to stay the same
        // as those in kFormats. No network and no open ad both read as off.
        found = shown ? engine::AdFormatName(*shown) : "off";
    }
    if (found != want) return Fail(line, "ad " + what + " " + want + ", found " + found);
    return Outcome::Ok;
}

// What the game asks of the device, as a phone's front end would be told: the screen kept on
// (held only while the game is in the foreground) and the vibrations so far.
Outcome ScenarioRunner::ExpectScreenOn(const ScenarioLine& line) {
    auto* device = engine_->GetService<engine::DeviceService>();
    // Without a device service the screen counts as not held, so expecting off passes.
    bool on = device && device->ScreenOnHeld();
    if (on != (line.words[0] == "on")) return Fail(line, "the screen kept on " + line.words[0] + ", found " + (on ? "on" : "off"));
    return Outcome::Ok;
}

Outcome ScenarioRunner::ExpectVibrations(const ScenarioLine& line) {
    auto* device = engine_->GetService<engine::DeviceService>();
    // Takes the device's own total; markIndex_, which limits the log checks, plays no part here.
    int n = device ? device->Vibrations() : 0;
    if (n != ArgInteger(line.words[0]))
        return Fail(line, line.words[0] + " vibrations, found " + std::to_string(n));
    return Outcome::Ok;
}

}  // namespace app

#include "app/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/replay/ReplayFile.h"

namespace app {

std::string LanguageName(std::string_view tag) {
    auto has = [&](std::string_view part) { return tag.find(part) != std::string_view::npos; };
    if (tag.substr(0, 2) == "zh")
        return has("TW") || has("HK") || has("MO") || has("Hant") ? "ChineseTraditional" : "ChineseSimplified";
    static const std::pair<std::string_view, const char*> names[] = {
        {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"}, {"pl", "Polish"}};
    // "de", "de-AT", "de_AT.UTF-8", "de.UTF-8"; not "dex".
    const bool twoLetters = tag.size() == 2 || (tag.size() > 2 && (tag[2] == '-' || tag[2] == '_' || tag[2] == '.'));
    for (const auto& [code, name] : names)
        if (twoLetters && tag.substr(0, 2) == code) return name;
    return "English";
}

std::function<void(const engine::LogLine&)> LogSink(LogTo to) {
    switch (to) {
        case LogTo::Console:
            return [](const engine::LogLine& l) {
                if (l.error) std::fprintf(stderr, "error: %s\n", l.text.c_str());
                else std::printf("%s\n", l.text.c_str());
            };
        case LogTo::Stderr:
            return [](const engine::LogLine& l) { std::fprintf(stderr, "%s%s\n", l.error ? "error: " : "", l.text.c_str()); };
        case LogTo::Transcript:
            return [](const engine::LogLine& l) { std::printf("%s: %s\n", l.error ? "error" : "log", l.text.c_str()); };
        case LogTo::Nowhere: break;
    }
    return {};
}

engine::EngineConfig EngineConfigFor(const FrontEndSetup& setup) {
    engine::EngineConfig config;
    config.dataDir = setup.dataDir;
    config.assetsDir = setup.assetsDir;
    config.screenWidth = setup.width;
    config.screenHeight = setup.height;
    config.language = setup.language;
    config.seed = setup.seed;
    config.buildVersion = kBuildVersion;
    config.logSink = LogSink(setup.log);
    return config;
}

void FrameClock::SetHidden(bool hidden, double now) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Counting starts again where the game shows again; the hidden stretch is skipped whole.
    if (!hidden) last_ = now;
}

std::optional<float> FrameClock::Frame(double now) {
    if (hidden_) return std::nullopt;
    // Whole microseconds, the part of one left over counted in the next frame: a recording
    // keeps them exactly in a few bits, and no time is lost over a run.
    const double micros = std::floor((now - last_) * 1e6);
    if (!(micros > 0)) return engine::SecondsOfMicros(0);
    last_ += micros / 1e6;
    return engine::SecondsOfMicros(static_cast<int64_t>(std::min(micros, 1e15)));
}

}  // namespace app

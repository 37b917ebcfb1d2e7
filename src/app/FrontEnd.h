#pragma once
// What every front end (desktop window, browser, headless runs) sets up the same way: the
// language from the system's tag, the engine's configuration with its log, and the frame clock.
// Each front end adds only what its platform has: its window, its events, its storage.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"

namespace app {

// The native binary's version header is written at every build; the tests have none.
#if !defined(GLEANER_BUILD_VERSION) && __has_include("GleanerVersion.h")
#include "GleanerVersion.h"
#define GLEANER_BUILD_VERSION GLEANER_VERSION "+" GLEANER_COMMIT
#endif
#ifndef GLEANER_BUILD_VERSION
#define GLEANER_BUILD_VERSION "dev"
#endif
/// The version and commit of this build (set by CMake): recordings of another build are refused.
inline constexpr const char* kBuildVersion = GLEANER_BUILD_VERSION;

/// The game's language name for a locale or language tag ("de_AT.UTF-8", "de-AT", "zh-Hant");
/// "English" for a language the game has no text in.
std::string LanguageName(std::string_view tag);

/// Where the engine's log goes.
enum class LogTo {
    Console,     ///< the browser's console: errors on stderr as "error: TEXT", the rest on stdout
    Stderr,      ///< a desktop player's terminal: every line on stderr, errors as "error: TEXT"
    Transcript,  ///< headless runs: every line on stdout as "log: TEXT" or "error: TEXT", in order
    Nowhere,     ///< kept in the engine's log book only
};

std::function<void(const engine::LogLine&)> LogSink(LogTo to);

struct FrontEndSetup {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;  ///< empty: found beside the binary or in the source tree
    int width = 1080, height = 1920;  ///< drawable pixels
    std::string language = "English";
    uint32_t seed = 12345;
    LogTo log = LogTo::Nowhere;
};

engine::EngineConfig EngineConfigFor(const FrontEndSetup& setup);

/// The frame time rule of every real-time front end: a frame's time is the real time since the
/// last one, unclamped, except that time while the game is hidden (minimised window, hidden tab)
/// is not counted. The engine's step limit keeps a long frame from snowballing.
class FrameClock {
public:
    /// Starts counting at `now` (seconds on any steady clock).
    explicit FrameClock(double now) : last_(now) {}

    /// The game was hidden or shown at `now`.
    void SetHidden(bool hidden, double now);
    bool Hidden() const { return hidden_; }

    /// The time of a frame drawn at `now`; none while hidden.
    std::optional<float> Frame(double now);

private:
    double last_;
    bool hidden_ = false;
};

}  // namespace app

/*
 * Holds the constant table that ties each scenario command's name to its argument shape, the phase
 * it may run in and the ScenarioRunner member function that carries it out. A scenario line points
 * at its row; ScenarioRunner::Step reads the phase from that row, then calls the function through
 * the member pointer. A new command therefore needs a row here and a handler in the runner, but no
 * change to the dispatch.
 */
#include "app/headless/ScenarioCommand.h"

#include "app/headless/ScenarioRunner.h"

namespace app {

// The runner's friend, so that the rows may name its handlers.
struct ScenarioCommandTable {
    using R = ScenarioRunner;
    using enum When;
    // Handlers index line.words without checking its size, so a shape and its handler must change
    // together: "drag" lists five tokens because Drag reads words[0] to words[4]. T arrives in
    // line.text and B in line.body, not in words. "boot" and "replay" are Anytime although they
    // make the engine: Boot refuses a second start itself, and Replay may replace a running game.
    static constexpr ScenarioCommand rows[] = {
        {"screen", "I I", BeforeBoot, &R::Screen},
        {"language", "T", BeforeBoot, &R::Language},
        {"seed", "I", BeforeBoot, &R::Seed},
        {"pref", "W I", Anytime, &R::Pref},
        {"resource", "W T", Anytime, &R::Resource},
        {"dt", "F", Anytime, &R::Dt},
        {"boot", "W?", Anytime, &R::Boot},
        {"replay", "T", Anytime, &R::Replay},
        {"repeat", "C B", Anytime, &R::Repeat},
        {"frames", "I", Booted, &R::RunFrames},
        {"seconds", "D", Booted, &R::Seconds},
        {"down", "N N", Booted, &R::Down},
        {"move", "N N", Booted, &R::Move},
        {"up", "N N", Booted, &R::Up},
        {"tap", "N N", Booted, &R::Tap},
        {"drag", "N N N N D", Booted, &R::Drag},
        {"touches", "P", Booted, &R::Touches},
        {"key down", "W", Booted, &R::KeyDown},
        {"key up", "W", Booted, &R::KeyUp},
        {"key press", "W", Booted, &R::KeyPress},
        {"click", "T", Booted, &R::Click},
        {"call", "M I?", Booted, &R::Call},
        {"autoplay", "on|off|human", Booted, &R::Autoplay},
        {"background", "", Booted, &R::Background},
        {"foreground", "", Booted, &R::Foreground},
        {"mark", "", Booted, &R::Mark},
        {"ads fill", "on|off", Anytime, &R::AdsFill},
        {"ads latency", "D", Anytime, &R::AdsLatency},
        {"ads close", "", Booted, &R::AdsClose},
        {"ads click", "", Booted, &R::AdsClick},
        {"ads paid", "W I", Booted, &R::AdsPaid},
        {"clock", "W W", Anytime, &R::Clock},
        // Checks.
        {"expect log", "T", Check, &R::ExpectLog},
        {"expect nolog", "T", Check, &R::ExpectNoLog},
        {"expect logcount", "I T", Check, &R::ExpectLogCount},
        {"expect scene", "T", Check, &R::ExpectScene},
        {"expect active", "T", Check, &R::ExpectActive},
        {"expect inactive", "T", Check, &R::ExpectInactive},
        {"expect missing", "T", Check, &R::ExpectMissing},
        {"expect text", "W T", Check, &R::ExpectText},
        {"expect picture", "W T", Check, &R::ExpectPicture},
        {"expect pref", "W I", Check, &R::ExpectPref},
        {"expect field", "M T", Check, &R::ExpectField},
        {"expect static", "M T", Check, &R::ExpectStatic},
        {"expect position", "W X X X", Check, &R::ExpectPosition},
        {"expect file", "W T", Check, &R::ExpectFile},
        {"expect quit", "", Check, &R::ExpectQuit},
        {"expect noquit", "", Check, &R::ExpectNoQuit},
        {"expect sounds", "I W?", Check, &R::ExpectSounds},
        {"expect renderer", "W on|off", Check, &R::ExpectRenderer},
        {"expect material", "W I W", Check, &R::ExpectMaterial},
        {"expect fog", "N N N", Check, &R::ExpectFog},
        {"expect ad", "banner|fullscreen W", Check, &R::ExpectAd},
        {"expect screen-on", "on|off", Check, &R::ExpectScreenOn},
        {"expect vibrations", "I", Check, &R::ExpectVibrations},
    };
};

// The span views static storage, so pointers to rows stay valid for the whole run.
std::span<const ScenarioCommand> ScenarioCommands() { return ScenarioCommandTable::rows; }

// Compares the whole name, group word included: "key down" finds its row, "key" alone finds none.
// Were two rows to share a name, the first would win.
const ScenarioCommand* FindCommand(std::string_view name) {
    for (const ScenarioCommand& c : ScenarioCommands())
        if (c.name == name) return &c;
    // An unknown name gives null, so a caller must test the result before using the row.
    return nullptr;
}

}  // namespace app

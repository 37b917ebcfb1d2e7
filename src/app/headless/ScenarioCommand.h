#pragma once
// The scenario commands: one row each, naming the command, the shape of its arguments and the
// function of the runner that carries it out. docs/scenarios.md tells how to add one.

#include <span>
#include <string_view>

namespace app {

class ScenarioRunner;
struct ScenarioLine;

enum class Outcome { Ok, Failed, Unrunnable };

/// When a command may run: before `boot` only, at any time, once the game runs, or as a check
/// (once the game runs; counted in the summary).
enum class When { BeforeBoot, Anytime, Booted, Check };

struct ScenarioCommand {
    /// One word ("frames"), or a group word and a word ("expect log", "key down").
    std::string_view name;
    /// The arguments, one token each, separated by spaces:
    ///   N a finite number, D seconds from 0 to kMaxScenarioSeconds, F a frame time from
    ///   0.0001 to 60 seconds, I an integer, C a count (an integer, 0 or more), W a word,
    ///   M a CLASS.MEMBER word, X a number or `*`, T the text (the rest of the line),
    ///   P none, one or two X Y points, a|b one of these words; a trailing ? makes the last
    ///   token optional; B a body of lines up to its `end`.
    std::string_view shape;
    When when;
    Outcome (ScenarioRunner::*run)(const ScenarioLine&);
};

std::span<const ScenarioCommand> ScenarioCommands();

/// The row named `name`, or none.
const ScenarioCommand* FindCommand(std::string_view name);

}  // namespace app

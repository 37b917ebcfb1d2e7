#pragma once
// A scenario file: one command per line, read in full before anything runs.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScenarioLine {
    int number = 0;
    std::vector<std::string> words;  ///< command words and plain arguments
    std::string text;                ///< the text argument, where the command takes one
};

struct Scenario {
    std::vector<ScenarioLine> lines;
};

/// Reads a scenario; on the first unreadable line, `error` names it and none comes back.
std::optional<Scenario> ParseScenario(const std::string& source, std::string& error);

/// Splits a text argument: the rest of the line, or what lies between the first and the last
/// double quote when it starts with one.
std::string TextArgument(const std::string& rest);

}  // namespace app

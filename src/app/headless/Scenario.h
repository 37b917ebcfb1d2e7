#pragma once
// A scenario file: one command per line, read in full before anything runs.

#include <optional>
#include <string>
#include <vector>

namespace app {

/// Longest wait or drag one line may ask for, in seconds of game time (a day).
inline constexpr double kMaxScenarioSeconds = 86400;

struct ScenarioCommand;

struct ScenarioLine {
    int number = 0;                           ///< the line in the file
    const ScenarioCommand* command = nullptr;
    std::vector<std::string> words;           ///< the arguments before the text, checked against the shape
    std::string text;                         ///< the text argument, where the command takes one
    std::vector<ScenarioLine> body;           ///< the lines up to `end`, for a command that takes a body
};

struct Scenario {
    std::vector<ScenarioLine> lines;
};

/// Reads a scenario; on the first unreadable line, `error` names it and none comes back.
std::optional<Scenario> ParseScenario(const std::string& source, std::string& error);

/// Splits a text argument: the rest of the line, or what lies between the first and the last
/// double quote when it starts with one.
std::string TextArgument(const std::string& rest);

/// The value of an argument word that the line's shape has checked as a number (N) or an
/// integer (I, C).
float ArgNumber(const std::string& word);
int ArgInteger(const std::string& word);

}  // namespace app

#include "app/headless/Scenario.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/headless/ScenarioCommand.h"

namespace app {
namespace {

// Deeper nesting than this is surely a mistake, and each level costs the runner stack.
constexpr std::size_t kMaxNesting = 64;

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes the next word from `rest`, leaving the remainder.
std::string NextWord(std::string& rest) {
    rest = Trim(rest);
    std::size_t sp = rest.find_first_of(" \t");
    std::string w = rest.substr(0, sp);
    rest = sp == std::string::npos ? "" : rest.substr(sp + 1);
    return w;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
std::string Quoted(std::string_view w) { return std::string("'").append(w).append("'"); }

// A number the game can use: "inf", "nan" and values beyond a float are refused.
bool IsFiniteNumber(const std::string& w) {
    char* end = nullptr;
    float x = std::strtof(w.c_str(), &end);
    return !w.empty() && *end == '\0' && std::isfinite(x);
}

// A span of game time a run can reach: "seconds 1e30" is finite but would never end.
bool IsDuration(const std::string& w) {
    return IsFiniteNumber(w) && std::strtod(w.c_str(), nullptr) >= 0 && std::strtod(w.c_str(), nullptr) <= kMaxScenarioSeconds;
}

// A frame time from a ten-thousandth of a second to a minute: smaller ones make any wait endless.
bool IsFrameTime(const std::string& w) {
    return IsFiniteNumber(w) && std::strtod(w.c_str(), nullptr) >= 1e-4 && std::strtod(w.c_str(), nullptr) <= 60;
}

std::optional<int> ReadInteger(const std::string& w) {
    char* end = nullptr;
    errno = 0;
    long long x = std::strtoll(w.c_str(), &end, 10);
    if (w.empty() || *end != '\0' || errno == ERANGE || x < INT_MIN || x > INT_MAX) return std::nullopt;
    return static_cast<int>(x);
}

bool IsMember(const std::string& w) {
    std::size_t dot = w.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < w.size();
}

bool IsOneOf(std::string_view choices, std::string_view w) {
    for (std::size_t at = 0; at <= choices.size();) {
        std::size_t bar = std::min(choices.find('|', at), choices.size());
        if (choices.substr(at, bar - at) == w) return true;
        at = bar + 1;
    }
    return false;
}

// What a shape token asks for, for messages.
std::string Wanted(std::string_view token) {
    if (token == "N") return "a finite number";
    if (token == "D") return "a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxScenarioSeconds));
    if (token == "F") return "a frame time from 0.0001 to 60 seconds";
    if (token == "I") return "an integer";
    if (token == "C") return "a count";
    if (token == "M") return "CLASS.MEMBER";
    if (token == "X") return "a number or *";
    if (token == "T") return "a text";
    if (token.find('|') != std::string_view::npos) return "one of " + std::string(token);
    return "a word";
}

// Whether the word fits the token.
bool Fits(std::string_view token, const std::string& w) {
    if (token == "N") return IsFiniteNumber(w);
    if (token == "D") return IsDuration(w);
    if (token == "F") return IsFrameTime(w);
    if (token == "I") return ReadInteger(w).has_value();
    if (token == "C") return ReadInteger(w).value_or(-1) >= 0;
    if (token == "M") return IsMember(w);
    if (token == "X") return w == "*" || IsFiniteNumber(w);
    if (token.find('|') != std::string_view::npos) return IsOneOf(token, w);
    return true;
}

// Touch points: none, one or two X Y pairs of finite numbers.
bool ReadPoints(std::string& rest, ScenarioLine& line, std::string& why) {
    std::size_t count = 0;
    for (std::string w; !(w = NextWord(rest)).empty(); ++count) {
        if (!IsFiniteNumber(w)) return why = Quoted(w) + " is not a finite number", false;
        line.words.push_back(w);
    }
    if (count % 2 || count > 4) return why = "touches takes none, one or two X Y points", false;
    return true;
}

bool ReadToken(std::string_view token, std::string& rest, ScenarioLine& line, std::string& why) {
    bool optional = token.ends_with('?');
    if (optional) token.remove_suffix(1);
    if (token == "B") return true;  // the body: the lines that follow, gathered by the parser
    if (token == "P") return ReadPoints(rest, line, why);
    if (token == "T") {
        line.text = TextArgument(Trim(rest));
        if (Trim(rest).empty()) return why = "a text is missing", false;
        rest.clear();
        return true;
    }
    std::string w = NextWord(rest);
    if (w.empty()) return optional || (why = Wanted(token) + " is missing", false);
    if (!Fits(token, w)) return why = Quoted(w) + " is not " + Wanted(token), false;
    line.words.push_back(w);
    return true;
}

bool ReadArgs(std::string_view shape, std::string rest, ScenarioLine& line, std::string& why) {
    for (std::size_t at = 0; at < shape.size();) {
        std::size_t space = std::min(shape.find(' ', at), shape.size());
        if (!ReadToken(shape.substr(at, space - at), rest, line, why)) return false;
        at = space + 1;
    }
    if (!Trim(rest).empty()) return why = "unexpected '" + Trim(rest) + "'", false;
    return true;
}

// The second words of the commands in a group ("expect", "key"), or "" when `word` is none.
std::string GroupWords(const std::string& word) {
    std::string words;
    for (const ScenarioCommand& c : ScenarioCommands()) {
        if (c.name.size() <= word.size() || !c.name.starts_with(word) || c.name[word.size()] != ' ') continue;
        words += (words.empty() ? "" : ", ") + std::string(c.name.substr(word.size() + 1));
    }
    return words;
}

// The row of the command at the start of `rest`, taking its one or two words from `rest`.
const ScenarioCommand* ReadCommand(std::string& rest, std::string& why) {
    std::string word = NextWord(rest);
    if (const ScenarioCommand* c = FindCommand(word)) return c;
    std::string group = GroupWords(word);
    if (group.empty()) return why = "unknown command " + Quoted(word), nullptr;
    std::string second = NextWord(rest);
    if (const ScenarioCommand* c = FindCommand(word + " " + second)) return c;
    return why = Quoted(word) + " takes " + group + (second.empty() ? "" : ", not " + Quoted(second)), nullptr;
}

bool ReadLine(const std::string& raw, ScenarioLine& line, std::string& why) {
    std::string rest = raw;
    line.command = ReadCommand(rest, why);
    return line.command && ReadArgs(line.command->shape, rest, line, why);
}

bool TakesBody(const ScenarioCommand& c) { return c.shape.ends_with('B'); }

// The lines of a file with a body open at each `repeat` until its `end`.
class Reader {
public:
    explicit Reader(Scenario& s) : open_{&s.lines} {}

    bool Add(int number, const std::string& t, std::string& error) {
        std::string why;
        if (t == "end" || t.starts_with("end ") || t.starts_with("end\t")) {
            if (Trim(t.substr(3)).size()) why = "unexpected '" + Trim(t.substr(3)) + "'";
            else if (open_.size() == 1) why = "'end' without a command that opened a body";
            else return open_.pop_back(), true;
        } else {
            ScenarioLine line;
            line.number = number;
            if (ReadLine(t, line, why)) return Push(std::move(line), t, error);
        }
        error = "line " + std::to_string(number) + ": " + why + ": " + t;
        return false;
    }

    /// Empty when every body is closed, else the error naming the innermost open one.
    std::string Unclosed() const {
        if (open_.size() == 1) return "";
        const ScenarioLine& opener = open_[open_.size() - 2]->back();
        return "line " + std::to_string(opener.number) + ": '" + std::string(opener.command->name) +
               "' has no 'end'";
    }

private:
    bool Push(ScenarioLine line, const std::string& t, std::string& error) {
        bool body = TakesBody(*line.command);
        int number = line.number;
        open_.back()->push_back(std::move(line));
        if (!body) return true;
        if (open_.size() > kMaxNesting)
            return error = "line " + std::to_string(number) + ": bodies nested too deep: " + t, false;
        open_.push_back(&open_.back()->back().body);
        return true;
    }

    // The innermost open body last; a body's vector only grows while it is innermost.
    std::vector<std::vector<ScenarioLine>*> open_;
};

}  // namespace

std::string TextArgument(const std::string& rest) {
    if (rest.size() >= 2 && rest.front() == '"') {
        std::size_t last = rest.rfind('"');
        if (last > 0) return rest.substr(1, last - 1);
    }
    return rest;
}

float ArgNumber(const std::string& word) { return std::strtof(word.c_str(), nullptr); }

int ArgInteger(const std::string& word) { return ReadInteger(word).value_or(0); }

std::optional<Scenario> ParseScenario(const std::string& source, std::string& error) {
    Scenario s;
    Reader reader(s);
    std::istringstream in(source);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        std::string t = Trim(raw);
        if (t.empty() || t.front() == '#') continue;
        if (!reader.Add(number, t, error)) return std::nullopt;
    }
    error = reader.Unclosed();
    if (!error.empty()) return std::nullopt;
    return s;
}

}  // namespace app

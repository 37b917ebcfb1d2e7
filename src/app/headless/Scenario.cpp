#include "app/headless/Scenario.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace app {
namespace {

// How a command's arguments look: N a number, I an integer, W a word, T the text rest,
// ? an optional word, * pairs of numbers (touches).
struct Shape {
    std::string args;
};

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"screen", {"II"}},     {"language", {"T"}},    {"pref", {"WI"}},       {"resource", {"WT"}},
        {"seed", {"I"}},        {"dt", {"N"}},          {"boot", {"?"}},        {"frames", {"I"}},
        {"seconds", {"N"}},     {"down", {"NN"}},       {"move", {"NN"}},       {"up", {"NN"}},
        {"tap", {"NN"}},        {"drag", {"NNNNN"}},    {"touches", {"*"}},     {"click", {"T"}},
        {"call", {"W?"}},       {"autoplay", {"W"}},    {"background", {""}},   {"foreground", {""}},
        {"mark", {""}},
    };
    return shapes;
}

const std::map<std::string, Shape>& ExpectShapes() {
    static const std::map<std::string, Shape> shapes = {
        {"log", {"T"}},     {"nolog", {"T"}},   {"logcount", {"IT"}}, {"scene", {"T"}},
        {"active", {"T"}},  {"inactive", {"T"}}, {"missing", {"T"}},  {"text", {"WT"}},
        {"picture", {"WT"}}, {"pref", {"WI"}},   {"field", {"WT"}},   {"static", {"WT"}},
        {"position", {"WWWW"}}, {"file", {"WT"}}, {"quit", {""}},
        {"sounds", {"I?"}},     {"renderer", {"WW"}}, {"material", {"WIW"}}, {"fog", {"NNN"}},
    };
    return shapes;
}

bool IsNumber(const std::string& w, bool integer) {
    if (w.empty()) return false;
    char* end = nullptr;
    if (integer) std::strtoll(w.c_str(), &end, 10);
    else std::strtod(w.c_str(), &end);
    return end && *end == '\0';
}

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

bool ReadArgs(const std::string& shape, std::string rest, ScenarioLine& line, std::string& why) {
    for (char c : shape) {
        switch (c) {
            case 'T':
                line.text = TextArgument(Trim(rest));
                if (line.text.empty() && Trim(rest).empty()) return why = "a text is missing", false;
                rest.clear();
                break;
            case '?': {
                std::string w = NextWord(rest);
                if (!w.empty()) line.words.push_back(w);
                break;
            }
            case '*': {
                std::string w;
                int count = 0;
                while (!(w = NextWord(rest)).empty()) {
                    if (!IsNumber(w, false)) return why = "'" + w + "' is not a number", false;
                    line.words.push_back(w);
                    ++count;
                }
                if (count % 2 || count > 4) return why = "touches takes none, one or two X Y points", false;
                break;
            }
            default: {
                std::string w = NextWord(rest);
                if (w.empty()) return why = "an argument is missing", false;
                if (c == 'N' && !IsNumber(w, false)) return why = "'" + w + "' is not a number", false;
                if (c == 'I' && !IsNumber(w, true)) return why = "'" + w + "' is not an integer", false;
                line.words.push_back(w);
            }
        }
    }
    if (!Trim(rest).empty()) return why = "unexpected '" + Trim(rest) + "'", false;
    return true;
}

bool ReadLine(const std::string& raw, ScenarioLine& line, std::string& why) {
    std::string rest = raw;
    std::string cmd = NextWord(rest);
    line.words.push_back(cmd);
    if (cmd == "expect") {
        std::string what = NextWord(rest);
        auto it = ExpectShapes().find(what);
        if (it == ExpectShapes().end()) return why = "unknown check 'expect " + what + "'", false;
        line.words.push_back(what);
        return ReadArgs(it->second.args, rest, line, why);
    }
    if (cmd == "key") {
        std::string how = NextWord(rest);
        if (how != "down" && how != "up" && how != "press") return why = "key takes down, up or press", false;
        line.words.push_back(how);
        return ReadArgs("W", rest, line, why);
    }
    if (cmd == "ads") {
        std::string what = NextWord(rest);
        line.words.push_back(what);
        if (what == "fill") return ReadArgs("W", rest, line, why);
        if (what == "latency") return ReadArgs("N", rest, line, why);
        return why = "ads takes fill or latency", false;
    }
    auto it = Shapes().find(cmd);
    if (it == Shapes().end()) return why = "unknown command '" + cmd + "'", false;
    return ReadArgs(it->second.args, rest, line, why);
}

}  // namespace

std::string TextArgument(const std::string& rest) {
    if (rest.size() >= 2 && rest.front() == '"') {
        std::size_t last = rest.rfind('"');
        if (last > 0) return rest.substr(1, last - 1);
    }
    return rest;
}

std::optional<Scenario> ParseScenario(const std::string& source, std::string& error) {
    Scenario s;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = Trim(raw);
        if (t.empty() || t.front() == '#') continue;
        ScenarioLine line;
        line.number = number;
        std::string why;
        if (!ReadLine(t, line, why)) {
            error = "line " + std::to_string(number) + ": " + why + ": " + t;
            return std::nullopt;
        }
        s.lines.push_back(std::move(line));
    }
    return s;
}

}  // namespace app

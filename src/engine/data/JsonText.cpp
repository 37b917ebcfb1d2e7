#include "engine/data/JsonText.h"

#include "platform/log.h"

namespace engine {

std::size_t JsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
    if (JsonNesting(text) > kMaxJsonDepth) {
        platform::LogError(file + ": nested more than " + std::to_string(kMaxJsonDepth) + " deep; not read");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for a double
        platform::LogError(file + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine

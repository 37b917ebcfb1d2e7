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

namespace {

// Builds the tree as nlohmann::json::parse does, but keeps a parse error's message instead of
// throwing it, so reading needs no exceptions (the browser build is smaller without them).
class TreeBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit TreeBuilder(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error = e.what();
        return false;
    }
    std::string error;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file) {
    if (JsonNesting(text) > kMaxJsonDepth) {
        platform::LogError(file + ": nested more than " + std::to_string(kMaxJsonDepth) + " deep; not read");
        return std::nullopt;
    }
    nlohmann::json tree;
    TreeBuilder builder(tree);
    if (!nlohmann::json::sax_parse(text, &builder)) {  // bad syntax, and numbers too large for a double
        platform::LogError(file + ": " + builder.error);
        return std::nullopt;
    }
    return tree;
}

}  // namespace engine

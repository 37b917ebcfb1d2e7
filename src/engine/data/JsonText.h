#pragma once
// JSON text from outside (scenes, templates, materials) read with a nesting limit: the parser
// itself keeps no stack, but copies, comparisons and walks of a tree are recursive, and a file
// nested tens of thousands deep would overflow the stack there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Deepest nesting of arrays and objects taken (a scene nests its objects at most 64 deep, two
/// levels each, with room for their components).
inline constexpr std::size_t kMaxJsonDepth = 256;

/// The deepest nesting of arrays and objects in `text`, brackets inside strings not counted;
/// stops counting past `limit`.
std::size_t JsonNesting(std::string_view text, std::size_t limit = kMaxJsonDepth);

/// The JSON tree of `text`, or none with one error line naming `file` (bad syntax, numbers out
/// of range, nested deeper than kMaxJsonDepth).
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file);

}  // namespace engine

#pragma once
// The engine log: info and error lines.

#include <string_view>

namespace platform {

/// Writes an info line to the engine log.
void Log(std::string_view text);
/// Writes an error line to the engine log.
void LogError(std::string_view text);

}  // namespace platform

#pragma once
// Local text files in the game's data folder. Names are plain file names ("mjdef.txt"):
// a name that could leave the data folder is refused with a log line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Whether the file `name` exists in the data folder.
bool FileExists(std::string_view name);
/// Replaces the file `name` with `lines`, each ended by a line end; false (and a log line) on failure.
bool WriteLines(std::string_view name, const std::vector<std::string>& lines);
/// The lines of the file `name` without their line ends, or none when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(std::string_view name);

}  // namespace platform

#pragma once
// The packaged resource store. Paths have no extension ("LevelTab/LevelE/01_01_L19");
// the kind asked for picks the file. A missing resource comes back as none.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The text resource at `path` (file PATH.txt), or none with one log line naming the path.
std::optional<std::string> LoadText(std::string_view path);
/// Whether a template resource (PATH.json) exists; no log line.
bool TemplateExists(std::string_view path);

}  // namespace platform

#pragma once
// Scene loading by name.

#include <string>
#include <string_view>

namespace platform {

/// Loads the scene `name` at the end of this frame; every object but the kept ones is removed.
void LoadScene(std::string_view name);
/// The name of the active scene.
std::string ActiveSceneName();

}  // namespace platform

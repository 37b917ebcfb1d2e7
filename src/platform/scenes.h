#pragma once
// Scene loading by name.

#include <string>
#include <string_view>

namespace platform {

/// Loads the scene `name` at the end of this frame; every object but the kept ones is removed.
void LoadScene(std::string_view name);
/// The name of the scene built last; a load asked for in this frame shows from the next frame on.
std::string ActiveSceneName();

}  // namespace platform

// The engine's test scenes and templates live in tests/assets, out of the game's download:
// whatever links these behaviours finds them there, after the game's own resources.

#include "engine/resources/ResourceStore.h"

#ifndef GLEANER_TEST_ASSETS
#define GLEANER_TEST_ASSETS "tests/assets"
#endif

namespace engine {
namespace {
[[maybe_unused]] const bool kTestContentAdded = (ResourceStore::AddFallbackRoot(GLEANER_TEST_ASSETS), true);
}  // namespace
}  // namespace engine

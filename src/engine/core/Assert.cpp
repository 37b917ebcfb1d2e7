// The failure path of GLEANER_ASSERT: straight to standard error, not through the engine log,
// which may be the very thing that is missing.

#include <cstdio>
#include <cstdlib>

#include "platform/assert.h"

namespace platform {

void AssertFailed(const char* file, int line, const char* condition) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: GLEANER_ASSERT(%s) failed\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform

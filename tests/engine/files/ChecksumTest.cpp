// The store's checksum is the one POSIX `cksum` prints, so a shell test can check a file with
// the system's tool. The values below are what coreutils' cksum gives for each input.

#include <gtest/gtest.h>

#include <string>

#include "engine/files/Checksum.h"

namespace {

TEST(Cksum, MatchesTheSystemTool) {
    struct Case {
        std::string bytes;
        uint32_t sum;
    } cases[] = {
        {"", 4294967295u},
        {"a", 1220704766u},
        {"hello\n", 3015617425u},
        {std::string("\0\xff", 2), 3099779160u},  // a zero byte and a high one
        {"# gleaner preferences\nRunMaxLevel0 3\n", 1167741022u},
        {std::string(300, 'x'), 3786917833u},  // a length of two bytes
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Cksum(c.bytes), c.sum) << c.bytes.size() << " bytes";
}

}  // namespace

// The preference keys are those of stored files: a key built differently loses a player's records.

#include <gtest/gtest.h>

#include "play/PrefKeys.h"

namespace {

// Difficulty comes first, then the level counted from 0, with an underscore between them so that 1
// and 10 cannot be read as 11 and 0. "SelStound" is the stored spelling and has to stay. The
// staged key has no digit, which keeps it apart from the per-difficulty unlocks.
TEST(PrefKeys, BuildersGiveTheStoredKeyTexts) {
    struct Row {
        std::string built;
        const char* stored;
    };
    const Row rows[] = {
        {prefkeys::RunMaxLevel(0), "RunMaxLevel0"},      {prefkeys::RunMaxLevel(2), "RunMaxLevel2"},
        {prefkeys::RecordStar(1, 7), "RecordStar1_7"},   {prefkeys::RecordStar(2, 119), "RecordStar2_119"},
        {prefkeys::RecordScore(0, 0), "RecordScore0_0"}, {prefkeys::RecordScore(2, 45), "RecordScore2_45"},
        {prefkeys::RecordCount(1, 10), "RecordCount1_10"}, {prefkeys::SelLevel(1), "SelLevel1"},
        {prefkeys::SelPage(2), "SelPage2"},              {prefkeys::kSelStound, "SelStound"},
        {prefkeys::kSelStyle, "SelStyle"},              {prefkeys::kStagedRunMaxLevel, "RunMaxLevel"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.built, r.stored);
}

}  // namespace

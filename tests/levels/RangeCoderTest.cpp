// The level pack's range coder: whatever is coded comes back, bit for bit, with the decoder
// reading exactly the bytes the encoder wrote, through long runs that push carries far back.

#include "levels/RangeCoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Step {
    int kind;  // 0 a modelled bit, 1 direct bits, 2 a number, 3 a signed number
    int64_t value;
    int count;  // direct bits
};

TEST(RangeCoder, EverySequenceComesBackAndIsReadToItsLastByte) {
    const struct {
        const char* what;
        int ones;  // in 1000, for the modelled bits
        int length;
    } cases[] = {
        {"all zeros", 0, 20000},  // the models near certainty, the range barely moves
        {"all ones", 1000, 20000},
        {"even", 500, 20000},
        {"one in a hundred", 10, 20000},
        {"mixed with numbers and direct bits", 300, 20000},
        {"nothing", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(7);
        std::vector<Step> steps;
        const bool mixed = std::string_view(c.what).starts_with("mixed");
        for (int i = 0; i < c.length; ++i) {
            const int kind = mixed ? static_cast<int>(random() % 4) : 0;
            if (kind == 0) steps.push_back({0, static_cast<int>(random() % 1000) < c.ones, 0});
            if (kind == 1) {
                const int count = 1 + static_cast<int>(random() % 16);
                steps.push_back({1, static_cast<int64_t>(random() & ((1u << count) - 1)), count});
            }
            if (kind == 2) steps.push_back({2, static_cast<int64_t>(random() % (i % 7 == 0 ? 65535 : 40)), 0});
            if (kind == 3) steps.push_back({3, static_cast<int64_t>(random() % 131071) - 65535, 0});
        }
        levels::RangeEncoder out;
        levels::BitModel bitOut;
        levels::NumberModel numberOut;
        levels::SignedModel signedOut;
        for (const Step& s : steps) {
            if (s.kind == 0) out.Encode(bitOut, static_cast<int>(s.value));
            if (s.kind == 1) out.EncodeDirect(static_cast<uint32_t>(s.value), s.count);
            if (s.kind == 2) numberOut.Encode(out, static_cast<uint32_t>(s.value));
            if (s.kind == 3) signedOut.Encode(out, static_cast<int32_t>(s.value));
        }
        const std::string bytes = out.Finish();
        levels::RangeDecoder in(bytes);
        levels::BitModel bitIn;
        levels::NumberModel numberIn;
        levels::SignedModel signedIn;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            int64_t got = 0;
            if (s.kind == 0) got = in.Decode(bitIn);
            if (s.kind == 1) got = in.DecodeDirect(s.count);
            if (s.kind == 2) got = numberIn.Decode(in);
            if (s.kind == 3) got = signedIn.Decode(in);
            ASSERT_EQ(got, s.value) << "step " << i;
        }
        EXPECT_FALSE(in.Overran());
        EXPECT_EQ(in.Read(), bytes.size());
        if (c.ones == 0 && !mixed && c.length > 0) {
            EXPECT_LT(bytes.size(), 200u) << "certain bits cost next to nothing";
        }
    }
}

}  // namespace

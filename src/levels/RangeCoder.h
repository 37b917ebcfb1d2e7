#pragma once
// A binary range coder with adaptive bit models, for the level pack: each bit is coded with the
// probability its model has learnt from the bits coded with it before, so well-predicted values
// cost a small fraction of a bit. Carries are propagated through a held byte and a run of 0xFF
// bytes; the decoder reads exactly the bytes the encoder wrote.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace levels {

/// The probability, in 1/4096, that the next bit coded with this model is 0.
struct BitModel {
    uint16_t zero = 2048;
};

class RangeEncoder {
public:
    void Encode(BitModel& model, int bit);
    /// `count` (at most 16) bits of `value` at even odds, without a model: for bits nothing predicts.
    void EncodeDirect(uint32_t value, int count);
    /// Writes the last bytes; the encoder is done after it.
    std::string Finish();

private:
    void ShiftLow();
    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint8_t held_ = 0;
    uint64_t heldCount_ = 1;
    std::string out_;
};

namespace coder {
constexpr int kProbabilityBits = 12;
constexpr uint32_t kOne = 1u << kProbabilityBits;
// How fast a model follows its bits: a shift of 4 learns within a few dozen bits and, with
// 12 bits of probability, never reaches 0 or 1 (it stays within 15 and 4081 of 4096).
constexpr int kAdapt = 4;
constexpr uint32_t kTop = 1u << 24;  // below this the range is renormalised by a byte
}  // namespace coder

class RangeDecoder {
public:
    explicit RangeDecoder(std::string_view bytes);
    // Inline and without a branch on the bit: the browser unpacks some three million bits at
    // start-up, and a mispredicted branch a bit would double the time.
    [[gnu::always_inline]] int Decode(BitModel& model) {
        const uint32_t bound = (range_ >> coder::kProbabilityBits) * model.zero;
        const uint32_t bit = code_ >= bound ? 1u : 0u;
        const uint32_t mask = 0u - bit;
        code_ -= bound & mask;
        range_ = bit ? range_ - bound : bound;
        const uint32_t zero = model.zero;
        model.zero = static_cast<uint16_t>(bit ? zero - (zero >> coder::kAdapt)
                                               : zero + ((coder::kOne - zero) >> coder::kAdapt));
        Normalise();
        return static_cast<int>(bit);
    }
    /// `count` bits at even odds, as EncodeDirect wrote them, in one division.
    uint32_t DecodeDirect(int count) {
        range_ >>= count;
        const uint32_t most = (1u << count) - 1;
        uint32_t value = code_ / range_;
        if (value > most) value = most;  // only in a damaged stream
        code_ -= value * range_;
        Normalise();
        return value;
    }
    /// Whether more bytes were asked for than there are: the stream was cut short or is damaged.
    bool Overran() const { return at_ > bytes_.size(); }
    /// Bytes read so far (over the size once overrun).
    std::size_t Read() const { return at_; }

private:
    void Normalise() {
        while (range_ < coder::kTop) {
            range_ <<= 8;
            code_ = code_ << 8 | NextByte();
        }
    }
    uint8_t NextByte() { return at_ < bytes_.size() ? static_cast<uint8_t>(bytes_[at_++]) : (++at_, 0); }
    std::string_view bytes_;
    std::size_t at_ = 0;
    uint32_t range_ = 0xFFFFFFFFu;
    uint32_t code_ = 0;
};

/// A value of `Bits` bits coded from its top bit down, each bit in the context of those above it.
template <int Bits>
struct BitTree {
    std::array<BitModel, 1u << Bits> nodes{};

    void Encode(RangeEncoder& out, uint32_t value) {
        uint32_t node = 1;
        for (int i = Bits - 1; i >= 0; --i) {
            const int bit = static_cast<int>(value >> i) & 1;
            out.Encode(nodes[node], bit);
            node = node << 1 | static_cast<uint32_t>(bit);
        }
    }
    uint32_t Decode(RangeDecoder& in) {
        uint32_t node = 1;
        for (int i = 0; i < Bits; ++i) node = node << 1 | static_cast<uint32_t>(in.Decode(nodes[node]));
        return node - (1u << Bits);
    }
};

/// A number from 0 to 65534: its bit length in a bit tree, then the bits under its top one, the
/// three highest in models of their own by length and the rest at even odds.
struct NumberModel {
    static constexpr uint32_t kMax = 65534;
    static constexpr int kModelled = 3;
    BitTree<4> length;
    std::array<std::array<BitModel, kModelled>, 16> bits{};

    void Encode(RangeEncoder& out, uint32_t value);
    uint32_t Decode(RangeDecoder& in);
};

/// A signed number within +-(NumberModel::kMax + 1): zero or not, the sign, then the magnitude.
struct SignedModel {
    BitModel zero, negative;
    NumberModel magnitude;

    void Encode(RangeEncoder& out, int32_t value);
    int32_t Decode(RangeDecoder& in);
};

}  // namespace levels

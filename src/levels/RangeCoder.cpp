/*
 * Packs bits into bytes by narrowing an interval in proportion to each model's probability, and
 * splits whole numbers into such bits. Every coded bit also changes its model, so the decoder must
 * use the same models, from the same starting state, in the same order as the encoder.
 */
#include "levels/RangeCoder.h"

namespace levels {
namespace {

using coder::kAdapt;
using coder::kOne;
using coder::kProbabilityBits;
using coder::kTop;

// From 2048, a 0 bit gives 2176 and a 1 bit 1920. RangeDecoder::Decode repeats this arithmetic and
// must change with it.
void Learn(BitModel& model, int bit) {
    if (bit == 0)
        model.zero = static_cast<uint16_t>(model.zero + ((kOne - model.zero) >> kAdapt));
    else
        model.zero = static_cast<uint16_t>(model.zero - (model.zero >> kAdapt));
}

}  // namespace

void RangeEncoder::Encode(BitModel& model, int bit) {
    // Bit 0 takes the lower part of the range, up to bound, and bit 1 the rest.
    const uint32_t bound = (range_ >> kProbabilityBits) * model.zero;
    if (bit == 0) {
        range_ = bound;
    } else {
        low_ += bound;
        range_ -= bound;
    }
    Learn(model, bit);
    while (range_ < kTop) {
        range_ <<= 8;
        ShiftLow();
    }
}

// Sends the top byte of `low_` unless a carry may still reach it: 0xFF bytes wait, counted,
// until the byte before them is known.
void RangeEncoder::ShiftLow() {
    if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
        const auto carry = static_cast<uint8_t>(low_ >> 32);
        uint8_t byte = held_;
        do {
            // Bit 32 of low_ is the carry; it raises the held byte and turns each waiting 0xFF
            // into 0x00.
            out_.push_back(static_cast<char>(static_cast<uint8_t>(byte + carry)));
            byte = 0xFF;
        } while (--heldCount_ != 0);
        held_ = static_cast<uint8_t>(low_ >> 24);
    }
    ++heldCount_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

void RangeEncoder::EncodeDirect(uint32_t value, int count) {
    // The value must be below 2^count, or it would reach outside the range.
    range_ >>= count;
    low_ += static_cast<uint64_t>(value) * range_;
    while (range_ < kTop) {
        range_ <<= 8;
        ShiftLow();
    }
}

std::string RangeEncoder::Finish() {
    // Five shifts flush the held byte and the four bytes of low_.
    for (int i = 0; i < 5; ++i) ShiftLow();
    return std::move(out_);
}

RangeDecoder::RangeDecoder(std::string_view bytes) : bytes_(bytes) {
    // The first byte is the encoder's initial held 0, which falls out of the 32-bit code_.
    for (int i = 0; i < 5; ++i) code_ = code_ << 8 | NextByte();
}

void NumberModel::Encode(RangeEncoder& out, uint32_t value) {
    // Adding 1 guarantees a top bit, so only its position is sent. Value 40 gives 41, binary
    // 101001: length 5, modelled bits 0, 1, 0, then 01 at even odds.
    const uint32_t n = value + 1;
    int top = 0;
    while ((n >> (top + 1)) != 0) ++top;
    length.Encode(out, static_cast<uint32_t>(top));
    const int modelled = top < kModelled ? top : kModelled;
    for (int i = 0; i < modelled; ++i) out.Encode(bits[top][i], static_cast<int>(n >> (top - 1 - i)) & 1);
    const int rest = top - modelled;
    if (rest > 0) out.EncodeDirect(n & ((1u << rest) - 1), rest);
}

uint32_t NumberModel::Decode(RangeDecoder& in) {
    const int top = static_cast<int>(length.Decode(in));
    const int modelled = top < kModelled ? top : kModelled;
    uint32_t n = 1;
    for (int i = 0; i < modelled; ++i) n = n << 1 | static_cast<uint32_t>(in.Decode(bits[top][i]));
    const int rest = top - modelled;
    if (rest > 0) n = n << rest | in.DecodeDirect(rest);
    return n - 1;
}

void SignedModel::Encode(RangeEncoder& out, int32_t value) {
    out.Encode(zero, value == 0);
    if (value == 0) return;
    out.Encode(negative, value < 0);
    // Zero is already ruled out, so the magnitude is sent less one: -5 sends 4.
    magnitude.Encode(out, static_cast<uint32_t>(value < 0 ? -value : value) - 1);
}

int32_t SignedModel::Decode(RangeDecoder& in) {
    if (in.Decode(zero)) return 0;
    const bool minus = in.Decode(negative) != 0;
    const auto size = static_cast<int32_t>(magnitude.Decode(in)) + 1;
    return minus ? -size : size;
}

}  // namespace levels

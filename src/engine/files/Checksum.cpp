#include "engine/files/Checksum.h"

#include <array>

namespace engine {
namespace {
// CRC-32 of polynomial 0x04C11DB7, most significant bit first, as `cksum` uses it.
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint32_t Step(uint32_t crc, uint8_t byte) { return (crc << 8) ^ kTable[((crc >> 24) ^ byte) & 0xFF]; }
}  // namespace

uint32_t Cksum(std::string_view bytes) {
    uint32_t crc = 0;
    for (char c : bytes) crc = Step(crc, static_cast<uint8_t>(c));
    // The length follows the bytes, least significant byte first, as few bytes as it needs.
    for (uint64_t n = bytes.size(); n != 0; n >>= 8) crc = Step(crc, static_cast<uint8_t>(n & 0xFF));
    return ~crc;
}

}  // namespace engine

#pragma once
// The CRC of POSIX `cksum`: a shell (or a test) can check with the system's own tool which bytes
// a file holds.

#include <cstdint>
#include <string_view>

namespace engine {

/// The checksum `cksum` prints for a file holding exactly `bytes`.
uint32_t Cksum(std::string_view bytes);

}  // namespace engine

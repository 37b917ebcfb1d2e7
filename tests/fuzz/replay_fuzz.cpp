// The replay file's reader and writer: any bytes are read or refused without fault, a refusal
// always says why, and what the reader accepts the writer gives back as bytes that read to the
// same run and are written again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = engine::ReadReplay(bytes, error);
    if (!replay) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = engine::WriteReplay(*replay);
    std::string again;
    const auto back = engine::ReadReplay(written, again);
    if (!back || !(*back == *replay)) std::abort();
    if (engine::WriteReplay(*back) != written) std::abort();
    return 0;
}

// The browser build's level pack: any bytes unpack or are refused without fault, and any file
// packed with others unpacks to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "levels/LevelPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    levels::UnpackLevels(bytes, error);

    const std::vector<levels::PackedFile> files = {{"LevelE/a.txt", bytes}, {"LevelH/b.txt", bytes + "\n"}};
    auto back = levels::UnpackLevels(levels::PackLevels(files), error);
    if (!back || back->size() != files.size()) std::abort();
    for (std::size_t i = 0; i < files.size(); ++i)
        if ((*back)[i].path != files[i].path || (*back)[i].bytes != files[i].bytes) std::abort();
    return 0;
}

// Packs the level files for the browser build: `gleaner_levelpack LEVEL_FOLDER PACK_FILE`.
// Every file under the folder goes in under its path relative to it, so nothing the download
// leaves out of its copy of the folder is lost. This is a content tool, so it sits in tools/
// beside the level generator rather than in src/app/, which holds the game's front ends; the
// web build compiles it with em++ and runs it under node (-sNODERAWFS=1), so it needs no second
// compiler.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/LevelPack.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every regular file under `folder`, sorted by path so that a pack depends only on the files.
std::optional<std::vector<levels::PackedFile>> ReadFolder(const fs::path& folder) {
    std::vector<levels::PackedFile> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::optional<std::string> bytes = ReadBytes(it->path());
        if (!bytes) {
            std::fprintf(stderr, "levelpack: cannot read %s\n", it->path().c_str());
            return std::nullopt;
        }
        files.push_back({it->path().lexically_relative(folder).generic_string(), std::move(*bytes)});
    }
    if (ec) {
        std::fprintf(stderr, "levelpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// The pack is read back before it is written, so a fault in the packer fails the build, not the game.
bool SameFiles(const std::vector<levels::PackedFile>& a, const std::vector<levels::PackedFile>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.path == y.path && x.bytes == y.bytes; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gleaner_levelpack LEVEL_FOLDER PACK_FILE\n");
        return 2;
    }
    const fs::path folder = argv[1], packFile = argv[2];
    std::optional<std::vector<levels::PackedFile>> files = ReadFolder(folder);
    if (!files) return 1;
    const std::string pack = levels::PackLevels(*files);
    std::string error;
    std::optional<std::vector<levels::PackedFile>> back = levels::UnpackLevels(pack, error);
    if (!back || !SameFiles(*back, *files)) {
        std::fprintf(stderr, "levelpack: the pack does not give the files back: %s\n", error.c_str());
        return 1;
    }
    std::size_t raw = 0, asIs = 0;
    for (const levels::PackedFile& file : *files) {
        raw += file.bytes.size();
        if (levels::IsCompactLevel(file.bytes)) continue;
        ++asIs;
        std::printf("levelpack: %s is stored as it is: not in the generator's exact form\n", file.path.c_str());
    }
    std::ofstream out(packFile, std::ios::binary | std::ios::trunc);
    out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "levelpack: cannot write %s\n", packFile.c_str());
        return 1;
    }
    std::printf("levelpack: %zu files (%zu stored as they are), %zu bytes into %zu in %s\n", files->size(), asIs, raw,
                pack.size(), packFile.c_str());
    return 0;
}

/*
 * Finds the folder that resources live in and turns extensionless paths into bytes, existence
 * answers and picture sizes. FindRoot settles one root by probing candidates; each lookup then
 * tries the text overrides, the root and, for a binary of the build tree, the fallback folders, in
 * that order. Picture sizes build on the same lookup: existence picks the extension, the file is
 * read, and the header parsers take the size from its first bytes. The platform functions at the
 * end go through one process-wide store pointer and answer as if nothing existed while it is null.
 */
#include "engine/resources/ResourceStore.h"

#include <cstdint>

#include <unistd.h>

#include "engine/files/DataFolder.h"
#include "platform/log.h"
#include "platform/resources.h"

#include <algorithm>

#ifndef GLEANER_SOURCE_ASSETS
#define GLEANER_SOURCE_ASSETS "assets"
#endif
#ifndef GLEANER_BUILD_TREE
#define GLEANER_BUILD_TREE ""
#endif

namespace engine {
namespace {
// Not owned: whoever sets it must clear or replace it before that store is destroyed.
ResourceStore* gStore = nullptr;

// Falls back to the working directory when the link to the running binary cannot be read.
std::filesystem::path ExecutableFolder() {
    char buf[4096];
    // readlink writes no terminator, so one byte of the buffer is held back for the one set below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path();
}
}  // namespace

// A binary in /opt/g/bin tries /opt/g/bin/assets, then /opt/g/bin/../share/gleaner/assets; the
// source tree comes last, so assets shipped with a binary win over it.
std::vector<std::filesystem::path> ResourceStore::RootCandidates(const std::filesystem::path& exeFolder,
                                                                  const std::filesystem::path& buildTree,
                                                                  const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> out = {exeFolder / "assets", exeFolder / ".." / "share" / "gleaner" / "assets"};
    if (InBuildTree(exeFolder, buildTree)) out.push_back(sourceAssets);
    return out;
}

// An installed binary never reads the tree it was built from, even when that is still there.
bool ResourceStore::InBuildTree(const std::filesystem::path& exeFolder, const std::filesystem::path& buildTree) {
    // An empty path has no components, so the prefix test below would hold for every folder.
    if (buildTree.empty()) return false;
    std::error_code ec;
    // Both sides are resolved first, so symbolic links and dots in either spelling do not hide a
    // match.
    const auto exe = std::filesystem::weakly_canonical(exeFolder, ec);
    const auto tree = std::filesystem::weakly_canonical(buildTree, ec);
    // Compares whole path components, not characters: /w/build is a prefix of /w/build/bin but not
    // of /w/build2. The four-iterator form stops at the shorter path, so a tree deeper than the
    // folder is no match.
    return std::mismatch(tree.begin(), tree.end(), exe.begin(), exe.end()).first == tree.end();
}

void ResourceStore::FindRoot() {
    const std::filesystem::path exe = ExecutableFolder();
    std::string looked;
    for (const auto& candidate : RootCandidates(exe, GLEANER_BUILD_TREE, GLEANER_SOURCE_ASSETS)) {
        std::error_code ec;
        // An assets folder counts only when it holds scenes, so an empty or unrelated one is
        // passed over. With the error code an unreadable candidate is skipped instead of throwing.
        if (std::filesystem::is_directory(candidate / "scenes", ec)) {
            root_ = std::filesystem::weakly_canonical(candidate, ec);
            return;
        }
        looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
    }
    // Set even on failure: with an empty root, later lookups would resolve against the working
    // directory.
    root_ = exe / "assets";
    platform::LogError("no assets folder found; looked in " + looked);
}

// A local static is built on first use, so folders can be added during static initialisation of
// other sources.
std::vector<std::filesystem::path>& ResourceStore::FallbackRoots() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

void ResourceStore::AddFallbackRoot(std::filesystem::path root) { FallbackRoots().push_back(std::move(root)); }

std::vector<std::filesystem::path> ResourceStore::Roots() const {
    // The fallback folders (test content) live in the source tree too.
    static const bool inBuildTree = InBuildTree(ExecutableFolder(), GLEANER_BUILD_TREE);
    std::vector<std::filesystem::path> roots{root_};
    if (inBuildTree) roots.insert(roots.end(), FallbackRoots().begin(), FallbackRoots().end());
    return roots;
}

// Accepts only relative paths made of plain names. Joining an absolute path to a root would drop
// the root, and ".." would climb out of it.
bool ResourceStore::SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses it.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // System calls end a file name at a NUL, so the file opened would differ from the path
    // checked.
    return path.find('\0') == std::string_view::npos && path.find('\\') == std::string_view::npos;
}

std::string ResourceStore::FileName(std::string_view path, std::string_view extension) const {
    // Relative to the store, so a message reads the same on every machine and in scenarios.
    return "assets/" + std::string(path) + std::string(extension);
}

bool ResourceStore::Exists(std::string_view path, std::string_view extension) const {
    // Overrides are keyed by the path without its extension, so one entry answers for both .txt
    // and .json. They never touch the disk and so skip the path check.
    if (Overridable(extension) && overrides_.count(path)) return true;
    if (!SafePath(path)) return false;
    std::string file = std::string(path) + std::string(extension);
    for (const auto& root : Roots()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(root / file, ec)) return true;
    }
    return false;
}

std::optional<std::string> ResourceStore::Read(std::string_view path, std::string_view extension,
                                               bool logMissing) const {
    if (Overridable(extension)) {
        auto it = overrides_.find(path);
        if (it != overrides_.end()) return it->second;
    }
    // A refused path ends like a missing file, with the same message. A root whose file cannot be
    // read falls through to the next one.
    if (SafePath(path)) {
        std::string file = std::string(path) + std::string(extension);
        for (const auto& root : Roots())
            if (auto bytes = ReadWholeFile(root / file)) return bytes;
    }
    if (logMissing) platform::LogError("missing resource: " + std::string(path) + std::string(extension));
    return std::nullopt;
}

std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
    // The signature, then the first chunk, which must be IHDR: width and height big-endian.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width and
    // height (4 each).
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    auto word = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    uint32_t w = word(16), h = word(20);
    // Larger values would not fit the int of the result.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::pair<int, int>> JpegSize(std::string_view bytes) {
    // Segments after the start marker, each FF, a kind and a big-endian length, up to the frame
    // header (SOF0-SOF15 but DHT, JPG and DAC): precision, then height and width.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        if (byte(at) != 0xFF) return std::nullopt;
        const unsigned kind = byte(at + 1);
        // Any number of FF bytes may pad a marker, so step by one and let the next FF start it.
        if (kind == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        const std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        if (kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC) {
            // Seven covers the length itself, the precision, the height and the width; the last
            // byte read is at + 8.
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            const int h = byte(at + 5) << 8 | byte(at + 6), w = byte(at + 7) << 8 | byte(at + 8);
            if (w == 0 || h == 0) return std::nullopt;
            return std::pair{w, h};
        }
        // After the end marker or the start of scan no further header segments follow in sequence,
        // and a length below 2 cannot even cover itself.
        if (kind == 0xD9 || kind == 0xDA || length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::string_view ResourceStore::PictureExtension(std::string_view path) const {
    // A soft, opaque picture is smaller as JPEG; every other one is a PNG.
    for (std::string_view extension : {".png", ".jpg"})
        if (Exists(path, extension)) return extension;
    // The views returned point at string literals, so they stay valid however long a caller keeps
    // them.
    return {};
}

std::optional<std::pair<int, int>> ResourceStore::PictureSize(std::string_view path) const {
    const std::string_view extension = PictureExtension(path);
    if (extension.empty()) return std::nullopt;
    // Nothing is cached: each call reads the whole file again. A miss stays quiet, since a picture
    // that is absent is an ordinary answer here.
    auto bytes = Read(path, extension, false);
    if (!bytes) return std::nullopt;
    return extension == ".png" ? PngSize(*bytes) : JpegSize(*bytes);
}

ResourceStore* CurrentResources() { return gStore; }
void SetCurrentResources(ResourceStore* store) { gStore = store; }

}  // namespace engine

namespace platform {

// A miss is logged by Read, but without a store the answer is a silent none.
std::optional<std::string> LoadText(std::string_view path) {
    auto* s = engine::CurrentResources();
    return s ? s->Read(path, ".txt") : std::nullopt;
}

bool TemplateExists(std::string_view path) {
    auto* s = engine::CurrentResources();
    return s && s->Exists(path, ".json");
}

}  // namespace platform

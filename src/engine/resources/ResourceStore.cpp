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
ResourceStore* gStore = nullptr;

std::filesystem::path ExecutableFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::filesystem::current_path();
    buf[n] = '\0';
    return std::filesystem::path(buf).parent_path();
}
}  // namespace

std::vector<std::filesystem::path> ResourceStore::RootCandidates(const std::filesystem::path& exeFolder,
                                                                  const std::filesystem::path& buildTree,
                                                                  const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> out = {exeFolder / "assets", exeFolder / ".." / "share" / "gleaner" / "assets"};
    if (InBuildTree(exeFolder, buildTree)) out.push_back(sourceAssets);
    return out;
}

// An installed binary never reads the tree it was built from, even when that is still there.
bool ResourceStore::InBuildTree(const std::filesystem::path& exeFolder, const std::filesystem::path& buildTree) {
    if (buildTree.empty()) return false;
    std::error_code ec;
    const auto exe = std::filesystem::weakly_canonical(exeFolder, ec);
    const auto tree = std::filesystem::weakly_canonical(buildTree, ec);
    return std::mismatch(tree.begin(), tree.end(), exe.begin(), exe.end()).first == tree.end();
}

void ResourceStore::FindRoot() {
    const std::filesystem::path exe = ExecutableFolder();
    std::string looked;
    for (const auto& candidate : RootCandidates(exe, GLEANER_BUILD_TREE, GLEANER_SOURCE_ASSETS)) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate / "scenes", ec)) {
            root_ = std::filesystem::weakly_canonical(candidate, ec);
            return;
        }
        looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
    }
    root_ = exe / "assets";
    platform::LogError("no assets folder found; looked in " + looked);
}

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

bool ResourceStore::SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path.find('\0') == std::string_view::npos && path.find('\\') == std::string_view::npos;
}

std::string ResourceStore::FileName(std::string_view path, std::string_view extension) const {
    // Relative to the store, so a message reads the same on every machine and in scenarios.
    return "assets/" + std::string(path) + std::string(extension);
}

bool ResourceStore::Exists(std::string_view path, std::string_view extension) const {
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
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    auto word = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::pair<int, int>> ResourceStore::PictureSize(std::string_view path) const {
    auto bytes = Read(path, ".png", false);
    return bytes ? PngSize(*bytes) : std::nullopt;
}

ResourceStore* CurrentResources() { return gStore; }
void SetCurrentResources(ResourceStore* store) { gStore = store; }

}  // namespace engine

namespace platform {

std::optional<std::string> LoadText(std::string_view path) {
    auto* s = engine::CurrentResources();
    return s ? s->Read(path, ".txt") : std::nullopt;
}

bool TemplateExists(std::string_view path) {
    auto* s = engine::CurrentResources();
    return s && s->Exists(path, ".json");
}

}  // namespace platform

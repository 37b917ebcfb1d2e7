#include "engine/resources/ResourceStore.h"

#include <unistd.h>

#include "engine/files/DataFolder.h"
#include "platform/log.h"
#include "platform/resources.h"

#ifndef GLEANER_SOURCE_ASSETS
#define GLEANER_SOURCE_ASSETS "assets"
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

void ResourceStore::FindRoot() {
    std::filesystem::path exe = ExecutableFolder();
    for (auto candidate : {exe / "assets", exe / ".." / "share" / "gleaner" / "assets",
                           std::filesystem::path(GLEANER_SOURCE_ASSETS)}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate / "scenes", ec)) {
            root_ = std::filesystem::weakly_canonical(candidate, ec);
            return;
        }
    }
    root_ = GLEANER_SOURCE_ASSETS;
    platform::LogError("no assets folder found; looked beside " + exe.string() + " and in " GLEANER_SOURCE_ASSETS);
}

std::vector<std::filesystem::path>& ResourceStore::FallbackRoots() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

void ResourceStore::AddFallbackRoot(std::filesystem::path root) { FallbackRoots().push_back(std::move(root)); }

std::vector<std::filesystem::path> ResourceStore::Roots() const {
    std::vector<std::filesystem::path> roots{root_};
    roots.insert(roots.end(), FallbackRoots().begin(), FallbackRoots().end());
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
    if (extension == ".txt" && overrides_.count(path)) return true;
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
    if (extension == ".txt") {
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

#include "engine/files/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {
namespace {
DataFolder* gFolder = nullptr;
}

ScratchFolder::ScratchFolder(std::string_view stem) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    if (char* made = mkdtemp(tmpl.data())) path_ = made;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;  // a folder reports any size
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.seekg(0).read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

namespace {
bool CanWriteIn(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && ec)) return false;
    std::filesystem::path probe = folder / ".gleaner-write-test";
    const bool ok = WriteFileAtomically(probe, "ok\n");
    std::filesystem::remove(probe, ec);
    return ok;
}
}  // namespace

std::filesystem::path WritableDataFolder(const std::filesystem::path& wanted, const std::filesystem::path& temp,
                                         std::string& notice) {
    notice.clear();
    if (CanWriteIn(wanted)) return wanted;
    const std::filesystem::path fallback = temp / ("gleaner-data-" + std::to_string(::getuid()));
    if (!temp.empty() && CanWriteIn(fallback)) {
        notice = "the data folder " + wanted.string() + " cannot be written; records of this session are kept in " +
                 fallback.string() + ", which the system may clear";
        return fallback;
    }
    notice = "no data folder can be written (" + wanted.string() + "); records will not be kept";
    return wanted;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const std::function<bool()>& beforeRename) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    if (beforeRename && !beforeRename()) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

void DataFolder::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) platform::LogError("data folder " + root_.string() + " cannot be created: " + ec.message());
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

std::optional<std::filesystem::path> DataFolder::PathOf(std::string_view name) const {
    if (!IsPlainName(name)) {
        platform::LogError("file name '" + std::string(name) + "' refused: only plain names inside the data folder");
        return std::nullopt;
    }

    return root_ / std::string(name);
}

DataFolder* CurrentDataFolder() { return gFolder; }
void SetCurrentDataFolder(DataFolder* folder) { gFolder = folder; }

}  // namespace engine

namespace platform {

bool FileExists(std::string_view name) {
    auto* f = engine::CurrentDataFolder();
    if (!f) return false;
    auto p = f->PathOf(name);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

bool WriteLines(std::string_view name, const std::vector<std::string>& lines) {
    auto* f = engine::CurrentDataFolder();
    auto p = f ? f->PathOf(name) : std::nullopt;
    if (!p) return false;
    if (name == engine::kPrefsFile || name == std::string(engine::kPrefsFile) + ".tmp") {
        LogError("file name '" + std::string(name) + "' refused: the preference store keeps it");
        return false;
    }
    std::string content;
    for (auto& l : lines) content += l + "\n";
    if (!engine::WriteFileAtomically(*p, content)) {
        LogError("cannot write " + p->string());
        return false;
    }
    f->Written();
    return true;
}

std::optional<std::vector<std::string>> ReadLines(std::string_view name) {
    auto* f = engine::CurrentDataFolder();
    auto p = f ? f->PathOf(name) : std::nullopt;
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace platform

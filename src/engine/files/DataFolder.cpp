/*
 * Moves whole files between memory and disk, and maps the bare names game code uses to paths in
 * one current folder. The platform functions at the end take that folder from a global pointer,
 * turn the name into a path through PathOf, and then read with ReadRegularFile or write with
 * WriteFileAtomically. With no folder set they report failure instead of using another place.
 * Failures come back as a status, an empty optional or false.
 */
#include "engine/files/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {
namespace {
// Borrowed, not owned: whoever sets it keeps the folder alive until another pointer or nullptr
// replaces it.
DataFolder* gFolder = nullptr;
}

ScratchFolder::ScratchFolder(std::string_view stem) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so it needs a writable string. On failure path_ stays
    // empty, which the destructor takes as nothing to remove.
    if (char* made = mkdtemp(tmpl.data())) path_ = made;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

const char* Describe(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok: return "was read";
        case ReadStatus::Missing: return "does not exist";
        case ReadStatus::NotRegular: return "is not a regular file";
        case ReadStatus::TooLarge: return "is too large";
        case ReadStatus::Unreadable: return "cannot be read";
    }
    return "cannot be read";
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    FileRead out;
    // Non-blocking, so that opening a FIFO returns at once; the type is checked on the open file,
    // so it cannot change between the check and the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is a file, so nothing can exist below it; that counts
        // as missing too.
        out.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return out;
    }
    struct stat st {};
    // The order of the tests matters: st holds nothing useful until fstat succeeds, and st_size is
    // the byte count to compare only for a regular file.
    if (::fstat(fd, &st) != 0) out.status = ReadStatus::Unreadable;
    else if (!S_ISREG(st.st_mode)) out.status = ReadStatus::NotRegular;
    else if (static_cast<unsigned long long>(st.st_size) > limit) out.status = ReadStatus::TooLarge;
    else {
        out.status = ReadStatus::Ok;
        out.bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // Read to the end, one byte past the limit: the file may have grown since fstat.
        for (;;) {
            // A full buffer always grows before the next read, since a read of zero bytes would
            // return 0 and look like the end of the file. A 10-byte file fills its buffer, grows
            // it to 4096 (limit permitting), and the next read returns 0.
            if (got == out.bytes.size()) {
                // With a limit of 100 the buffer stops at 101 bytes: a file of exactly 100 ends
                // with got at 100 and passes, while one more byte makes got 101 and the file too
                // large.
                if (got > limit) break;
                out.bytes.resize(std::min(limit + 1, std::max<std::size_t>(got * 2, 4096)));
            }
            ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.status = ReadStatus::Unreadable;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (out.status == ReadStatus::Ok && got > limit) out.status = ReadStatus::TooLarge;
        // Cuts off the unused tail, or drops a partial read, so bytes holds data only when the
        // status is Ok.
        out.bytes.resize(out.status == ReadStatus::Ok ? got : 0);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    FileRead r = ReadRegularFile(path, limit);
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return std::move(r.bytes);
}

namespace {
bool CanWriteIn(const std::filesystem::path& folder) {
    std::error_code ec;
    // create_directories returns false both for a folder that already exists and for a failure;
    // only ec tells them apart.
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && ec)) return false;
    std::filesystem::path probe = folder / ".gleaner-write-test";
    // Tries a real write along the same path as a save: create, flush, rename. The leading dot
    // makes this a name IsPlainName refuses, so it cannot clash with a game file.
    const bool ok = WriteFileAtomically(probe, "ok\n");
    std::filesystem::remove(probe, ec);
    return ok;
}
}  // namespace

std::filesystem::path WritableDataFolder(const std::filesystem::path& wanted, const std::filesystem::path& temp,
                                         std::string& notice) {
    notice.clear();
    if (CanWriteIn(wanted)) return wanted;
    // The user id keeps users of a shared temporary folder apart: id 1000 gets gleaner-data-1000.
    const std::filesystem::path fallback = temp / ("gleaner-data-" + std::to_string(::getuid()));
    // An empty temp would make the fallback relative to the current directory, so it is ruled out
    // first.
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
    // The temporary file sits beside its target, because a rename cannot cross file systems.
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // Each step runs even after an earlier one failed, so the file is closed in every case. fflush
    // must come before fsync: it hands the stdio buffer to the system, and fsync can only store
    // what the system already has.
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
    // The root is kept even when it cannot be created; PathOf still gives paths in it, and the
    // reads and writes then fail on their own.
    root_ = std::move(root);
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) platform::LogError("data folder " + root_.string() + " cannot be created: " + ec.message());
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
    // Backslash and colon count as path syntax on some systems. A NUL would end the path early
    // once it is passed on as a C string.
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
    // Also refuses the name WriteFileAtomically would use as the temporary file for the
    // preferences. Only writing is barred; ReadLines and FileExists accept both names.
    if (name == engine::kPrefsFile || name == std::string(engine::kPrefsFile) + ".tmp") {
        LogError("file name '" + std::string(name) + "' refused: the preference store keeps it");
        return false;
    }
    std::string content;
    // The last line gets a newline too, so no lines give an empty file and one empty line gives a
    // single newline; ReadLines tells the two apart.
    for (auto& l : lines) content += l + "\n";
    if (!engine::WriteFileAtomically(*p, content)) {
        LogError("cannot write " + p->string());
        return false;
    }
    // Runs only once the file has its final name, so the listener never hears of a failed write.
    f->Written();
    return true;
}

std::optional<std::vector<std::string>> ReadLines(std::string_view name) {
    auto* f = engine::CurrentDataFolder();
    auto p = f ? f->PathOf(name) : std::nullopt;
    if (!p) return std::nullopt;
    engine::FileRead file = engine::ReadRegularFile(*p, engine::kMaxDataFileBytes);
    if (file.status != engine::ReadStatus::Ok) {
        if (file.status != engine::ReadStatus::Missing)
            LogError(p->string() + " " + engine::Describe(file.status) + " (at most " +
                     std::to_string(engine::kMaxDataFileBytes) + " bytes are read); not read");
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string_view rest = file.bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        // Without a newline, end is npos and substr takes all that is left, so an unfinished last
        // line is kept. "a\r\nb" gives "a" and "b", and a final newline adds no empty line.
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return lines;
}

}  // namespace platform

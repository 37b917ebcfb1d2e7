#include "engine/prefs/PrefStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/files/Checksum.h"
#include "engine/files/DataFolder.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace engine {
namespace {
PrefStore* gPrefs = nullptr;

// A key the file can hold and give back: one word of visible characters, not read as a comment.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > PrefStore::kMaxKeyLength || key.front() == '#') return false;
    for (char c : key) {
        auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f) return false;
    }
    return true;
}
}  // namespace

void PrefStore::Load(const std::filesystem::path& file) {
    file_ = file;
    write_ = nullptr;
    values_.clear();
    dirty_ = false;
    unreadable_ = false;
    FileRead read = ReadRegularFile(file, kMaxFileBytes);
    if (read.status == ReadStatus::Missing) return;  // a fresh installation
    if (read.status != ReadStatus::Ok) {
        // Whatever the file holds stays as it is: this run plays on defaults and saves nothing.
        unreadable_ = true;
        platform::LogError(file.string() + " " + Describe(read.status) + "; playing on defaults, progress of this run is not saved");
        return;
    }
    Parse(read.bytes, file.string());
}

void PrefStore::UseBackend(const std::string& name, const std::string& text,
                           std::function<bool(const std::string&)> write) {
    file_ = name;
    write_ = std::move(write);
    values_.clear();
    dirty_ = false;
    unreadable_ = false;
    Parse(text, name);
}

void PrefStore::Parse(std::string_view text, const std::string& name) {
    int lineNo = 0;
    int damaged = 0;
    // Lines as std::getline gives them: a last line without its newline counts, and nothing
    // follows a final newline.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t newline = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, newline - at));
        at = newline + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        std::size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        bool ok = space != std::string::npos && ValidKey(key);
        long long v = 0;
        if (ok) {
            const char* start = line.c_str() + space + 1;
            char* end = nullptr;
            errno = 0;
            v = std::strtoll(start, &end, 10);
            ok = end != start && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
        }
        if (!ok) {
            ++damaged;
            platform::LogError(name + ":" + std::to_string(lineNo) + ": damaged preference line skipped");
            continue;
        }
        values_[key] = static_cast<int32_t>(v);
    }
    // Keep what was readable and write a clean store at the next save.
    if (damaged) dirty_ = true;
}

std::string PrefStore::Serialise() const {
    std::string out = "# gleaner preferences\n";
    for (auto& [k, v] : values_) out += k + " " + std::to_string(v) + "\n";
    return out;
}

bool PrefStore::SaveIfChanged() {
    if (!dirty_ || file_.empty() || unreadable_) return true;
    const std::string text = Serialise();
    // One line before and one after, with the checksum `cksum` gives for the file: a run killed
    // at any moment shows which store it may have left (the kill test reads them).
    const std::string written = std::to_string(Cksum(text)) + " " + std::to_string(text.size());
    if (!failing_) platform::Log("prefs saving " + written);
    if (write_ ? !write_(text) : !WriteFileAtomically(file_, text)) {
        // Tried again at every frame end: one line for the whole stretch of failures.
        if (!failing_) platform::LogError("cannot write preferences to " + file_.string());
        failing_ = true;
        return false;
    }
    platform::Log("prefs saved " + written);
    dirty_ = false;
    failing_ = false;
    return true;
}

int32_t PrefStore::Get(std::string_view key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PrefStore::Set(std::string_view key, int32_t value) {
    if (!ValidKey(key)) {
        platform::LogError("preference key '" + std::string(key) +
                           "' refused: a key is 1 to 200 visible characters without spaces, not starting with #");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

PrefStore* CurrentPrefs() { return gPrefs; }
void SetCurrentPrefs(PrefStore* prefs) { gPrefs = prefs; }

}  // namespace engine

namespace platform {

int32_t GetPref(std::string_view key, int32_t fallback) {
    auto* p = engine::CurrentPrefs();
    return p ? p->Get(key, fallback) : fallback;
}
void SetPref(std::string_view key, int32_t value) {
    if (auto* p = engine::CurrentPrefs()) p->Set(key, value);
}
bool HasPref(std::string_view key) {
    auto* p = engine::CurrentPrefs();
    return p && p->Has(key);
}
bool PrefsUnreadable() {
    auto* p = engine::CurrentPrefs();
    return p && p->Unreadable();
}

}  // namespace platform

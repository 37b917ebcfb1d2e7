#pragma once
// The preference store: key to 32-bit integer in memory, written to a file at the end of a
// frame that changed it. The file is one "KEY VALUE" line per entry.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    /// Longest key the store takes.
    static constexpr std::size_t kMaxKeyLength = 200;
    /// Largest store file read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    /// Reads `file`; a missing file is an empty store, a damaged one keeps its readable entries.
    /// One that is there but cannot be read (permissions, not a regular file, too large) leaves
    /// the store on defaults, and the file is then never written over.
    void Load(const std::filesystem::path& file);
    /// Keeps the store outside the file system (the browser's localStorage): reads `text` as a
    /// file's text named `name` in messages, and hands later saves to `write` (true: stored).
    void UseBackend(const std::string& name, const std::string& text, std::function<bool(const std::string&)> write);
    /// Writes the store when it changed since the last save; true when nothing had to be written or it was.
    bool SaveIfChanged();
    int32_t Get(std::string_view key, int32_t fallback) const;
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void Set(std::string_view key, int32_t value);
    /// The file text of the current entries.
    std::string Serialise() const;
    const std::filesystem::path& File() const { return file_; }
    /// Whether the file could not be read at Load, so that nothing is saved this run.
    bool Unreadable() const { return unreadable_; }

private:
    void Parse(std::string_view text, const std::string& name);
    std::map<std::string, int32_t, std::less<>> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
    bool failing_ = false;  // the last save failed and said so
    bool unreadable_ = false;
    std::function<bool(const std::string&)> write_;
};

PrefStore* CurrentPrefs();
void SetCurrentPrefs(PrefStore* prefs);

}  // namespace engine

#pragma once
// The preference store: key to 32-bit integer in memory, written to a file at the end of a
// frame that changed it. The file is one "KEY VALUE" line per entry.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    /// Reads `file`; a missing file is an empty store, a damaged one keeps its readable entries.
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

private:
    void Parse(std::istream& in, const std::string& name);
    std::map<std::string, int32_t, std::less<>> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
    bool failing_ = false;  // the last save failed and said so
    std::function<bool(const std::string&)> write_;
};

PrefStore* CurrentPrefs();
void SetCurrentPrefs(PrefStore* prefs);

}  // namespace engine

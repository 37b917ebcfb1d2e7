#pragma once
// The game's data folder: preferences and the game's own local files live here, and only here.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes `content` to `path` through a temporary file, flushed and renamed over the old one,
/// so that a crash leaves the old file or the new one, never a mix. `beforeRename` (tests)
/// may return false to stop as a crash would, leaving the temporary file behind.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         const std::function<bool()>& beforeRename = {});

/// Largest file the game reads from its resources or a scenario: the biggest shipped one is far smaller.
inline constexpr std::size_t kMaxReadBytes = 16u << 20;
/// Largest file the game reads from its data folder (preferences, the layout tool's file).
inline constexpr std::size_t kMaxDataFileBytes = 1u << 20;

/// How a read of a file went.
enum class ReadStatus {
    Ok,
    Missing,     ///< no file of that name
    NotRegular,  ///< a folder, FIFO, device or socket: never waited on
    TooLarge,    ///< more than the limit
    Unreadable,  ///< there but not readable (permissions, an I/O error)
};

/// Text of a ReadStatus for messages ("is not a regular file").
const char* Describe(ReadStatus status);

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  ///< the whole file when status is Ok
};

/// The bytes of the regular file at `path`, at most `limit` of them, in one read (streaming is
/// slow in the browser). A FIFO or device is refused without blocking on it.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

/// The bytes of the file at `path` (as ReadRegularFile), or none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit = kMaxReadBytes);

/// A fresh, empty folder of its own in the system's temporary folder, named STEM-XXXXXX and
/// removed with all it holds when this goes; for runs that must not touch the player's data.
/// `Path()` is empty when no folder could be made.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view stem = "gleaner");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// `wanted` when a file can be written in it (it is created when missing); otherwise a folder
/// of this user in `temp` (the system's temporary folder), with `notice` set to the one line
/// that tells the player where this session keeps its records. `wanted` again, with a notice,
/// when neither can be written.
std::filesystem::path WritableDataFolder(const std::filesystem::path& wanted, const std::filesystem::path& temp,
                                         std::string& notice);

/// The preference store's file in the data folder; game files may not use the name.
inline constexpr const char* kPrefsFile = "prefs.txt";
/// The folder of the data folder where recordings of runs are kept.
inline constexpr const char* kReplayFolder = "replays";

class DataFolder {
public:
    /// Uses `root`, creating it when missing.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    /// A plain file name: no folder parts, no "..", nothing hidden or empty.
    static bool IsPlainName(std::string_view name);
    /// The full path of `name`, or none (and a log line) when the name could leave the folder.
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;
    /// Called after each game file written (the browser build syncs its storage then).
    void SetWriteListener(std::function<void()> listener) { written_ = std::move(listener); }
    void Written() const {
        if (written_) written_();
    }

private:
    std::filesystem::path root_;
    std::function<void()> written_;
};

/// The data folder of the booted engine.
DataFolder* CurrentDataFolder();
void SetCurrentDataFolder(DataFolder* folder);

}  // namespace engine

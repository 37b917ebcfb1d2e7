#pragma once
// The resource store: extensionless paths under assets/, the kind asked for picks the file.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ResourceStore {
public:
    /// Looks for assets/ beside the binary, in an installed share folder, then, for a binary of
    /// the build tree, in the source tree.
    void FindRoot();
    /// Whether a binary in `exeFolder` belongs to the build tree `buildTree` (empty: none does);
    /// only such a binary reads the source tree (its assets, the test content).
    static bool InBuildTree(const std::filesystem::path& exeFolder, const std::filesystem::path& buildTree);
    /// The folders FindRoot tries, in order, for a binary in `exeFolder`.
    static std::vector<std::filesystem::path> RootCandidates(const std::filesystem::path& exeFolder,
                                                             const std::filesystem::path& buildTree,
                                                             const std::filesystem::path& sourceAssets);
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }
    /// Adds a folder that every store of this process searches after its root: test content,
    /// which the game's own download leaves out. Call before the first read.
    static void AddFallbackRoot(std::filesystem::path root);
    /// Replaces or adds the text resource `path` for this run only.
    void OverrideText(std::string path, std::string text) { overrides_[std::move(path)] = std::move(text); }
    /// Text files, templates and scenes can be replaced; pictures and clips cannot.
    static bool Overridable(std::string_view extension) { return extension == ".txt" || extension == ".json"; }
    /// The bytes of PATH + extension (".txt", ".json", ".png", ".jpg", ".wav"), or none; logs the miss when asked.
    std::optional<std::string> Read(std::string_view path, std::string_view extension, bool logMissing = true) const;
    /// Whether PATH + extension exists (overrides count for ".txt").
    bool Exists(std::string_view path, std::string_view extension) const;
    /// The extension of the picture file PATH names: ".png" first, then ".jpg"; empty when there
    /// is neither.
    std::string_view PictureExtension(std::string_view path) const;
    bool PictureExists(std::string_view path) const { return !PictureExtension(path).empty(); }
    /// Width and height in pixels of the picture PATH, from its header; none when it is missing
    /// or neither PNG nor JPEG.
    std::optional<std::pair<int, int>> PictureSize(std::string_view path) const;
    /// The file PATH + extension names in messages ("assets/Fbx/S01.json").
    std::string FileName(std::string_view path, std::string_view extension) const;

private:
    static bool SafePath(std::string_view path);
    static std::vector<std::filesystem::path>& FallbackRoots();
    /// The folders searched for a resource file, root first.
    std::vector<std::filesystem::path> Roots() const;
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

/// Width and height from the header of PNG bytes; none when they are no PNG or cut short.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes);
/// Width and height from the frame header of JPEG bytes; none when they are no JPEG or cut short.
std::optional<std::pair<int, int>> JpegSize(std::string_view bytes);

ResourceStore* CurrentResources();
void SetCurrentResources(ResourceStore* store);

}  // namespace engine

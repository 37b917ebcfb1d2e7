#pragma once
// The browser build's level pack: every level file in one blob, a thirtieth of the text. A file
// written exactly as the level generator writes it is stored as its record values, range coded
// each in the context of the record before; any other file is stored as it is, so unpacking
// always gives back every byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

/// One file of a pack.
struct PackedFile {
    std::string path;   ///< relative to the packed folder, '/' between parts ("LevelE/01_01_L19.txt")
    std::string bytes;  ///< the file's contents
};

/// Whether `text` is in the generator's exact form, so that a pack stores it as record columns:
/// lines `"TTT,NNNN,000,XXXXX,00000,ZZZZZ,0000,YYYY,0000,050,050,050,*"+` with a template of
/// `Fbx/S01…S08, B01…B04`, running numbers from 0001, x and z multiples of 10, z never falling,
/// a turn that is a multiple of 150, then a line holding a single ','; every line ends in "\n".
bool IsCompactLevel(std::string_view text);

/// The pack of `files`, in their order; each file under 4 GB.
std::string PackLevels(const std::vector<PackedFile>& files);

/// The files of a pack in the order they were packed, or none with `error` saying what is wrong
/// and where (corrupt or truncated packs, paths that would leave the folder).
std::optional<std::vector<PackedFile>> UnpackLevels(std::string_view pack, std::string& error);

}  // namespace levels

// The level-record reader and writer: any level text or layout file reads without fault, and a
// record the writer makes from any transform reads back as one piece.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelRecords.h"

namespace {
float FloatAt(const uint8_t* data, std::size_t size, std::size_t at) {
    float f = 0;
    if (at + sizeof f <= size) std::memcpy(&f, data + at, sizeof f);
    return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    levels::ReadRecords(levels::CleanLevelResource(text));

    std::vector<std::string> lines;
    for (std::string_view rest = text; !rest.empty();) {
        std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    levels::ReadRecords(levels::CleanLayoutFile(lines));

    // The first 36 bytes as nine floats of a transform, the rest as the object's name.
    levels::PieceSnapshot piece;
    piece.name = size > 36 ? std::string(text.substr(36)) : "S01";
    if (piece.name.size() < 3) piece.name += "S01";
    float f[9];
    for (int i = 0; i < 9; ++i) f[i] = FloatAt(data, size, static_cast<std::size_t>(i) * 4);
    piece.worldPosition = {f[0], f[1], f[2]};
    piece.worldEuler = {f[3], f[4], f[5]};
    piece.localScale = {f[6], f[7], f[8]};
    const std::string line = levels::WriteRecordLine(piece, static_cast<int>(size));
    const std::vector<levels::LevelRecord> back = levels::ReadRecords(levels::CleanLayoutFile({line, ","}));
    // A name with the format's own separators or edge characters may split the record; any
    // other name gives one piece back.
    if (piece.name.substr(0, 3).find_first_of(",*\"+ \t\r\n'z") == std::string::npos &&
        levels::RecordCode(piece.name).find_first_of(",*\"+ \t\r\n'z") == std::string::npos) {
        int pieces = 0;
        for (const auto& r : back) pieces += r.kind == levels::RecordKind::Piece;
        if (pieces != 1) std::abort();
    }
    return 0;
}

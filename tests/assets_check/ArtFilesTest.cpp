// The committed pictures, sounds and table materials: every row of assets/README.md names a file
// that exists with the size and format it states, and every resource the game asks for by a fixed
// path is among them. File headers are read here, clips also by the engine's reader: the tool that
// makes the files is not needed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceStore.h"

namespace {

// Checks the committed assets against the table in assets/README.md, in both directions. ReadTable
// turns the table into Rows, and the fixture loads them before each test. One test compares every
// listed file's header with its stated size, and two others check that the files named by the game
// and by the JSON data are listed. PngSize and WavLength describe a file in the table's own
// wording, so their result can be compared directly with a row. The last test feeds handmade
// headers to these two readers and needs no files.
struct Row {
    std::string path;  // resource path, no extension
    std::string file;  // file under assets/
    std::string size;  // "WxH", "S.SSS s" or "material"
};

// Strips spaces and backticks from both ends, so " `icon001`" gives "icon001". A cell made only of
// those characters becomes empty.
std::string Trim(std::string s) {
    const auto a = s.find_first_not_of(" `");
    const auto b = s.find_last_not_of(" `");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<Row> ReadTable(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Only lines that open with a backticked first cell are rows, which passes over the
        // table's heading and rule.
        if (line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::size_t start = 1;
        // A cell counts only when " | " follows it. In "| `a` | `a.png` | 1x1 RGBA | note |" the
        // search gives a, a.png and 1x1 RGBA; the last cell ends with the line and is not
        // collected. Starting at 1 steps over the leading bar.
        for (std::size_t bar; (bar = line.find(" | ", start)) != std::string::npos; start = bar + 3)
            cells.push_back(Trim(line.substr(start, bar - start)));
        if (cells.size() >= 3) rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

// PNG stores numbers with the high byte first: 00 00 04 38 is 1080. Each char goes through
// uint8_t, since a signed one of 0x80 or more would spread its sign over the upper bits. The
// caller must make sure that four bytes exist at this position.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// RIFF stores the low byte first: 22 56 00 00 is 0x5622, or 22050. As above, the caller checks the
// bounds.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 16) | (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

/// "WxH RGBA" of an 8-bit RGBA PNG, "WxH palette" of an 8-bit palette one, "WxH 4-bit palette" of
/// one with fewer bits a pixel, or a text saying what is wrong with it.
std::string PngSize(const std::string& b) {
    static const std::string kSignature = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the signature (8) and a whole IHDR chunk (4 length, 4 name, 13 data, 4
    // checksum). The length is tested first, because the fixed offsets read below rely on it.
    if (b.size() < 33 || b.compare(0, 8, kSignature) != 0 || b.compare(12, 4, "IHDR") != 0) return "not a PNG";
    // IHDR's data starts at byte 16: width, height, then bit depth at 24 and colour type at 25.
    // Type 3 is a palette and type 6 is RGBA.
    const int depth = b[24], type = b[25];
    const bool palette = type == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
    if (!palette && !(type == 6 && depth == 8)) return "not 8-bit RGBA or palette";
    const std::string size = std::to_string(Be32(b, 16)) + "x" + std::to_string(Be32(b, 20));
    if (!palette) return size + " RGBA";
    return size + (depth == 8 ? " palette" : " " + std::to_string(depth) + "-bit palette");
}

/// Rates the clip tool stores at.
bool StoreRate(std::uint32_t rate) {
    return rate == 8000 || rate == 11025 || rate == 12000 || rate == 16000 || rate == 22050;
}

/// "0.420 s at 22050 Hz" for an 8-bit mu-law mono WAV at one of the clip tool's rates, whose
/// fact count must agree with its data length, or none with the fault in `why`.
std::optional<std::string> WavLength(const std::string& b, std::string& why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    bool fmtOk = false;
    std::uint32_t rate = 0;
    std::optional<std::uint32_t> frames;
    // Walks the chunks, each an id of four bytes, a length of four and then the body. The loop
    // condition guarantees that id and length can be read.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t length = Le32(b, at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than the file holds ends the walk, so a truncated clip
        // gets the fault at the bottom.
        if (body + length > b.size()) break;
        if (id == "fmt ") {
            // The fields reach 16 bytes into the body, so a shorter chunk is refused before any is
            // read. Format tag 7 is mu-law; the channel count is at 2, the rate at 4 and the bits
            // per sample at 14.
            rate = length >= 16 ? Le32(b, body + 4) : 0;
            fmtOk = length >= 16 && Le16(b, body) == 7 && Le16(b, body + 2) == 1 && StoreRate(rate) &&
                    Le16(b, body + 14) == 8;
            if (!fmtOk) {
                why = "not 8-bit mu-law mono at 8, 11.025, 12, 16 or 22.05 kHz";
                return std::nullopt;
            }
        } else if (id == "fact" && length >= 4) {
            frames = Le32(b, body);
        } else if (id == "data") {
            // The fmt chunk has to come first, as it supplies the rate that the length is divided
            // by. The fact chunk must also precede the data, because this branch ends the walk.
            if (!fmtOk) break;
            if (!frames) {
                why = "no fact chunk before the data";
                return std::nullopt;
            }
            // One channel of 8-bit samples takes one byte a sample, so the sample count and the
            // byte length must be equal.
            if (*frames != length) {
                why = "fact counts " + std::to_string(*frames) + " samples, data holds " + std::to_string(length);
                return std::nullopt;
            }
            if (length == 0) {
                why = "no samples";
                return std::nullopt;
            }
            char text[40];
            // 2205 bytes at 22050 Hz give "0.100 s at 22050 Hz". The rate cannot be zero here,
            // because fmtOk requires one of the accepted rates.
            std::snprintf(text, sizeof text, "%.3f s at %u Hz", static_cast<double>(length) / rate, rate);
            return std::string(text);
        }
        // RIFF pads a chunk of odd length with one byte that its length does not count, so a body
        // of 5 bytes moves the walk on by 6.
        at = body + length + (length & 1);
    }
    why = "no fmt chunk before a whole data chunk";
    return std::nullopt;
}

class ArtFiles : public ::testing::Test {
protected:
    void SetUp() override {
        store.FindRoot();
        std::ifstream in(store.Root() / "README.md", std::ios::binary);
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // table for want of the file.
        ASSERT_TRUE(in) << "assets/README.md is missing";
        std::stringstream text;
        text << in.rdbuf();
        rows = ReadTable(text.str());
        // Keyed by file name with its extension. If a file is listed twice, rows keeps both
        // entries and byPath the later one.
        for (const Row& r : rows) byPath[r.file] = r;
    }

    // The store takes path and extension separately, so "Main/a.png" is read as "Main/a" and
    // ".png". The name must have an extension, otherwise the second substr throws.
    std::optional<std::string> Bytes(const std::string& file) const {
        const auto dot = file.rfind('.');
        return store.Read(file.substr(0, dot), file.substr(dot), false);
    }

    engine::ResourceStore store;
    std::vector<Row> rows;
    std::map<std::string, Row> byPath;
};

TEST_F(ArtFiles, EveryListedFileHasItsStatedSizeAndFormat) {
    // Without this check an empty table would pass, as the loop would have nothing to test.
    ASSERT_FALSE(rows.empty()) << "assets/README.md lists no files";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(r.file.substr(0, r.file.rfind('.')), r.path);
        std::optional<std::string> bytes = Bytes(r.file);
        // The fatal checks in this loop leave the whole test, so the rows after the first such
        // failure are not looked at.
        ASSERT_TRUE(bytes) << "missing";
        const std::string ext = r.file.substr(r.file.rfind('.'));
        if (ext == ".png") {
            EXPECT_EQ(PngSize(*bytes), r.size);
            // The engine's decoder reads every stored form, palettes of fewer bits too.
            const std::optional<engine::Picture> picture = engine::DecodePicture(*bytes, r.file);
            ASSERT_TRUE(picture) << "the engine cannot read it";
            // The stated size must begin with the decoded width and height. The space at the end
            // keeps 108x19 from matching 108x192.
            EXPECT_EQ(r.size.rfind(std::to_string(picture->width) + "x" + std::to_string(picture->height) + " ", 0), 0u);
        } else if (ext == ".jpg") {
            const auto wh = engine::JpegSize(*bytes);
            ASSERT_TRUE(wh) << "not a JPEG";
            EXPECT_EQ(std::to_string(wh->first) + "x" + std::to_string(wh->second) + " JPEG", r.size);
            // A PNG of the same path would be shown in its place.
            EXPECT_FALSE(store.Exists(r.path, ".png")) << "a stale " << r.path << ".png shadows it";
        } else if (ext == ".wav") {
            std::string why;
            std::optional<std::string> length = WavLength(*bytes, why);
            ASSERT_TRUE(length) << why;
            EXPECT_EQ(*length, r.size);
            // stod reads the leading number and stops at the space, so "0.420 s at 22050 Hz" gives
            // 0.42.
            const double seconds = std::stod(*length);
            EXPECT_LT(seconds, 3.0) << "cues are short clips";
            std::string error;
            std::optional<engine::Clip> clip = engine::ParseWav(*bytes, error);
            ASSERT_TRUE(clip) << error;
            // The text is rounded to thousandths of a second, so it may differ from the real
            // length by up to half of one.
            EXPECT_NEAR(static_cast<double>(clip->Frames()) / clip->rate, seconds, 0.0005)
                << "the engine reads every sample";
        } else if (ext == ".json") {
            EXPECT_EQ(r.size, "material");
            // With exceptions turned off, broken JSON gives a discarded value, which is not an
            // object and fails the next check.
            const nlohmann::json j = nlohmann::json::parse(*bytes, nullptr, false);
            ASSERT_TRUE(j.is_object()) << "not a JSON object";
            ASSERT_TRUE(j.contains("color") && j["color"].is_array() && j["color"].size() == 4);
            if (j.contains("picture")) {
                const std::string picture = j["picture"].get<std::string>();
                EXPECT_TRUE(byPath.count(picture + ".png")) << "its picture " << picture << " is not listed";
            }
        } else if (ext == ".ttf") {
            EXPECT_EQ(r.size, "font");
            // The length is given because the tag starts with a zero byte, where a plain literal
            // would end at once.
            EXPECT_EQ(bytes->substr(0, 4), std::string("\0\1\0\0", 4)) << "not a TrueType font";
        } else {
            // A row with any other extension fails, so a new kind of file needs its own branch
            // here.
            ADD_FAILURE() << "unexpected kind " << ext;
        }
    }
}

// Looks names up in the table only. That the listed files exist is checked by the test above.
TEST_F(ArtFiles, EveryResourceTheGameNamesIsListed) {
    std::vector<std::string> named = {"Menu/help_zh.png", "Fonts/DejaVuSans.ttf"};
    for (int k = 1; k <= 4; ++k) {
        const std::string look = "Main/p" + std::to_string(k);
        named.insert(named.end(), {look + "/play_back.jpg", look + "/MyMat_Table.json", look + "/MyMat_TableEdge.json"});
    }
    for (int n = 0; n <= 3; ++n) named.push_back("Main/done_clear_" + std::to_string(n) + "s.png");
    // Numbers are padded to three digits, from icon001 to icon010.
    for (int i = 1; i <= 10; ++i) named.push_back((i < 10 ? "icon00" : "icon0") + std::to_string(i) + ".png");
    for (const char* clip : {"Paired", "Dick", "Reshuffle", "Completed", "GameOver", "Good", "Fail", "Start",
                             "Hint", "NoPair", "Siii"})
        named.push_back(std::string("Sounds/Audio") + clip + ".wav");
    for (const std::string& file : named) EXPECT_TRUE(byPath.count(file)) << file << " is not in assets/README.md";
}

// Appends every non-empty "picture" string at any depth, repeats included. Objects and arrays are
// searched through; any other value ends the descent, and so does the discarded value of a file
// that does not parse.
void CollectPictures(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        // An empty picture draws the plain colour.
        if (auto p = j.find("picture"); p != j.end() && p->is_string() && !p->get<std::string>().empty())
            out.push_back(p->get<std::string>());
        for (const auto& [key, value] : j.items()) CollectPictures(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectPictures(value, out);
    }
}

// A picture split into layers is named by several objects: every one a scene, template or
// material names must be there, or the layer would be missing from the screen.
TEST_F(ArtFiles, EveryPictureTheDataNamesIsListed) {
    int named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store.Root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        std::vector<std::string> pictures;
        CollectPictures(j, pictures);
        for (const std::string& picture : pictures) {
            ++named;
            // The data names a picture without its extension, so either stored format will do.
            EXPECT_TRUE(byPath.count(picture + ".png") || byPath.count(picture + ".jpg"))
                << entry.path().lexically_relative(store.Root()).string() << " names " << picture
                << ", which is not in assets/README.md";
        }
    }
    // Guards against a walk that finds little or nothing and would otherwise pass. Repeated names
    // count each time.
    EXPECT_GT(named, 50);
}

TEST(ArtFileHeaders, FaultsAreNamed) {
    // The lengths are explicit because the pieces contain zero bytes. They add up to 8 + 8 + 13 +
    // 4 = 33, the least that PngSize accepts.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                      std::string("\0\0\x04\x38\0\0\x07\x80\x08\x06\0\0\0", 13) + std::string(4, '\0');
    EXPECT_EQ(PngSize(png), "1080x1920 RGBA");
    const struct {
        int depth, type;
        const char* size;
    } kinds[] = {
        {8, 3, "1080x1920 palette"},
        {4, 3, "1080x1920 4-bit palette"},
        {1, 3, "1080x1920 1-bit palette"},
        {3, 3, "not 8-bit RGBA or palette"},
        {4, 6, "not 8-bit RGBA or palette"},  // RGBA has 8 or 16 bits a channel
        {8, 2, "not 8-bit RGBA or palette"},  // RGB without alpha
    };
    // Reuses the one header and overwrites only the depth and colour type bytes, so the size stays
    // 1080x1920.
    for (const auto& k : kinds) {
        png[24] = static_cast<char>(k.depth);
        png[25] = static_cast<char>(k.type);
        EXPECT_EQ(PngSize(png), k.size) << k.depth << "-bit type " << k.type;
    }
    EXPECT_EQ(PngSize(png.substr(0, 20)), "not a PNG");

    // A header as the clip tool writes it: fmt with cbSize, fact, data.
    auto wav = [](std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::optional<std::uint32_t> fact,
                  std::uint32_t dataBytes, std::uint32_t rate = 22050) {
        // The dots fill the place of the RIFF size, which WavLength does not read.
        std::string b = "RIFF....WAVEfmt ";
        auto put32 = [&b](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff); };
        auto put16 = [&b](std::uint16_t v) { b += char(v & 0xff); b += char(v >> 8); };
        const std::uint16_t frame = static_cast<std::uint16_t>(channels * bits / 8);
        // 18 is the 16 bytes of fixed fields plus the two-byte extension size written as zero on
        // the next line.
        put32(18); put16(format); put16(channels); put32(rate); put32(rate * frame); put16(frame); put16(bits);
        put16(0);
        if (fact) { b += "fact"; put32(4); put32(*fact); }
        b += "data";
        put32(dataBytes);
        b += std::string(dataBytes, '\0');
        return b;
    };
    // In the case cut to 80 bytes, the headers take 58 (12 RIFF, 26 fmt, 12 fact, 8 data), so 22
    // of the 2205 promised bytes remain and the data chunk is not whole.
    const struct {
        std::string bytes;
        const char* why;  // the length when it is read
    } cases[] = {
        {wav(7, 1, 8, 2205, 2205), "0.100 s at 22050 Hz"},
        {wav(7, 1, 8, 800, 800, 8000), "0.100 s at 8000 Hz"},
        {wav(7, 1, 8, 800, 800, 9000), "not 8-bit mu-law mono at 8, 11.025, 12, 16 or 22.05 kHz"},
        {wav(7, 2, 8, 2205, 4410), "not 8-bit mu-law mono at 8, 11.025, 12, 16 or 22.05 kHz"},
        {wav(7, 1, 16, 2205, 4410), "not 8-bit mu-law mono at 8, 11.025, 12, 16 or 22.05 kHz"},
        {wav(1, 1, 16, 2205, 4410), "not 8-bit mu-law mono at 8, 11.025, 12, 16 or 22.05 kHz"},
        {wav(7, 1, 8, std::nullopt, 2205), "no fact chunk before the data"},
        {wav(7, 1, 8, 2000, 2205), "fact counts 2000 samples, data holds 2205"},
        {wav(7, 1, 8, 0, 0), "no samples"},
        {wav(7, 1, 8, 2205, 2205).substr(0, 80), "no fmt chunk before a whole data chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        std::optional<std::string> length = WavLength(c.bytes, why);
        // The expected text itself tells a readable clip from a fault. The space in " Hz" matters,
        // because one of the fault texts ends in "kHz".
        if (std::string(c.why).ends_with(" Hz")) {
            ASSERT_TRUE(length) << why;
            EXPECT_EQ(*length, c.why);
        } else {
            EXPECT_FALSE(length);
            EXPECT_EQ(why, c.why);
        }
    }
}

}  // namespace

/*
 * Bakes a fixed set of characters from a TrueType font into one coverage bitmap and lays out
 * strings as textured quads that point into it. The bitmap holds the packed glyphs on top and a
 * hand-drawn replacement box below, and a lookup falls back to that box, so layout works even when
 * no font was read. Metrics are kept at the bake size and scaled per text. Bitmap rows run
 * downwards while positions and texture coordinates run upwards, so layout flips the sign wherever
 * the two meet.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/files/DataFolder.h"
#include "engine/resources/ResourceStore.h"
#include "platform/log.h"

namespace engine {
namespace {
using platform::TextAnchor;
using platform::UiVertex;
using platform::Vec3;

// Rows below this line are kept out of the packing for the replacement box.
constexpr int kPackHeight = FontAtlas::kSize - 64;
constexpr uint32_t kBreak = '\n';

// A run of consecutive code points: {160, 96} covers 160 to 255.
struct Wanted {
    uint32_t first;
    int count;
};
// Latin text, punctuation, and the few symbols the game's texts may carry. The font in the
// assets is cut down to these (tools/art/fonts.py): keep the two lists alike.
constexpr Wanted kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 8}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}};

const std::pair<const char*, TextAnchor> kAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
}  // namespace

// The font is chosen on the first call and kept for the process: setting another current store
// later does not bake again. The temporary store only serves to find a root.
const FontAtlas& FontAtlas::Get() {
    static const FontAtlas atlas([] {
        // The assets of the booted engine, else the game's own (a test's small asset folder or
        // no engine at all).
        std::error_code ec;
        if (const ResourceStore* store = CurrentResources();
            store && std::filesystem::is_regular_file(store->Root() / kFontResource, ec))
            return (store->Root() / kFontResource).string();
        ResourceStore found;
        found.FindRoot();
        return (found.Root() / kFontResource).string();
    }());
    return atlas;
}

FontAtlas::FontAtlas(const std::string& fontFile) : bitmap_(static_cast<std::size_t>(kSize) * kSize, 0) {
    // Drawn before anything can fail, because each early return below leaves no ranges and so
    // makes every lookup give the box. The packer clears only the kPackHeight rows it is given, so
    // the box outlives the baking.
    MakeBox();
    const std::string bytes = ReadWholeFile(fontFile).value_or(std::string());
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    stbtt_fontinfo font;
    if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        platform::LogError("font '" + fontFile + "' cannot be read; texts show as boxes");
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    // Maps the em square, not ascent to descent, to kBakeEm pixels, which is what makes a font
    // size in LayoutText an em size.
    float scale = stbtt_ScaleForMappingEmToPixels(&font, kBakeEm);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    std::vector<stbtt_pack_range> packRanges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // The packer writes straight into these arrays, so they are given their full size first and
    // must live until their glyphs are copied out below.
    for (auto& w : kRanges) packed.emplace_back(static_cast<std::size_t>(w.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range r{};
        // The macro negates the size, which tells stb_truetype to map the em. A positive size
        // would fit ascent to descent into 48 pixels and disagree with the line metrics above.
        r.font_size = STBTT_POINT_SIZE(kBakeEm);
        r.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        r.num_chars = kRanges[i].count;
        r.chardata_for_range = packed[i].data();
        packRanges.push_back(r);
    }
    stbtt_pack_context pc;
    // The single pixel of padding keeps neighbouring glyphs apart in the bitmap.
    if (!stbtt_PackBegin(&pc, bitmap_.data(), kSize, kPackHeight, kSize, 1, nullptr)) return;
    int ok = stbtt_PackFontRanges(&pc, data.data(), 0, packRanges.data(), static_cast<int>(packRanges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) platform::LogError("font '" + fontFile + "': some glyphs did not fit the atlas");
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        // The glyphs of all ranges lie in one array, and index is where a range begins: the first
        // range takes 0 to 94, the second starts at 95, the third at 191.
        ranges_.push_back({kRanges[i].first, kRanges[i].count, glyphs_.size()});
        for (int k = 0; k < kRanges[i].count; ++k) {
            const stbtt_packedchar& p = packed[i][static_cast<std::size_t>(k)];
            // Glyph 0 is the font's own sign for a missing character; such code points show as the
            // box instead.
            bool present = stbtt_FindGlyphIndex(&font, static_cast<int>(kRanges[i].first) + k) != 0;
            Glyph g = box_;
            if (present) {
                g.x0 = p.x0, g.y0 = p.y0, g.x1 = p.x1, g.y1 = p.y1;
                g.xoff = p.xoff, g.yoff = p.yoff;
                g.width = p.xoff2 - p.xoff, g.height = p.yoff2 - p.yoff;
                g.advance = p.xadvance;
            }
            glyphs_.push_back(g);
            if (!present) glyphs_.back().advance = -1;  // marks "shown as the box"
        }
    }
    loaded_ = true;
}

// An outlined rectangle below the packed glyphs: what a character the font lacks shows as.
void FontAtlas::MakeBox() {
    // kPackHeight is 448, so the box covers rows 456 to 489 and columns 4 to 27, inside the bitmap
    // and clear of the packed area.
    const int w = 24, h = 34, x = 4, y = kPackHeight + 8, stroke = 3;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (r < stroke || r >= h - stroke || c < stroke || c >= w - stroke)
                bitmap_[static_cast<std::size_t>(y + r) * kSize + static_cast<std::size_t>(x + c)] = 255;
    box_.x0 = x, box_.y0 = y, box_.x1 = x + w, box_.y1 = y + h;
    // yoff is measured downwards from the baseline to the top edge, so minus the height stands the
    // box on the baseline.
    box_.xoff = 3, box_.yoff = -static_cast<float>(h);
    box_.width = w, box_.height = h;
    // Three pixels of space on either side of the 24 wide box.
    box_.advance = w + 6;
}

const Glyph& FontAtlas::Find(uint32_t codePoint) const {
    for (auto& r : ranges_)
        if (codePoint >= r.first && codePoint < r.first + static_cast<uint32_t>(r.count)) {
            // 'A' (65) in the range from 32 is glyph 33. For a marked glyph box_ itself is
            // returned, not the copy in the array, since the copy's advance is -1 and Has compares
            // addresses.
            const Glyph& g = glyphs_[r.index + (codePoint - r.first)];
            return g.advance < 0 ? box_ : g;
        }
    return box_;
}

bool FontAtlas::Has(uint32_t codePoint) const { return &Find(codePoint) != &box_; }

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC
        // starts with 2, grows to 0x82 and ends as 0x20AC. A stray continuation byte gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text is bad too, which also keeps the loop below
        // within the string.
        bool good = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; good && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) good = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character right after a broken lead survives: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The match is exact, case included; out keeps its old value when no name fits.
bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
    for (auto& [n, a] : kAnchorNames)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

const char* TextAnchorName(TextAnchor a) {
    for (auto& [n, v] : kAnchorNames)
        if (v == a) return n;
    return "MiddleCenter";
}

TextLayout LayoutText(std::string_view text, int fontSize, TextAnchor anchor, const Vec3& rectSize, const Vec3& pivot,
                      const platform::Color& color) {
    const FontAtlas& atlas = FontAtlas::Get();
    // Size 24 gives a scale of 0.5; a negative size counts as 0 and collapses the text.
    const float scale = static_cast<float>(std::max(fontSize, 0)) / FontAtlas::kBakeEm;
    const float lineHeight = atlas.LineHeight() * scale;
    std::vector<uint32_t> chars = DecodeUtf8(text);

    // Line widths first: alignment needs them before any quad is placed.
    std::vector<float> widths(1, 0.0f);
    for (uint32_t c : chars) {
        if (c == kBreak) widths.push_back(0.0f);
        else widths.back() += atlas.Find(c).advance * scale;
    }
    TextLayout out;
    out.size = {*std::max_element(widths.begin(), widths.end()), lineHeight * static_cast<float>(widths.size()), 0};

    // Needs the enum to count row by row from UpperLeft as 0, three to a row: 7 is row 2, column
    // 1.
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // With a 200 by 100 rectangle and a centred pivot, left is -100 and bottom -50; a text 20 high
    // in the middle row then has its top at -50 + 60 = 10.
    float left = -pivot.x * rectSize.x, bottom = -pivot.y * rectSize.y;
    float top = row == 0   ? bottom + rectSize.y
                : row == 1 ? bottom + (rectSize.y + out.size.y) * 0.5f
                           : bottom + out.size.y;
    auto lineStart = [&](std::size_t line) {
        // Negative when the line is wider than the rectangle: centred text then sticks out equally
        // on both sides, right-aligned text on the left.
        float slack = rectSize.x - widths[line];
        return left + (column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack);
    };
    std::size_t line = 0;
    float penX = lineStart(0);
    float baseline = top - atlas.Ascent() * scale;
    const float inv = 1.0f / static_cast<float>(FontAtlas::kSize);
    out.quads.reserve(chars.size() * 4);
    for (uint32_t c : chars) {
        UiVertex v;
        v.color = color;
        if (c == kBreak) {
            // A break keeps its place in the vertex order as an empty quad at the line's end.
            v.position = {penX, baseline, 0};
            // Four vertices for every code point keep vertex / 4 equal to the character's index,
            // which a skipped break would shift.
            for (int k = 0; k < 4; ++k) out.quads.push_back(v);
            ++line;
            penX = lineStart(line);
            baseline -= lineHeight;
            continue;
        }
        const Glyph& g = atlas.Find(c);
        float x0 = penX + g.xoff * scale, y1 = baseline - g.yoff * scale;
        float x1 = x0 + g.width * scale, y0 = y1 - g.height * scale;
        float u0 = static_cast<float>(g.x0) * inv, u1 = static_cast<float>(g.x1) * inv;
        // Bitmap row 0 is at v = 1, so the glyph's upper edge gets the larger v.
        float vTop = 1.0f - static_cast<float>(g.y0) * inv, vBottom = 1.0f - static_cast<float>(g.y1) * inv;
        // Bottom left, top left, top right, bottom right.
        const float corners[4][4] = {{x0, y0, u0, vBottom}, {x0, y1, u0, vTop}, {x1, y1, u1, vTop}, {x1, y0, u1, vBottom}};
        for (auto& k : corners) {
            v.position = {k[0], k[1], 0};
            v.u = k[2];
            v.v = k[3];
            out.quads.push_back(v);
        }
        penX += g.advance * scale;
    }
    return out;
}

}  // namespace engine

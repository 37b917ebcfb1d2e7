#pragma once
// The font atlas: DejaVu Sans baked once with stb_truetype into an 8-bit coverage bitmap, and
// the text layout that turns a string into glyph quads. Works without a window; the renderer
// uploads Bitmap() as a one-channel texture and draws the quads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace engine {

/// One baked glyph: its place in the atlas (pixels) and its metrics at the bake size.
struct Glyph {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< atlas pixels, y down
    float xoff = 0, yoff = 0;            ///< from the pen to the top-left corner, bake pixels, y down
    float width = 0, height = 0;         ///< quad size, bake pixels
    float advance = 0;                   ///< pen advance, bake pixels
};

class FontAtlas {
public:
    static constexpr int kSize = 512;         ///< atlas width and height, pixels
    static constexpr float kBakeEm = 48.0f;  ///< em size the glyphs are baked at, pixels

    /// The interface font under the resource store's root.
    static constexpr const char* kFontResource = "Fonts/DejaVuSans.ttf";
    /// The process's atlas, baked on first use from the interface font in the assets.
    static const FontAtlas& Get();
    /// Bakes from a TrueType file; a missing or unreadable file gives plain boxes (logged once).
    explicit FontAtlas(const std::string& fontFile);

    /// Coverage bitmap, kSize x kSize bytes, row 0 at the top.
    const std::vector<uint8_t>& Bitmap() const { return bitmap_; }
    /// Whether the font file was read; false: every glyph is a box.
    bool Loaded() const { return loaded_; }
    /// The glyph of a code point, or the replacement box when the font lacks it.
    const Glyph& Find(uint32_t codePoint) const;
    /// Whether the atlas holds this code point (false: it shows as the box).
    bool Has(uint32_t codePoint) const;
    /// Baseline-to-baseline distance, ascent and descent (negative), at the bake size.
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Ascent() const { return ascent_; }

private:
    struct Range {
        uint32_t first;
        int count;
        std::size_t index;  // of its first glyph in glyphs_
    };
    void MakeBox();

    std::vector<uint8_t> bitmap_;
    std::vector<Range> ranges_;
    std::vector<Glyph> glyphs_;
    Glyph box_;
    bool loaded_ = false;
    float ascent_ = 38, descent_ = -10, lineGap_ = 0;
};

/// A laid-out text.
struct TextLayout {
    /// Four vertices per character (line breaks included), pixels relative to the rectangle's
    /// pivot, y up; texture coordinates into the atlas (v up, 0 at the bitmap's bottom row).
    std::vector<platform::UiVertex> quads;
    /// Width of the widest line and height of all lines, pixels.
    platform::Vec3 size;
};

/// Lays out UTF-8 `text` at `fontSize` em pixels inside a rectangle of `rectSize` whose pivot is
/// at fractions `pivot`, aligned by `anchor`. Lines do not wrap.
TextLayout LayoutText(std::string_view text, int fontSize, platform::TextAnchor anchor, const platform::Vec3& rectSize,
                      const platform::Vec3& pivot, const platform::Color& color);

/// The code points of UTF-8 text; a broken sequence gives U+FFFD for each bad byte.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

/// The TextAnchor named `name` ("UpperLeft" … "LowerRight"), or none.
bool ParseTextAnchor(std::string_view name, platform::TextAnchor& out);
/// The name of a TextAnchor as data files spell it ("MiddleCenter").
const char* TextAnchorName(platform::TextAnchor a);

}  // namespace engine

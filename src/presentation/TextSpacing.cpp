/*
 * Shifts the characters of a rebuilt text mesh in both of its forms, the stream with six vertices
 * per character and the quad list with four. Lines cuts the text into stream ranges; ModifyMesh
 * walks them and copies each shifted vertex to its quad corner.
 */
#include "presentation/TextSpacing.h"

#include "platform/log.h"

GLEANER_REGISTER(TextSpacing) {
    GLEANER_PUBLIC(_textSpacing);
}

std::vector<LineMy> TextSpacing::Lines(const std::string& text) {
    std::vector<std::string> parts{""};
    for (char ch : text) {
        if (ch == '\n') parts.emplace_back();
        else parts.back() += ch;
    }
    std::vector<LineMy> lines;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int length = static_cast<int>(parts[i].size());
        // Ranges join without gaps: "ab" and "cd" split by a break give 0 to 17, break included,
        // and 18 to 29.
        int start = i == 0 ? 0 : lines.back().EndVertexIndex() + 1;
        // Every line but the last counts its break; a single line counts one more all the same.
        bool last = i + 1 == parts.size() && parts.size() >= 2;
        lines.emplace_back(start, last ? length : length + 1);
    }
    return lines;
}

void TextSpacing::ModifyMesh(platform::UiMesh& mesh) {
    if (!Enabled() || mesh.stream.empty()) return;
    auto* text = Object().GetComponent<platform::Text>();
    if (!text) {
        platform::LogError("Missing Text component");
        return;
    }
    const int streamSize = static_cast<int>(mesh.stream.size());
    for (const LineMy& line : Lines(text->GetText())) {
        // Begins at the second character, so the first stays put; the third has k = 2 and moves by
        // two spacings.
        for (int j = line.StartVertexIndex() + 6; j <= line.EndVertexIndex(); ++j) {
            // A range can run past the mesh, since a single line is counted one character longer
            // than it is.
            if (j < 0 || j >= streamSize) continue;
            int k = (j - line.StartVertexIndex()) / 6;
            platform::UiVertex& v = mesh.stream[static_cast<std::size_t>(j)];
            v.position.x += _textSpacing * static_cast<float>(k);
            // The quad list holds each corner once: corners 3 and 5 of the stream repeat 2 and 0.
            int corner = j % 6;
            // Stream vertex 10 is corner 4 of character 1 and goes to quad vertex 1 * 4 + 3 = 7;
            // the repeated corners keep -1 and are skipped.
            int quad = -1;
            if (corner <= 2) quad = (j / 6) * 4 + corner;
            else if (corner == 4) quad = (j / 6) * 4 + 3;
            if (quad >= 0 && quad < static_cast<int>(mesh.quads.size())) mesh.quads[static_cast<std::size_t>(quad)] = v;
        }
    }
}

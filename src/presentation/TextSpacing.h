#pragma once
// Widens the letter spacing of the interface text on its object: each time the text's mesh is
// rebuilt, every character after the first of a line moves right by one more spacing.

#include <vector>

#include "presentation/LineMy.h"
#include "platform/ui.h"

class TextSpacing : public platform::MeshModifier {
    GLEANER_CLASS(TextSpacing);

    /// Extra offset per character, in the text's local pixels.
    float _textSpacing = 1;

    void ModifyMesh(platform::UiMesh& mesh) override;

    /// The lines of `text` as the spacing counts them (a line break counts as a character of its line).
    static std::vector<LineMy> Lines(const std::string& text);
};

#pragma once
// One line of a text as the letter spacing sees it: its first and last stream vertex and the
// count between, six stream vertices per character.

struct LineMy {
    /// A line starting at stream index `start` with `characters` characters.
    LineMy(int start, int characters)
        : _startVertexIndex(start), _endVertexIndex(start + 6 * characters - 1), _vertexCount(6 * characters) {}

    int StartVertexIndex() const { return _startVertexIndex; }
    int EndVertexIndex() const { return _endVertexIndex; }
    int VertexCount() const { return _vertexCount; }

private:
    int _startVertexIndex;
    int _endVertexIndex;
    int _vertexCount;
};

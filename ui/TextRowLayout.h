#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qordale {

// One line of a text view, laid out in the font selected into a device context: its
// characters, the byte at which each begins, and where each is drawn. A tab advances to
// the next multiple of the tab width, as in an edit box.
struct TextRow {
    std::wstring glyphs;              // the characters, tabs as spaces
    std::vector<std::size_t> starts;  // byte offset of each character, then the line's length
    std::vector<int> advances;        // width of each character, as ExtTextOutW takes them
    std::vector<int> lefts;           // x of each character, then of the line's end

    std::size_t CharCount() const { return glyphs.size(); }
    int Width() const { return lefts.back(); }
    // Index of the character boundary at byte `offset` (a boundary, or the line's length).
    std::size_t BoundaryAtByte(std::size_t offset) const;
    // The character boundary nearest to x, as a click or an Up key picks it.
    std::size_t BoundaryNearest(int x) const;
    // The character drawn at x, clamped to the line; CharCount() for an empty line.
    std::size_t CharAt(int x) const;
};

TextRow LayOutRow(HDC dc, std::string_view bytes, int tabWidth);

}  // namespace qordale

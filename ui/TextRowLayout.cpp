/*
 * Lays out one line of GBK bytes and answers where a byte offset or an x falls in it. LayOutRow
 * fills parallel arrays indexed by character; `starts` and `lefts` hold one entry more, for the
 * line's end, and both ascend, so the lookups are binary searches.
 */
#include "TextRowLayout.h"

#include <algorithm>

#include "GbkCharacters.h"
#include "GbkDecode.h"

namespace qordale {

std::size_t TextRow::BoundaryAtByte(std::size_t offset) const {
    return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), offset) -
                                    starts.begin());
}

std::size_t TextRow::BoundaryNearest(int x) const {
    const auto after = std::upper_bound(lefts.begin(), lefts.end(), x);
    if (after == lefts.begin())
        return 0;
    if (after == lefts.end())
        return CharCount();
    const auto before = after - 1;
    // A tie goes to the right: between edges at 10 and 20, x = 15 picks 20.
    const auto nearest = x - *before < *after - x ? before : after;
    return static_cast<std::size_t>(nearest - lefts.begin());
}

std::size_t TextRow::CharAt(int x) const {
    if (glyphs.empty())
        return 0;
    // The last character whose left edge is at or before x.
    const auto after = std::upper_bound(lefts.begin() + 1, lefts.end() - 1, x);
    return static_cast<std::size_t>(after - lefts.begin()) - 1;
}

TextRow LayOutRow(HDC dc, std::string_view bytes, int tabWidth) {
    TextRow row;
    for (std::size_t at = 0; at < bytes.size(); at += GbkCharLength(bytes, at)) {
        row.starts.push_back(at);
    }
    const std::size_t count = row.starts.size();
    row.starts.push_back(bytes.size());
    row.glyphs.resize(count);
    DecodeGbk(bytes, row.glyphs.data());

    row.lefts.resize(count + 1);
    std::vector<int> extents(count);  // of each run's first characters, from the run's start
    int x = 0;
    std::size_t runStart = 0;
    // Runs one step past the last character, so the final run is measured even without a tab after
    // it.
    for (std::size_t i = 0; i <= count; ++i) {
        if (i < count && row.glyphs[i] != L'\t')
            continue;
        if (i > runStart) {
            SIZE size;
            GetTextExtentExPointW(dc, row.glyphs.data() + runStart, static_cast<int>(i - runStart),
                                  0, nullptr, extents.data() + runStart, &size);
            row.lefts[runStart] = x;
            for (std::size_t j = runStart + 1; j < i; ++j) row.lefts[j] = x + extents[j - 1];
            x += extents[i - 1];
        }
        if (i < count) {
            row.lefts[i] = x;
            // A tab moves on by at least one pixel: with a tab width of 40, x = 85 goes to 120,
            // and so does x = 80.
            x = (x / tabWidth + 1) * tabWidth;
            row.glyphs[i] = L' ';
        }
        runStart = i + 1;
    }
    row.lefts[count] = x;

    row.advances.resize(count);
    for (std::size_t i = 0; i < count; ++i) row.advances[i] = row.lefts[i + 1] - row.lefts[i];
    return row;
}

}  // namespace qordale

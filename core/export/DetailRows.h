#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "SongTable.h"

namespace qordale {

// The songs a detail export writes, either way in the order of the file.
enum class DetailRows { kChecked, kAll };

// The header row of the detail exports, in GBK: 编码, 歌名, 歌手, 类别, 语种.
inline constexpr std::array<std::string_view, kSongColumnCount> kDetailHeaderGbk = {
    "\xb1\xe0\xc2\xeb", "\xb8\xe8\xc3\xfb", "\xb8\xe8\xca\xd6", "\xc0\xe0\xb1\xf0",
    "\xd3\xef\xd6\xd6"};

inline bool IsDetailRow(const SongTable& table, DetailRows rows, int row) {
    return rows == DetailRows::kAll || table.GetRowChecked(row) == 1;
}

int CountDetailRows(const SongTable& table, DetailRows rows);

// A cell as the detail exports give it: without the "\r\n" that ends every field Analyze
// fills, since these files are read by people, not by the venue's system.
inline std::string_view DetailValue(std::string_view cell) {
    if (cell.size() >= 2 && cell.substr(cell.size() - 2) == "\r\n")
        cell.remove_suffix(2);
    return cell;
}

// The tab-separated text of a detail export, in GBK: the header line, then one line per
// song, each line ended by "\r\n". A tab or line break inside a value becomes one space,
// so that every song keeps to one line of five fields.
std::string DetailText(const SongTable& table, DetailRows rows);

// The lines of the given rows as DetailText writes them, in the order given, without the
// header and without a line break after the last: what a spreadsheet takes as rows of five
// cells when it is pasted.
std::string DetailLines(const SongTable& table, std::span<const int> rows);

}  // namespace qordale

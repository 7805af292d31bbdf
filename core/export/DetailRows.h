#pragma once

#include <span>
#include <string>

#include "SongTable.h"

namespace qordale {

// The songs a detail export writes, either way in the order of the file.
enum class DetailRows { kChecked, kAll };

inline bool IsDetailRow(const SongTable& table, DetailRows rows, int row) {
    return rows == DetailRows::kAll || table.GetRowChecked(row) == 1;
}

int CountDetailRows(const SongTable& table, DetailRows rows);

// The tab-separated text of a detail export, in GBK: the header line (the columns' names),
// then one line per song, each line ended by "\r\n". The values are the cells' content, without
// the "\r\n" Analyze ends them with, since these files are read by people, not by the venue's
// system. A tab or line break inside a value becomes one space, so that every song keeps to
// one line of five fields.
std::string DetailText(const SongTable& table, DetailRows rows);

// The lines of the given rows as DetailText writes them, in the order given, without the
// header and without a line break after the last: what a spreadsheet takes as rows of five
// cells when it is pasted.
std::string DetailLines(const SongTable& table, std::span<const int> rows);

}  // namespace qordale

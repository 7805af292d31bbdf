#include "DetailRows.h"

namespace qordale {

namespace {

// GBK never uses these bytes inside a double-byte character, so they can be found byte by
// byte: a tab, and CR and LF alone or as a pair, each become one space.
void AppendOnOneLine(std::string& text, std::string_view value) {
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char ch = value[at];
        if (ch == '\r' && at + 1 < value.size() && value[at + 1] == '\n')
            ++at;
        text += ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
    }
}

void AppendValues(std::string& text, const SongTable::Cells& values) {
    for (int column = 0; column < kSongColumnCount; ++column) {
        if (column > 0)
            text += '\t';
        AppendOnOneLine(text, values[column]);
    }
}

void AppendLine(std::string& text, const SongTable::Cells& values) {
    AppendValues(text, values);
    text += "\r\n";
}

SongTable::Cells ValuesOf(const SongTable& table, int row) {
    SongTable::Cells values;
    for (int column = 0; column < kSongColumnCount; ++column) {
        values[column] = CellContent(table.GetCellText(row, column));
    }
    return values;
}

}  // namespace

int CountDetailRows(const SongTable& table, DetailRows rows) {
    if (rows == DetailRows::kAll)
        return table.GetRowCount();
    int count = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) count += table.GetRowChecked(row) == 1;
    return count;
}

std::string DetailText(const SongTable& table, DetailRows rows) {
    // The text is never longer than the cells plus the separators, so one reservation
    // holds it: a million songs make some 50 MB.
    std::size_t bound = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!IsDetailRow(table, rows, row))
            continue;
        for (int column = 0; column < kSongColumnCount; ++column) {
            bound += table.GetCellText(row, column).size() + 1;
        }
        bound += 1;
    }
    std::string text;
    text.reserve(bound + 32);
    AppendLine(text, kSongColumnNamesGbk);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (IsDetailRow(table, rows, row))
            AppendLine(text, ValuesOf(table, row));
    }
    return text;
}

std::string DetailLines(const SongTable& table, std::span<const int> rows) {
    std::size_t bound = 0;
    for (const int row : rows) {
        for (int column = 0; column < kSongColumnCount; ++column) {
            bound += table.GetCellText(row, column).size() + 1;
        }
        bound += 1;
    }
    std::string text;
    text.reserve(bound);
    for (const int row : rows) {
        if (!text.empty())  // every line holds its four tabs
            text += "\r\n";
        AppendValues(text, ValuesOf(table, row));
    }
    return text;
}

}  // namespace qordale

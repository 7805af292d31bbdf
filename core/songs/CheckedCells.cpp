/*
 * Gathers the cells of checked rows, one row per call: a cursor passes over unchecked rows and
 * stops just past the row it appended.
 */
#include "CheckedCells.h"

namespace qordale {

CheckedCells::CheckedCells(const SongTable& table, std::span<const int> columns)
    : table_(table), columns_(columns), rowCount_(table.GetRowCount()) {}

bool CheckedCells::AppendNext(std::string& out) {
    while (next_ < rowCount_) {
        const int row = next_++;
        if (table_.GetRowChecked(row) != 1)
            continue;
        for (int column : columns_) out += table_.GetCellText(row, column);
        return true;
    }
    return false;
}

}  // namespace qordale

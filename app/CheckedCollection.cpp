#include <initializer_list>
#include <string>

#include "ClickHandlers.h"
#include "EventPump.h"
#include "MainWindow.h"

namespace qordale {

namespace {

// Appends the given cells of every checked row, in row order, to a buffer box. The row count
// is taken once; each row's mark is read when the walk reaches it, so a click handled in
// between counts for the rows not yet visited. Returns false when the window was closed.
bool AppendCheckedCells(MainWindow& window, int bufferId, std::initializer_list<int> columns) {
    SongListView& list = window.SongList();
    TextView& buffer = window.Text(bufferId);
    EventPump pump(window.Window());
    std::string pending;  // handed to the buffer at each pump and at the end
    const int rowCount = list.GetRowCount();
    for (int row = 0; row < rowCount; ++row) {
        if (list.GetRowChecked(row) != 1)
            continue;
        for (int column : columns) pending += list.GetCellText(row, column);
        if (pump.Due()) {
            buffer.AppendBytes(pending);
            pending.clear();
            if (!pump.Pump())
                return false;
        }
    }
    buffer.AppendBytes(pending);
    return true;
}

}  // namespace

void CollectCheckedCodes(MainWindow& window) {
    AppendCheckedCells(window, 编辑框2, {0});
}

void CollectCheckedDetails(MainWindow& window) {
    AppendCheckedCells(window, 编辑框4, {0, 1, 2, 3, 4});
}

bool CollectCheckedCodesAfresh(MainWindow& window) {
    window.Text(编辑框2).Clear();
    return AppendCheckedCells(window, 编辑框2, {0});
}

}  // namespace qordale

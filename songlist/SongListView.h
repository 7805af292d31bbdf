#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ShownSongs.h"
#include "SongSort.h"
#include "SongTable.h"

namespace qordale {

// The song list: a virtual report list view over a SongTable that the caller owns and keeps
// alive as long as this view, showing the rows that a ShownSongs (also the caller's) lists,
// in its order. The control asks only for the cells it draws, so a million rows cost no more
// to show than a screenful. In owner-data mode the control keeps no check marks either: they
// live in the table, and the user's clicks and keys are turned into table changes here.
//
// The eight operations of the list (AppendRow to EnsureRowVisible) take table rows; with no
// find query and the list in file order a table row is also its place in the list.
class SongListView {
  public:
    SongListView(HWND listView, SongTable& table, ShownSongs& shown);

    HWND Window() const { return window_; }

    int AppendRow();
    void SetCellText(int row, int column, std::string_view text);
    std::string_view GetCellText(int row, int column) const;
    int GetRowCount() const { return table_.GetRowCount(); }
    int GetColumnCount() const { return table_.GetColumnCount(); }
    void SetRowChecked(int row, int state);
    int GetRowChecked(int row) const { return table_.GetRowChecked(row); }
    void EnsureRowVisible(int row);

    // For work on many rows at once: change the table, then Refresh once.
    SongTable& Table() { return table_; }
    const SongTable& Table() const { return table_; }
    const ShownSongs& Shown() const { return shown_; }
    void Refresh();
    // After the shown rows changed (a query, a sort): the new rows from the top, none
    // selected, and the header's arrow on the sorted column.
    void ShowNewRows();
    void EnsureIndexVisible(int index);

    // The table rows of the selected list items, in list order.
    std::vector<int> SelectedRows() const;
    // Called after the user's clicks or keys changed check marks.
    void SetOnChecksChanged(std::function<void()> onChange) {
        onChecksChanged_ = std::move(onChange);
    }

    // The list's WM_NOTIFY messages, as its parent receives them. True when handled.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

  private:
    void FillDisplayInfo(LVITEMW& item);
    void OnClick(const NMITEMACTIVATE& click);
    void OnKeyDown(WORD key);
    bool IsOnCheckBox(int index, POINT point) const;
    void ToggleRows(const std::vector<int>& rows);
    void RedrawRow(int row);
    void ClearSelection();
    void ShowSortArrow(SortOrder order);

    HWND window_;
    SongTable& table_;
    ShownSongs& shown_;
    std::function<void()> onChecksChanged_;
    std::wstring cellText_;  // the text handed to the control for the cell it asked for
};

}  // namespace qordale

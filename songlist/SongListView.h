#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "SongTable.h"

namespace qordale {

// The song list: a virtual report list view over a SongTable that the caller owns and keeps
// alive as long as this view. The control asks only for the cells it draws, so a million
// rows cost no more to show than a screenful. In owner-data mode the control keeps no check
// marks either: they live in the table, and the user's clicks and space bar are turned into
// table changes here.
class SongListView {
  public:
    SongListView(HWND listView, SongTable& table);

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
    void Refresh();

    // The list's WM_NOTIFY messages, as its parent receives them. True when handled.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

  private:
    void FillDisplayInfo(LVITEMW& item);
    void ToggleRow(int row);

    HWND window_;
    SongTable& table_;
    std::wstring cellText_;  // the text handed to the control for the cell it asked for
};

}  // namespace qordale

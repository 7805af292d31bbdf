#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "ShownSongs.h"
#include "SongModel.h"
#include "SongSort.h"
#include "SongTable.h"

namespace qordale {

// The song list: a virtual report list view over the songs of a SongModel that the caller
// owns and keeps alive as long as this view, showing the rows that the model's ShownSongs
// lists, in its order. The control asks only for the cells it draws, so a million rows cost
// no more to show than a screenful. In owner-data mode the control keeps no check marks
// either: they live in the model's table, and the user's clicks and keys on them are handed
// to the model's rules, which tell the caller to Refresh.
class SongListView {
  public:
    SongListView(HWND listView, SongModel& model);

    HWND Window() const { return window_; }

    const SongTable& Table() const { return table_; }
    const ShownSongs& Shown() const { return shown_; }
    // After the songs or their marks changed: the row count, and a repaint.
    void Refresh();
    // After only these marks flipped: the rows shown of them are drawn anew, the rest stays.
    void RefreshMarks(const FlippedRows& flipped);
    // Scrolls a table row into view, when it is shown.
    void EnsureRowVisible(int row);
    // After the shown rows changed (a query, a sort): the new rows from the top, none
    // selected, and the header's arrow on the sorted column.
    void ShowNewRows();
    void EnsureIndexVisible(int index);

    // The table rows of the selected list items, in list order.
    std::vector<int> SelectedRows() const;

    // The list's WM_NOTIFY messages, as its parent receives them. True when handled.
    bool HandleNotify(const NMHDR& header, LRESULT& result);

  private:
    void FillDisplayInfo(LVITEMW& item);
    void OnClick(const NMITEMACTIVATE& click);
    void OnKeyDown(WORD key);
    bool IsOnCheckBox(int index, POINT point) const;
    void ToggleRows(const std::vector<int>& rows, MarkStepKind kind);
    void ShowSortArrow(SortOrder order);

    HWND window_;
    SongModel& model_;
    const SongTable& table_;
    const ShownSongs& shown_;
    std::wstring cellText_;  // the text handed to the control for the cell it asked for
    SortOrder arrowShown_;   // the order the header's titles show
};

}  // namespace qordale

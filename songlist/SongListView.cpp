#include "SongListView.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "GbkWide.h"
#include "ListViewPainting.h"
#include "ListViewSelection.h"
#include "SongColumns.h"

namespace qordale {

namespace {

bool KeyIsDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Under wine a click or a key that leaves one row of many selected deselects the others one
// by one: two minutes for a million rows after Ctrl+A, 3 s with drawing held back. Below a
// few hundred rows, drawing the whole list again would cost more than it saves.
constexpr UINT kManySelected = 256;

LRESULT CALLBACK HoldDrawingForManySelected(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR) {
    const bool mayDeselect =
        message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN;
    if (!mayDeselect || ListView_GetSelectedCount(list) < kManySelected)
        return DefSubclassProc(list, message, wParam, lParam);
    const ListViewItemDrawingHeld held(list);
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

SongListView::SongListView(HWND listView, SongModel& model)
    : window_(listView), model_(model), table_(model.songs), shown_(model.shown) {
    ListView_SetExtendedListViewStyle(
        window_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    ClipListViewHeader(window_);
    SetWindowSubclass(window_, HoldDrawingForManySelected, 0, 0);
    // Owner-data lists must be told that the state images (the check boxes) come from us.
    ListView_SetCallbackMask(window_, LVIS_STATEIMAGEMASK);
    for (int column = 0; column < kSongColumnCount; ++column) {
        std::wstring title = GbkToWide(kSongColumnNamesGbk[column]);
        LVCOLUMNW spec{};
        spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        spec.fmt = LVCFMT_LEFT;
        spec.cx = kSongColumnWidths[column];
        spec.pszText = title.data();
        ListView_InsertColumn(window_, column, &spec);
    }
}

void SongListView::EnsureRowVisible(int row) {
    if (row >= 0 && row < table_.GetRowCount())
        EnsureIndexVisible(shown_.IndexOf(row));
}

void SongListView::EnsureIndexVisible(int index) {
    if (index >= 0 && index < shown_.Count())
        ListView_EnsureVisible(window_, index, FALSE);
}

void SongListView::Refresh() {
    // Setting the count redraws the scroll bars, which under wine takes 10 to 30 ms: a pick or
    // check-all, which changes only check marks, skips it.
    if (ListView_GetItemCount(window_) == shown_.Count()) {
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    ListViewDrawingHeld held(window_);
    ListView_SetItemCountEx(window_, shown_.Count(), LVSICF_NOSCROLL);
}

// Under wine a full repaint of the list takes some 20 ms, a row a tenth of that; the shown
// rows are looked up among the flipped, whatever their number.
void SongListView::RefreshMarks(const FlippedRows& flipped) {
    const int top = ListView_GetTopIndex(window_);
    const int end = std::min(shown_.Count(), top + ListView_GetCountPerPage(window_) + 1);
    for (int index = top; index < end; ++index) {
        if (flipped.Contains(shown_.RowAt(index)))
            ListView_RedrawItems(window_, index, index);
    }
}

// The control keeps selection and focus by list index, which after a new query or order names
// other songs. Under wine a selection cleared item by item walks every row, 2 s for a million;
// but an owner-data list lets go of the selection and focus of the rows past a new count, so
// the count is set to none first. A new count and a scroll to the top each redraw the scroll
// bars under wine, so drawing is held back while the list takes them: they are drawn once.
void SongListView::ShowNewRows() {
    const bool selected = ListView_GetSelectedCount(window_) > 0;
    const bool scrollBarsChange = selected || ListView_GetItemCount(window_) != shown_.Count() ||
                                  ListView_GetTopIndex(window_) > 0;
    {
        std::optional<ListViewDrawingHeld> held;
        if (scrollBarsChange)
            held.emplace(window_);
        if (selected) {
            ListView_SetItemCountEx(window_, 0, LVSICF_NOSCROLL);
            if (ListView_GetSelectedCount(window_) > 0)  // a control that keeps them
                ListView_SetItemState(window_, -1, 0, LVIS_SELECTED);
        }
        const int focused = ListView_GetNextItem(window_, -1, LVNI_FOCUSED);
        if (focused >= 0)
            ListView_SetItemState(window_, focused, 0, LVIS_FOCUSED);
        Refresh();
        EnsureIndexVisible(0);
    }
    ShowSortArrow(shown_.Sort());
}

std::vector<int> SongListView::SelectedRows() const {
    std::vector<int> rows;
    const int selected = ListView_GetSelectedCount(window_);
    if (selected <= 0)
        return rows;
    // After Ctrl+A a walk item by item would cost a call per row.
    if (selected >= shown_.Count())
        return shown_.Rows();
    rows = SelectedIndexes(window_);
    for (int& index : rows) index = shown_.RowAt(index);
    return rows;
}

void SongListView::ToggleRows(const std::vector<int>& rows, MarkStepKind kind) {
    if (rows.empty())
        return;
    model_.ToggleRows(rows, kind);  // whose notice has the list refreshed
    // Without an immediate paint wine leaves a row toggled by the space bar drawn stale.
    UpdateWindow(window_);
}

// Wine's hit test answers LVHT_ONITEMSTATEICON for a click anywhere in a row of a
// full-row-select list, the title included, so the point is measured against the state
// image itself: it sits just before the item's icon, as wide as the state image list's
// images, within the row's height.
bool SongListView::IsOnCheckBox(int index, POINT point) const {
    RECT icon{};
    if (!ListView_GetItemRect(window_, index, &icon, LVIR_ICON))
        return false;
    int width = 0;
    int height = 0;
    HIMAGELIST states = ListView_GetImageList(window_, LVSIL_STATE);
    if (!states || !ImageList_GetIconSize(states, &width, &height))
        return false;
    return point.x >= icon.left - width && point.x < icon.left && point.y >= icon.top &&
           point.y < icon.bottom;
}

void SongListView::OnClick(const NMITEMACTIVATE& click) {
    LVHITTESTINFO hit{};
    hit.pt = click.ptAction;
    const int index = ListView_HitTest(window_, &hit);
    if (index < 0 || !(hit.flags & LVHT_ONITEMSTATEICON) || !IsOnCheckBox(index, hit.pt))
        return;
    ToggleRows({shown_.RowAt(index)}, MarkStepKind::kToggleClicked);
}

void SongListView::OnKeyDown(WORD key) {
    if (key == VK_SPACE) {
        std::vector<int> rows = SelectedRows();
        // Ctrl+arrows move the focus without selecting: the focused row is then the one.
        if (rows.empty())
            rows.push_back(shown_.RowAt(ListView_GetNextItem(window_, -1, LVNI_FOCUSED)));
        if (rows.front() >= 0)
            ToggleRows(rows, MarkStepKind::kToggleSelected);
    } else if (key == 'A' && KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU)) {
        // A minute for a million rows under wine; with drawing held back, 2 s.
        const ListViewItemDrawingHeld held(window_);
        ListView_SetItemState(window_, -1, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// The program carries no manifest, so Windows gives the list comctl32 5, which ignores
// HDF_SORTUP and HDF_SORTDOWN: the sorted column's title carries the arrow itself.
// A title set anew repaints the header, some 10 ms under wine's theme: only a new order does.
void SongListView::ShowSortArrow(SortOrder order) {
    if (order == arrowShown_)
        return;
    arrowShown_ = order;
    HWND header = ListView_GetHeader(window_);
    for (int column = 0; column < kSongColumnCount; ++column) {
        std::wstring title = GbkToWide(kSongColumnNamesGbk[column]);
        if (column == order.column)
            title += order.direction == SortDirection::kAscending ? L" ▲" : L" ▼";
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = title.data();
        Header_SetItem(header, column, &item);
    }
}

void SongListView::FillDisplayInfo(LVITEMW& item) {
    const int row = shown_.RowAt(item.iItem);
    if (row < 0)
        return;
    if (item.mask & LVIF_TEXT) {
        cellText_ = GbkToWide(CellContent(table_.GetCellText(row, item.iSubItem)));
        // The control copies the text before it asks again, so pointing at our buffer is safe.
        item.pszText = cellText_.data();
    }
    if (item.mask & LVIF_STATE) {
        item.state = INDEXTOSTATEIMAGEMASK(table_.GetRowChecked(row) == 1 ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

bool SongListView::HandleNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != window_)
        return false;
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
            return true;
        case NM_CLICK:
        case NM_DBLCLK:
            // A fast double click arrives as both, and each is one toggle, as the box shows.
            OnClick(reinterpret_cast<const NMITEMACTIVATE&>(header));
            return true;
        case LVN_KEYDOWN:
            OnKeyDown(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey);
            return true;
        default:
            return false;
    }
}

}  // namespace qordale

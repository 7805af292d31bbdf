#include "SongListView.h"

#include <commctrl.h>

#include "GbkWide.h"
#include "SongColumns.h"

namespace qordale {

namespace {
constexpr std::string_view kLineEnd = "\r\n";

// Cells end in CR LF, the line break the exports rely on; the list shows the text without it.
std::string_view ShownPart(std::string_view cell) {
    if (cell.ends_with(kLineEnd))
        cell.remove_suffix(kLineEnd.size());
    return cell;
}
}  // namespace

SongListView::SongListView(HWND listView, SongTable& table) : window_(listView), table_(table) {
    ListView_SetExtendedListViewStyle(
        window_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    // Owner-data lists must be told that the state images (the check boxes) come from us.
    ListView_SetCallbackMask(window_, LVIS_STATEIMAGEMASK);
    int index = 0;
    for (const SongColumnSpec& column : kSongColumns) {
        LVCOLUMNW spec{};
        spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        spec.fmt = LVCFMT_LEFT;
        spec.cx = column.width;
        spec.pszText = const_cast<wchar_t*>(column.title);
        ListView_InsertColumn(window_, index++, &spec);
    }
}

int SongListView::AppendRow() {
    const int row = table_.AppendRow();
    if (row >= 0) {
        ListView_SetItemCountEx(window_, table_.GetRowCount(),
                                LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    }
    return row;
}

void SongListView::SetCellText(int row, int column, std::string_view text) {
    table_.SetCellText(row, column, text);
    if (row >= 0 && row < table_.GetRowCount())
        ListView_RedrawItems(window_, row, row);
}

std::string_view SongListView::GetCellText(int row, int column) const {
    return table_.GetCellText(row, column);
}

void SongListView::SetRowChecked(int row, int state) {
    table_.SetRowChecked(row, state);
    if (row >= 0 && row < table_.GetRowCount())
        ListView_RedrawItems(window_, row, row);
}

void SongListView::EnsureRowVisible(int row) {
    if (row >= 0 && row < table_.GetRowCount())
        ListView_EnsureVisible(window_, row, FALSE);
}

void SongListView::Refresh() {
    // Setting the count redraws the scroll bars, which under wine takes 10 to 30 ms: a pick or
    // check-all, which changes only check marks, skips it.
    if (ListView_GetItemCount(window_) != table_.GetRowCount())
        ListView_SetItemCountEx(window_, table_.GetRowCount(), LVSICF_NOSCROLL);
    InvalidateRect(window_, nullptr, FALSE);
}

void SongListView::ToggleRow(int row) {
    if (row < 0 || row >= table_.GetRowCount())
        return;
    table_.SetRowChecked(row, table_.GetRowChecked(row) == 1 ? 0 : 1);
    ListView_RedrawItems(window_, row, row);
    // Without an immediate paint wine leaves a row toggled by the space bar drawn stale.
    UpdateWindow(window_);
}

void SongListView::FillDisplayInfo(LVITEMW& item) {
    if (item.iItem < 0 || item.iItem >= table_.GetRowCount())
        return;
    if (item.mask & LVIF_TEXT) {
        cellText_ = GbkToWide(ShownPart(table_.GetCellText(item.iItem, item.iSubItem)));
        // The control copies the text before it asks again, so pointing at our buffer is safe.
        item.pszText = cellText_.data();
    }
    if (item.mask & LVIF_STATE) {
        item.state = INDEXTOSTATEIMAGEMASK(table_.GetRowChecked(item.iItem) == 1 ? 2 : 1);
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
        case NM_DBLCLK: {
            // A fast double click arrives as both, and each is one toggle, as the box shows.
            LVHITTESTINFO hit{};
            hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
            if (ListView_HitTest(window_, &hit) >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
                ToggleRow(hit.iItem);
            }
            return true;
        }
        case LVN_KEYDOWN:
            if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_SPACE) {
                ToggleRow(ListView_GetNextItem(window_, -1, LVNI_FOCUSED));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace qordale

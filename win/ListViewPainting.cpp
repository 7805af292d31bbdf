/*
 * Cuts a list view's repainting through its window style and redraw state; both holders stop
 * drawing when constructed and restore it when destroyed.
 */
#include "ListViewPainting.h"

#include <commctrl.h>

namespace qordale {

void ClipListViewHeader(HWND list) {
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | WS_CLIPCHILDREN);
}

ListViewDrawingHeld::ListViewDrawingHeld(HWND list)
    : list_(list),
      header_(ListView_GetHeader(list)),
      visible_((GetWindowLongPtrW(list, GWL_STYLE) & WS_VISIBLE) != 0) {
    // Default handling of WM_SETREDRAW TRUE sets WS_VISIBLE, which would show a hidden list, so
    // one found hidden is left alone.
    if (!visible_)
        return;
    headerDue_ = header_ && GetUpdateRect(header_, nullptr, FALSE);
    DefWindowProcW(list_, WM_SETREDRAW, FALSE, 0);
}

ListViewDrawingHeld::~ListViewDrawingHeld() {
    if (!visible_)
        return;
    DefWindowProcW(list_, WM_SETREDRAW, TRUE, 0);
    // RDW_NOCHILDREN spares the header, hence its own invalidation below when due.
    RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    if (headerDue_)
        InvalidateRect(header_, nullptr, TRUE);
}

ListViewItemDrawingHeld::ListViewItemDrawingHeld(HWND list) : list_(list) {
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
}

ListViewItemDrawingHeld::~ListViewItemDrawingHeld() {
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, FALSE);
}

}  // namespace qordale

#pragma once

#include <windows.h>

namespace qordale {

// A list view's header is its child window: unless the list clips its children, each repaint
// of the rows, and each new item count, repaints the header as well. Under wine's theme that
// costs as much as the rows themselves.
void ClipListViewHeader(HWND list);

// Holds back every drawing of a list view, its scroll bars included, while it lives; then the
// list is drawn once, frame and rows. A list view sets its scroll bars twice over for a new
// item count, and under wine's theme each setting draws them, some 7 ms a bar. The list's own
// WM_SETREDRAW does not help: let draw again, it sets them all once more. The window's default
// handling of the message takes the visible style away, and with it all drawing, while the
// list goes on keeping its scroll bars. The header, clipped out, is drawn only if it was due.
class ListViewDrawingHeld {
  public:
    explicit ListViewDrawingHeld(HWND list);
    ~ListViewDrawingHeld();
    ListViewDrawingHeld(const ListViewDrawingHeld&) = delete;
    ListViewDrawingHeld& operator=(const ListViewDrawingHeld&) = delete;

  private:
    HWND list_;
    HWND header_;
    bool visible_;
    bool headerDue_ = false;  // a repaint of the header, which holding back would drop
};

// Holds back a list view's own drawing while it lives, then has its rows drawn once: for a
// change of many items' states, which under wine would invalidate each item's place, a call
// to the server per item.
class ListViewItemDrawingHeld {
  public:
    explicit ListViewItemDrawingHeld(HWND list);
    ~ListViewItemDrawingHeld();
    ListViewItemDrawingHeld(const ListViewItemDrawingHeld&) = delete;
    ListViewItemDrawingHeld& operator=(const ListViewItemDrawingHeld&) = delete;

  private:
    HWND list_;
};

}  // namespace qordale

#pragma once

#include <windows.h>

namespace qordale {

// The wait cursor over a window's client area, controls included, for as long as this
// lives: while its thread works without taking messages, or while work of the window's runs
// elsewhere and the window answers WM_SETCURSOR through OnSetCursor. The title bar and the
// frame keep their cursors, so the window can still be moved. When this goes, the window
// under the mouse sets its own cursor again.
class WaitCursor {
  public:
    // `exempt`, if given, is a control that still takes clicks: over it, while it is
    // enabled, the arrow shows.
    explicit WaitCursor(HWND window, HWND exempt = nullptr);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // For the window's WM_SETCURSOR: true when it set the cursor.
    bool OnSetCursor(HWND over, int hitTest) const;

  private:
    HCURSOR ShapeOver(HWND over) const;
    // The window of ours under the mouse, if the mouse rests on the client area.
    HWND UnderMouse(POINT& at) const;

    HWND window_;
    HWND exempt_;
};

}  // namespace qordale

/*
 * Shows a wait cursor by having UnderMouse find the window affected and ShapeOver choose the
 * shape, which OnSetCursor also uses for later mouse moves.
 */
#include "WaitCursor.h"

namespace qordale {

WaitCursor::WaitCursor(HWND window, HWND exempt) : window_(window), exempt_(exempt) {
    // WM_SETCURSOR comes with the next mouse move; a cursor resting on the window changes now.
    POINT at;
    if (HWND under = UnderMouse(at))
        SetCursor(ShapeOver(under));
}

WaitCursor::~WaitCursor() {
    POINT at;
    HWND under = UnderMouse(at);
    if (!under)
        return;
    // WM_SETCURSOR carries a hit-test code in its low word, so the window is asked for it first,
    // in screen coordinates.
    const LRESULT hitTest = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(hitTest, WM_MOUSEMOVE));
}

bool WaitCursor::OnSetCursor(HWND over, int hitTest) const {
    if (hitTest != HTCLIENT)
        return false;
    SetCursor(ShapeOver(over));
    return true;
}

HCURSOR WaitCursor::ShapeOver(HWND over) const {
    const bool exempt = exempt_ && over == exempt_ && IsWindowEnabled(over);
    return LoadCursorW(nullptr, exempt ? IDC_ARROW : IDC_WAIT);
}

HWND WaitCursor::UnderMouse(POINT& at) const {
    if (!window_ || !GetCursorPos(&at))
        return nullptr;
    HWND under = WindowFromPoint(at);
    // Another window may cover ours at this point; its cursor is left alone.
    if (under != window_ && !IsChild(window_, under))
        return nullptr;
    // The title bar also yields window_ itself, so only this test against the client rectangle
    // keeps the frame out.
    POINT inClient = at;
    RECT client;
    if (!ScreenToClient(window_, &inClient) || !GetClientRect(window_, &client) ||
        !PtInRect(&client, inClient))
        return nullptr;
    return under;
}

}  // namespace qordale

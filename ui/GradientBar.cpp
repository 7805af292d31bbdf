#include "GradientBar.h"

#include "WindowClass.h"

#include <commctrl.h>

#include <algorithm>
#include <new>

namespace qordale {

namespace {

constexpr COLORREF kLeftColour = RGB(0, 136, 255);
constexpr COLORREF kRightColour = RGB(0, 0, 255);

struct BarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

// Set once at WM_NCCREATE: under wine every SetWindowLongPtrW is a call to the wine server
// (about 26 us), while reading one back is not.
BarState& StateOf(HWND bar) {
    return *reinterpret_cast<BarState*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
}

RECT InnerRect(HWND bar) {
    RECT inner;
    GetClientRect(bar, &inner);
    InflateRect(&inner, -1, -1);  // inside the border
    return inner;
}

int FilledWidth(HWND bar, const BarState& state) {
    const RECT inner = InnerRect(bar);
    const long long width = std::max<long long>(0, inner.right - inner.left);
    const long long span = static_cast<long long>(state.maximum) - state.minimum;
    if (span <= 0)
        return 0;
    const long long done =
        std::clamp(static_cast<long long>(state.position) - state.minimum, 0LL, span);
    return static_cast<int>(width * done / span);
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    return {x,
            y,
            static_cast<COLOR16>(GetRValue(colour) << 8),
            static_cast<COLOR16>(GetGValue(colour) << 8),
            static_cast<COLOR16>(GetBValue(colour) << 8),
            0};
}

// The filled and the empty part are each painted once, so nothing flickers.
void Draw(HWND bar, HDC dc) {
    RECT client;
    GetClientRect(bar, &client);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    const RECT inner = InnerRect(bar);
    const int filled = FilledWidth(bar, StateOf(bar));
    RECT empty = inner;
    empty.left += filled;
    FillRect(dc, &empty, GetSysColorBrush(COLOR_WINDOW));
    if (filled == 0)
        return;
    // The gradient spans the whole bar and shows through its filled part, so every pixel
    // keeps its colour as the bar grows.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, inner.left, inner.top, inner.left + filled, inner.bottom);
    TRIVERTEX ends[2] = {Vertex(inner.left, inner.top, kLeftColour),
                         Vertex(inner.right, inner.bottom, kRightColour)};
    GRADIENT_RECT rect = {0, 1};
    GradientFill(dc, ends, 2, &rect, 1, GRADIENT_FILL_RECT_H);
    RestoreDC(dc, saved);
}

void Paint(HWND bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    Draw(bar, dc);
    EndPaint(bar, &paint);
}

// The export runs without a message loop, so the bar paints at once; and only when the
// change shows, so a million steps cost no more paints than the bar has pixels.
void Change(HWND bar, BarState next) {
    BarState& state = StateOf(bar);
    const int before = FilledWidth(bar, state);
    next.position = std::clamp(next.position, next.minimum, std::max(next.minimum, next.maximum));
    state = next;
    if (FilledWidth(bar, state) == before)
        return;
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
}

// Each returns what the common progress bar returns for the same message.
LRESULT OnSetRange(HWND bar, int minimum, int maximum) {
    const BarState state = StateOf(bar);
    Change(bar, {minimum, maximum, state.position});
    return MAKELONG(state.minimum, state.maximum);
}

LRESULT OnGetRange(HWND bar, BOOL low, PBRANGE* range) {
    const BarState& state = StateOf(bar);
    if (range != nullptr)
        *range = {state.minimum, state.maximum};
    return low ? state.minimum : state.maximum;
}

LRESULT OnSetPosition(HWND bar, int position) {
    const BarState state = StateOf(bar);
    Change(bar, {state.minimum, state.maximum, position});
    return state.position;
}

LRESULT CALLBACK GradientBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            auto* state = new (std::nothrow) BarState;
            if (state == nullptr)
                return FALSE;  // CreateWindowExW then returns NULL
            SetWindowLongPtrW(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
            break;
        }
        case WM_NCDESTROY:  // sent even when WM_NCCREATE failed
            delete reinterpret_cast<BarState*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
            break;
        case WM_PAINT:
            Paint(bar);
            return 0;
        case WM_PRINTCLIENT:
            Draw(bar, reinterpret_cast<HDC>(wParam));
            return 0;
        case PBM_SETRANGE32:
            return OnSetRange(bar, static_cast<int>(wParam), static_cast<int>(lParam));
        case PBM_GETRANGE:
            return OnGetRange(bar, static_cast<BOOL>(wParam), reinterpret_cast<PBRANGE*>(lParam));
        case PBM_SETPOS:
            return OnSetPosition(bar, static_cast<int>(wParam));
        case PBM_GETPOS:
            return StateOf(bar).position;
        default:
            break;
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

}  // namespace

void RegisterGradientBar(HINSTANCE instance) {
    RegisterWindowClass(instance, {.name = kGradientBarClass,
                                   .procedure = GradientBarProc,
                                   .style = CS_HREDRAW | CS_VREDRAW});
}

}  // namespace qordale

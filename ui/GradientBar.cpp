/*
 * Draws a progress bar by hand and answers a handful of PBM_ messages for it. OnMessage sends each
 * message to a handler; the three setters build a whole new BarState and pass it to Change, which
 * stores it and repaints only if the filled width in pixels or the colour differs. Painting and
 * Change both get that width from FilledWidth, so the decision to repaint matches what Draw would
 * show. RegisterGradientBar must have run before a window of this class is made.
 */
#include "GradientBar.h"

#include <commctrl.h>

#include <algorithm>

#include "ScopedWin.h"
#include "WindowBinding.h"
#include "WindowClass.h"

namespace qordale {

namespace {

constexpr COLORREF kLeftColour = RGB(0, 136, 255);
constexpr COLORREF kRightColour = RGB(0, 0, 255);

struct BarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    COLORREF colour = CLR_DEFAULT;  // set by PBM_SETBARCOLOR
};

struct Gradient {
    COLORREF left;
    COLORREF right;
};

// A colour of the caller's runs from itself to a darker shade of it, as the design's does.
Gradient GradientOf(COLORREF colour) {
    if (colour == CLR_DEFAULT)
        return {kLeftColour, kRightColour};
    // Multiplying before dividing keeps the integer arithmetic exact enough: RGB(200, 100, 50)
    // ends at RGB(120, 60, 30).
    return {colour,
            RGB(GetRValue(colour) * 3 / 5, GetGValue(colour) * 3 / 5, GetBValue(colour) * 3 / 5)};
}

RECT InnerRect(HWND bar) {
    RECT inner;
    GetClientRect(bar, &inner);
    InflateRect(&inner, -1, -1);  // inside the border
    return inner;
}

// Pixels to fill inside the border, rounded down. With an inner width of 310, a range of 0 to 100
// and a position of 50 it gives 310 * 50 / 100 = 155. The sums are 64-bit because both the span
// and the product can pass the range of an int. An empty or reversed range fills nothing, which
// also keeps the division away from zero.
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
    // GradientFill takes 16-bit channels, so each 8-bit value moves to the high byte: 255 becomes
    // 65280.
    return {x,
            y,
            static_cast<COLOR16>(GetRValue(colour) << 8),
            static_cast<COLOR16>(GetGValue(colour) << 8),
            static_cast<COLOR16>(GetBValue(colour) << 8),
            0};
}

// The filled and the empty part are each painted once, so nothing flickers.
void Draw(HWND bar, HDC dc, const BarState& state) {
    RECT client;
    GetClientRect(bar, &client);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    const RECT inner = InnerRect(bar);
    const int filled = FilledWidth(bar, state);
    RECT empty = inner;
    empty.left += filled;
    FillRect(dc, &empty, GetSysColorBrush(COLOR_WINDOW));
    if (filled == 0)
        return;
    // The gradient spans the whole bar and shows through its filled part, so every pixel
    // keeps its colour as the bar grows.
    const int saved = SaveDC(dc);
    // The clip cuts the gradient off at the filled width; the vertices below still span the full
    // inner width. RestoreDC then takes the clip off the caller's device context again.
    IntersectClipRect(dc, inner.left, inner.top, inner.left + filled, inner.bottom);
    const Gradient gradient = GradientOf(state.colour);
    TRIVERTEX ends[2] = {Vertex(inner.left, inner.top, gradient.left),
                         Vertex(inner.right, inner.bottom, gradient.right)};
    // Indexes into `ends`: the upper left vertex, then the lower right.
    GRADIENT_RECT rect = {0, 1};
    GradientFill(dc, ends, 2, &rect, 1, GRADIENT_FILL_RECT_H);
    RestoreDC(dc, saved);
}

class GradientBar {
  public:
    explicit GradientBar(HWND bar) : bar_(bar) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_PAINT: {
                const ScopedPaint paint(bar_);
                Draw(bar_, paint.Get(), state_);
                return 0;
            }
            case WM_PRINTCLIENT:
                Draw(bar_, reinterpret_cast<HDC>(wParam), state_);
                return 0;
            case PBM_SETRANGE32:
                return OnSetRange(static_cast<int>(wParam), static_cast<int>(lParam));
            case PBM_GETRANGE:
                return OnGetRange(static_cast<BOOL>(wParam), reinterpret_cast<PBRANGE*>(lParam));
            case PBM_SETPOS:
                return OnSetPosition(static_cast<int>(wParam));
            case PBM_GETPOS:
                return state_.position;
            case PBM_SETBARCOLOR:
                return OnSetColour(static_cast<COLORREF>(lParam));
            default:
                break;
        }
        return DefWindowProcW(bar_, message, wParam, lParam);
    }

  private:
    // The bar paints at once, and only when the change shows, so a million steps cost no
    // more paints than the bar has pixels.
    void Change(BarState next) {
        // Measured before state_ is replaced, since the comparison below needs the width that is
        // on the screen now.
        const int before = FilledWidth(bar_, state_);
        const COLORREF colourBefore = state_.colour;
        // std::clamp needs its low bound not above its high one. For a reversed range such as 10
        // to 5 the upper bound becomes 10, so the position settles at the minimum.
        next.position =
            std::clamp(next.position, next.minimum, std::max(next.minimum, next.maximum));
        state_ = next;
        if (FilledWidth(bar_, state_) == before && state_.colour == colourBefore)
            return;
        // No erase is asked for, because Draw covers the border and the whole inside itself.
        InvalidateRect(bar_, nullptr, FALSE);
        UpdateWindow(bar_);
    }

    // Each returns what the common progress bar returns for the same message.
    LRESULT OnSetRange(int minimum, int maximum) {
        const BarState old = state_;
        Change({minimum, maximum, old.position, old.colour});
        // MAKELONG keeps 16 bits of each limit, so an old maximum of 100000 comes back as 34464;
        // PBM_GETRANGE gives the full values.
        return MAKELONG(old.minimum, old.maximum);
    }

    LRESULT OnGetRange(BOOL low, PBRANGE* range) const {
        if (range != nullptr)
            *range = {state_.minimum, state_.maximum};
        return low ? state_.minimum : state_.maximum;
    }

    LRESULT OnSetPosition(int position) {
        const BarState old = state_;
        Change({old.minimum, old.maximum, position, old.colour});
        return old.position;
    }

    LRESULT OnSetColour(COLORREF colour) {
        const BarState old = state_;
        Change({old.minimum, old.maximum, old.position, colour});
        return old.colour;
    }

    HWND bar_;
    BarState state_;
};

}  // namespace

bool RegisterGradientBar(HINSTANCE instance) {
    // The fill depends on the client width, so a change of size must repaint the whole bar and not
    // just the strip uncovered.
    return RegisterWindowClass(instance, {.name = kGradientBarClass,
                                          .procedure = WindowBinding<GradientBar>::OwnedProc,
                                          .style = CS_HREDRAW | CS_VREDRAW});
}

}  // namespace qordale

#include "TextView.h"

#include <algorithm>
#include <climits>

#include "ScopedWin.h"

namespace qordale {

namespace {

SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

}  // namespace

int TextView::ClientWidth() const {
    RECT client;
    GetClientRect(window_, &client);
    return client.right;
}

int TextView::ClientHeight() const {
    RECT client;
    GetClientRect(window_, &client);
    return client.bottom;
}

std::size_t TextView::PageRows() const {
    return static_cast<std::size_t>(std::max(1, ClientHeight() / lineHeight_));
}

// The page and the line cut off at the bottom.
std::size_t TextView::RowsShown() const {
    return PageRows() + 1;
}

std::size_t TextView::MaxTopRow() const {
    const std::size_t rows = Lines().LineCount();
    return rows > PageRows() ? rows - PageRows() : 0;
}

// A cheap estimate (the longest line in bytes, each byte an average character wide: a
// double-byte character is about twice as wide), widened by any line drawn wider.
int TextView::ContentWidth() const {
    const long long estimate = static_cast<long long>(Lines().LongestLine()) * charWidth_;
    const long long widest = std::max<long long>(estimate, widestRow_);
    return static_cast<int>(std::min<long long>(widest + 2 * kTextLeft, INT_MAX / 2));
}

int TextView::MaxLeft() const {
    return std::max(0, ContentWidth() - ClientWidth());
}

// Under wine a repaint request is a call to the wine server (about 25 us), so one is made
// only when none is pending: a burst of appends costs one, not one each.
void TextView::Invalidate() {
    if (clientPending_)
        return;
    InvalidateRect(window_, nullptr, FALSE);
    clientPending_ = true;
}

// The frame alone, for the scroll bars: an append that changes their range but nothing in
// view must not repaint the text.
void TextView::InvalidateFrame() {
    if (framePending_)
        return;
    RECT outer;
    GetWindowRect(window_, &outer);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&outer), 2);
    RECT client;
    GetClientRect(window_, &client);
    const ScopedRegion frame(CreateRectRgnIndirect(&outer));
    const ScopedRegion inside(CreateRectRgnIndirect(&client));
    CombineRgn(frame.Get(), frame.Get(), inside.Get(), RGN_DIFF);
    RedrawWindow(window_, nullptr, frame.Get(), RDW_INVALIDATE | RDW_FRAME);
    framePending_ = true;
}

// The ranges are 32-bit: nMax and the SIF_TRACKPOS of a drag cover more than 65535 lines.
// SIF_DISABLENOSCROLL keeps both bars in place, so the client area never changes size
// because of the text. Under wine, SetScrollInfo with redraw costs about 4 ms (it draws the
// bar at once), so the bars are set without and drawn with the next paint of the frame.
void TextView::UpdateScrollBars() {
    SCROLLINFO vertical = ScrollInfo(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    vertical.nMax = static_cast<int>(std::min<std::size_t>(Lines().LineCount() - 1, INT_MAX));
    vertical.nPage = static_cast<UINT>(PageRows());
    vertical.nPos = static_cast<int>(topRow_);
    SetScrollInfo(window_, SB_VERT, &vertical, FALSE);

    SCROLLINFO horizontal = ScrollInfo(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    horizontal.nMax = ContentWidth() - 1;
    horizontal.nPage = static_cast<UINT>(std::max(0, ClientWidth()));
    horizontal.nPos = left_;
    SetScrollInfo(window_, SB_HORZ, &horizontal, FALSE);
    InvalidateFrame();
}

void TextView::ScrollTo(long long topRow, long long left) {
    const std::size_t top = Clamp(topRow, MaxTopRow());
    const int x = static_cast<int>(std::clamp<long long>(left, 0, MaxLeft()));
    if (top == topRow_ && x == left_)
        return;
    if (top != topRow_) {
        topRow_ = top;
        SCROLLINFO position = ScrollInfo(SIF_POS);
        position.nPos = static_cast<int>(top);
        SetScrollInfo(window_, SB_VERT, &position, FALSE);
    }
    if (x != left_) {
        left_ = x;
        SCROLLINFO position = ScrollInfo(SIF_POS);
        position.nPos = x;
        SetScrollInfo(window_, SB_HORZ, &position, FALSE);
    }
    InvalidateFrame();
    Invalidate();
    PlaceCaret();
}

LRESULT TextView::OnSize() {
    ScrollTo(static_cast<long long>(topRow_), left_);
    UpdateScrollBars();
    Invalidate();
    return 0;
}

LRESULT TextView::OnScroll(int bar, int request) {
    const bool vertical = bar == SB_VERT;
    const long long now = vertical ? static_cast<long long>(topRow_) : left_;
    const long long line = vertical ? 1 : charWidth_;
    const long long page = vertical ? static_cast<long long>(PageRows()) : ClientWidth();
    long long target = now;
    switch (request) {
        case SB_LINEUP:
            target = now - line;
            break;
        case SB_LINEDOWN:
            target = now + line;
            break;
        case SB_PAGEUP:
            target = now - page;
            break;
        case SB_PAGEDOWN:
            target = now + page;
            break;
        case SB_TOP:
            target = 0;
            break;
        case SB_BOTTOM:
            target = LLONG_MAX / 2;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message's own position is 16 bits; the track position is the whole of it.
            SCROLLINFO track = ScrollInfo(SIF_TRACKPOS);
            GetScrollInfo(window_, bar, &track);
            target = track.nTrackPos;
            break;
        }
        default:
            return 0;
    }
    if (vertical) {
        ScrollTo(target, left_);
    } else {
        ScrollTo(static_cast<long long>(topRow_), target);
    }
    return 0;
}

LRESULT TextView::OnMouseWheel(int delta, bool horizontal) {
    wheelDelta_ += delta;
    const int notches = wheelDelta_ / WHEEL_DELTA;
    wheelDelta_ -= notches * WHEEL_DELTA;
    if (notches == 0)
        return 0;
    if (horizontal) {
        ScrollTo(static_cast<long long>(topRow_), left_ + 4LL * notches * charWidth_);
        return 0;
    }
    UINT linesPerNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    const long long rows = linesPerNotch == WHEEL_PAGESCROLL
                               ? static_cast<long long>(PageRows())
                               : static_cast<long long>(linesPerNotch);
    ScrollTo(static_cast<long long>(topRow_) - notches * rows, left_);
    return 0;
}

}  // namespace qordale

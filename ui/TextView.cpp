/*
 * Shows read-only GBK text in a window that answers edit box messages. OnMessage sends each
 * message to its handler; the text sits in the IndexedText behind text_, which gives the line
 * ranges, while the view keeps its scroll position, caret and anchor. Text that is replaced goes
 * through ResetView, which starts the view afresh, and text that grows goes through Appended,
 * which leaves the position alone. Painting lays out just the rows on show, and the widest row met
 * so far is remembered for the scroll bars.
 */
#include "TextView.h"

#include <algorithm>
#include <climits>

#include "GbkCharacters.h"
#include "GbkDecode.h"
#include "ScopedWin.h"
#include "TextRowLayout.h"
#include "WinText.h"
#include "WindowBinding.h"
#include "WindowClass.h"

namespace qordale {

namespace {

constexpr int kTabColumns = 8;

// A mouse message's point, in client coordinates or, for WM_CONTEXTMENU, on the screen.
POINT PointOf(LPARAM lParam) {
    // The casts to short keep the sign: a point left of or above the client area, as during a drag
    // with the mouse captured, would otherwise turn from -1 into 65535.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

bool TextView::Register(HINSTANCE instance) {
    // Without CS_DBLCLKS Windows would send no WM_LBUTTONDBLCLK, and OnDoubleClick would not run.
    return RegisterWindowClass(instance, {.name = kTextViewClass,
                                          .procedure = WindowBinding<TextView>::OwnedProc,
                                          .cursor = IDC_IBEAM,
                                          .style = CS_DBLCLKS});
}

std::size_t TextView::Clamp(long long value, std::size_t max) {
    // The sign is tested first, since a negative value cast to size_t would become huge and end up
    // at max instead of 0.
    return value < 0 ? 0 : std::min(static_cast<std::size_t>(value), max);
}

TextView* TextView::From(HWND window) {
    return WindowBinding<TextView>::From(window);
}

// Each message goes to a handler of its own, which gives the message's answer.
LRESULT TextView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // clang-format off
    switch (message) {
        // The text, as an edit box gives it.
        case WM_CREATE: return OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
        case WM_SETTEXT: return OnSetText(reinterpret_cast<const wchar_t*>(lParam));
        case WM_GETTEXTLENGTH: return OnGetTextLength();
        case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<wchar_t*>(lParam));
        case EM_GETLINECOUNT: return OnGetLineCount();
        case EM_GETFIRSTVISIBLELINE: return OnGetFirstVisibleLine();
        case WM_COPY: return OnCopy();
        // Geometry, scrolling and drawing.
        case WM_SETFONT: return OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        case WM_GETFONT: return OnGetFont();
        case WM_SIZE: return OnSize();
        case WM_VSCROLL: return OnScroll(SB_VERT, LOWORD(wParam));
        case WM_HSCROLL: return OnScroll(SB_HORZ, LOWORD(wParam));
        case WM_MOUSEWHEEL: return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), false);
        case WM_MOUSEHWHEEL: return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), true);
        case WM_ERASEBKGND: return OnEraseBackground();
        case WM_NCPAINT: return OnNcPaint(wParam, lParam);
        case WM_PAINT: return OnPaint();
        case WM_ENABLE: return OnEnable();
        // Focus, keys and mouse (TextViewInput.cpp).
        case WM_GETDLGCODE: return OnGetDlgCode();
        case WM_SETFOCUS: return OnSetFocus();
        case WM_KILLFOCUS: return OnKillFocus();
        case WM_KEYDOWN: return OnKeyDown(wParam);
        case WM_CHAR: return OnChar();
        case WM_LBUTTONDOWN: return OnButtonDown(PointOf(lParam), wParam);
        case WM_LBUTTONDBLCLK: return OnDoubleClick(PointOf(lParam));
        case WM_MOUSEMOVE: return OnMouseMove(PointOf(lParam), wParam);
        case WM_LBUTTONUP: return OnButtonUp();
        case WM_CAPTURECHANGED: return OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        case WM_TIMER: return OnDragTimer();
        case WM_CONTEXTMENU: return OnContextMenu(PointOf(lParam));
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
    // clang-format on
}

LRESULT TextView::OnCreate(const CREATESTRUCTW& create) {
    SetBytes(create.lpszName ? WideToGbk(create.lpszName) : std::string());
    return 0;
}

LRESULT TextView::OnSetText(const wchar_t* text) {
    SetBytes(text ? WideToGbk(text) : std::string());
    return TRUE;
}

LRESULT TextView::OnGetTextLength() const {
    // Counts bytes, not characters. A character takes at least one byte, so a buffer of this size
    // plus the terminator is large enough: ten two-byte characters report 20, and WM_GETTEXT then
    // returns 10. The cap keeps the answer within an int.
    return static_cast<LRESULT>(std::min<std::size_t>(Bytes().size(), INT_MAX));
}

LRESULT TextView::OnGetText(std::size_t capacity, wchar_t* out) const {
    if (capacity == 0 || !out)
        return 0;
    // Only the part that fits is converted.
    const GbkPrefix prefix = MeasureGbkPrefix(Bytes(), capacity - 1);
    DecodeGbk(std::string_view(Bytes()).substr(0, prefix.bytes), out);
    // The prefix was measured for one unit less than the capacity, which leaves room for this
    // terminator.
    out[prefix.chars] = L'\0';
    return static_cast<LRESULT>(prefix.chars);
}

LRESULT TextView::OnGetLineCount() const {
    return static_cast<LRESULT>(Lines().LineCount());
}

LRESULT TextView::OnGetFirstVisibleLine() const {
    return static_cast<LRESULT>(topRow_);
}

LRESULT TextView::OnCopy() const {
    CopySelection();
    return 0;
}

void TextView::Show(IndexedText& text) {
    // Only the address is kept, so the text must outlive its use by this view. Whoever changes it
    // directly has to call Replaced or Appended afterwards, or the line count and scroll bars go
    // stale.
    text_ = &text;
    Replaced();
}

void TextView::Replaced() {
    ResetView();
}

void TextView::Appended() {
    // If 10 lines were seen before, row 9 may have grown and rows from 10 on are new. When row 9
    // lies below the rows on show, nothing visible has changed and no repaint is needed.
    const std::size_t firstChanged = linesSeen_ - 1;  // the open last line grows
    linesSeen_ = Lines().LineCount();
    UpdateScrollBars();
    if (firstChanged < topRow_ + RowsShown())
        Invalidate();
}

void TextView::SetBytes(std::string bytes) {
    try {
        // The view is reset even when Set throws, so the caret, anchor and top row cannot point
        // past whatever text is left; the exception then goes on to the caller.
        text_->Set(std::move(bytes));
    } catch (...) {
        ResetView();
        throw;
    }
    ResetView();
}

void TextView::AppendBytes(std::string_view more) {
    if (more.empty())
        return;
    text_->Append(more);
    Appended();
}

void TextView::ResetView() {
    // The positions are cleared before the scroll bars and the caret are updated, as those must
    // work from the new text. The widest row starts again at 0 and grows as rows are drawn.
    linesSeen_ = Lines().LineCount();
    topRow_ = 0;
    left_ = 0;
    widestRow_ = 0;
    caret_ = anchor_ = 0;
    goalX_ = -1;
    UpdateScrollBars();
    Invalidate();
    PlaceCaret();
}

HFONT TextView::Font() const {
    return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT TextView::OnSetFont(HFONT font, bool redraw) {
    font_ = font;
    {
        const ScopedGetDC dc(window_);
        const ScopedSelect selected(dc.Get(), Font());
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc.Get(), &metrics)) {
            // Kept at 1 or more, which makes tabWidth_ at least 8; LayOutRow divides by it.
            lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
            charWidth_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
            tabWidth_ = kTabColumns * charWidth_;
        }
    }
    // Widths measured in the old font no longer hold; the next paint measures again.
    widestRow_ = 0;
    // A caret's height is fixed when it is created, so a new font needs a new one. CreateCaret
    // replaces the old caret and leaves the new one hidden until ShowCaret.
    if (focused_) {
        CreateCaret(window_, nullptr, 1, lineHeight_);
        ShowCaret(window_);
    }
    ScrollTo(static_cast<long long>(topRow_), left_);
    UpdateScrollBars();
    PlaceCaret();
    if (redraw)
        Invalidate();
    return 0;
}

LRESULT TextView::OnGetFont() const {
    // Gives the font as it was set, so null while the view draws with the stock font.
    return reinterpret_cast<LRESULT>(font_);
}

LRESULT TextView::OnEraseBackground() const {
    return 1;  // the paint covers every pixel
}

LRESULT TextView::OnNcPaint(WPARAM wParam, LPARAM lParam) {
    framePending_ = false;
    return DefWindowProcW(window_, WM_NCPAINT, wParam, lParam);
}

LRESULT TextView::OnPaint() {
    clientPending_ = false;
    const ScopedPaint paint(window_);
    Paint(paint.Get());
    return 0;
}

LRESULT TextView::OnEnable() {
    // Paint picks the text colour by whether the window is enabled.
    Invalidate();
    return 0;
}

void TextView::Paint(HDC target) {
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    const int widestBefore = widestRow_;
    {
        // Drawn off screen and shown in one blit, so that nothing flickers; straight onto
        // the screen when there is no memory for the copy.
        const ScopedMemoryDC buffer(target);
        const ScopedBitmap bitmap(CreateCompatibleBitmap(target, width, height));
        const ScopedSelect bufferBitmap(buffer.Get(), bitmap.Get());
        const bool buffered = buffer.Get() && bitmap;
        HDC dc = buffered ? buffer.Get() : target;
        const RECT client{0, 0, width, height};
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        const ScopedSelect font(dc, Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(window_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        for (std::size_t i = 0; i < RowsShown() && topRow_ + i < Lines().LineCount(); ++i) {
            DrawRow(dc, topRow_ + i, static_cast<int>(i) * lineHeight_, width);
        }
        if (buffered)
            BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    }
    // A row wider than any before is found only by drawing it, so the scroll bars catch up after
    // the paint is done.
    if (widestRow_ > widestBefore)
        UpdateScrollBars();
}

// Draws one row and, over it, its selected part. Relies on the font, the transparent background
// mode and the text colour that Paint has set in the device context.
void TextView::DrawRow(HDC dc, std::size_t row, int y, int width) {
    const LineRange line = Lines().Line(row);
    const TextRow layout = LayOutLine(dc, row);
    widestRow_ = std::max(widestRow_, layout.Width());
    const int x = kTextLeft - left_;
    const RECT band{0, y, width, y + lineHeight_};
    const UINT count = static_cast<UINT>(layout.CharCount());
    // Passing the measured advances puts the glyphs exactly where the layout says, so the
    // highlight edges below fall between characters.
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &band, layout.glyphs.data(), count, layout.advances.data());

    // The selection, drawn over the row in the highlight colours, while the view has the
    // focus (as an edit box hides it otherwise).
    const std::size_t from = SelectionBegin();
    const std::size_t to = SelectionEnd();
    // A line break counts as two bytes of the row. For a line at bytes 10 to 15 with a break,
    // rowEnd is 17; a selection from 15 to 17 covers no character, yet it still gets a mark one
    // average character wide.
    const std::size_t rowEnd = line.end + (line.endsWithBreak ? 2 : 0);
    if (!focused_ || from == to || from >= rowEnd || to <= line.begin)
        return;
    const std::size_t first = layout.BoundaryAtByte(std::max(from, line.begin) - line.begin);
    const std::size_t last = layout.BoundaryAtByte(std::min(to, line.end) - line.begin);
    RECT mark{x + layout.lefts[first], y, x + layout.lefts[last], y + lineHeight_};
    if (line.endsWithBreak && to > line.end)
        mark.right += charWidth_;  // the line break
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    // The whole row is drawn again from the same x but clipped to the mark, so selected characters
    // do not shift. ETO_OPAQUE fills the mark with the highlight colour first.
    ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &mark, layout.glyphs.data(), count,
                layout.advances.data());
    // The old colours go back because Paint sets them once for all its rows.
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

// The device context must already have the view's font selected. The line's break is left out of
// the bytes laid out.
TextRow TextView::LayOutLine(HDC dc, std::size_t row) const {
    const LineRange line = Lines().Line(row);
    return LayOutRow(dc, std::string_view(Bytes()).substr(line.begin, line.end - line.begin),
                     tabWidth_);
}

// For use outside a paint: it selects the same font that Paint does, so positions worked out here
// agree with what is drawn.
TextRow TextView::LayOutLine(std::size_t row) const {
    const ScopedGetDC dc(window_);
    const ScopedSelect font(dc.Get(), Font());
    return LayOutLine(dc.Get(), row);
}

}  // namespace qordale

/*
 * Turns keys and mouse input into two byte offsets, caret_ and anchor_, with the selection between
 * them. The handlers mostly work out an offset and hand it to MoveCaret, which scrolls, repaints
 * and places the system caret. Pixels become offsets by finding the row and laying out that one
 * line; XOf goes the other way. A drag runs from OnButtonDown through mouse moves and timer ticks
 * until StopDragging, on button up, lost focus or lost capture.
 */
#include <algorithm>
#include <string>

#include "Clipboard.h"
#include "GbkCharacters.h"
#include "ProgramTitle.h"
#include "TextRowLayout.h"
#include "TextView.h"

// The caret, the selection, the keys and the mouse of the text view.
namespace qordale {

namespace {

constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 50;  // ms between scroll steps while a drag is held outside
constexpr UINT kCommandCopy = 1;
constexpr UINT kCommandSelectAll = 2;

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

}  // namespace

void TextView::MoveCaret(std::size_t offset, bool extend, bool keepGoal) {
    caret_ = offset;
    if (!extend)
        anchor_ = offset;
    if (!keepGoal)
        goalX_ = -1;
    // These read caret_, so they follow the change. ScrollTo returns early when nothing moves, so
    // the repaint and the caret's place are not left to it.
    EnsureCaretVisible();
    Invalidate();
    PlaceCaret();
}

// Moves by whole characters, and over a CR LF in one step.
std::size_t TextView::NextPosition(std::size_t offset) const {
    const LineRange line = Lines().Line(Lines().LineOf(offset));
    if (offset < line.end) {
        return offset + GbkCharLength(std::string_view(Bytes()).substr(0, line.end), offset);
    }
    return line.endsWithBreak ? line.end + 2 : offset;
}

std::size_t TextView::PreviousPosition(std::size_t offset) const {
    std::size_t row = Lines().LineOf(offset);
    if (offset == Lines().Line(row).begin) {
        if (row == 0)
            return offset;
        const LineRange before = Lines().Line(--row);
        // Without a break, row is already the line before, and the walk below finds its last
        // character.
        if (before.endsWithBreak)
            return before.end;
    }
    // GBK is read from a line's start: a trail byte may look like a lead.
    const LineRange line = Lines().Line(row);
    const std::string_view text = std::string_view(Bytes()).substr(0, line.end);
    // Stops at the last character that starts before offset: from line.begin 10, past a two-byte
    // character and up to a one-byte one, offset 13 gives 12.
    std::size_t at = line.begin;
    while (at + GbkCharLength(text, at) < offset) at += GbkCharLength(text, at);
    return at;
}

int TextView::XOf(std::size_t offset) const {
    const std::size_t row = Lines().LineOf(offset);
    const TextRow layout = LayOutLine(row);
    const std::size_t inLine = std::min(offset, Lines().Line(row).end) - Lines().Line(row).begin;
    return layout.lefts[layout.BoundaryAtByte(inLine)];
}

// x counts from the start of the line's text, unscrolled, as XOf gives it; a window x must be
// converted first, as in OffsetAt.
std::size_t TextView::OffsetInRow(std::size_t row, int x) const {
    const TextRow layout = LayOutLine(row);
    return Lines().Line(row).begin + layout.starts[layout.BoundaryNearest(x)];
}

std::size_t TextView::OffsetAt(POINT point) const {
    // Division truncates towards zero, so rows above the view are rounded away from it: with 16 px
    // lines, y = -1 gives -1 and y = -17 gives -2. Otherwise a drag just above the view would not
    // scroll.
    const long long rowsDown =
        point.y >= 0 ? point.y / lineHeight_ : -((lineHeight_ - 1 - point.y) / lineHeight_);
    const std::size_t row =
        Clamp(static_cast<long long>(topRow_) + rowsDown, Lines().LineCount() - 1);
    return OffsetInRow(row, point.x - kTextLeft + left_);
}

void TextView::EnsureCaretVisible() {
    const std::size_t row = Lines().LineOf(caret_);
    long long top = static_cast<long long>(topRow_);
    if (row < topRow_) {
        top = static_cast<long long>(row);
    } else if (row >= topRow_ + PageRows()) {
        // Makes the caret's row the last whole one: row 30 with 10 rows to a page gives top 21.
        top = static_cast<long long>(row - PageRows() + 1);
    }
    // Sideways in steps of a quarter of the width, as an edit box does.
    const int x = XOf(caret_) + kTextLeft;
    const int width = ClientWidth();
    long long left = left_;
    // With a width of 400 and left_ 0, x = 398 gives left 98, which puts the caret at 300.
    // ScrollTo clamps a negative result.
    if (x < left_ + kTextLeft) {
        left = x - kTextLeft - width / 4;
    } else if (x >= left_ + width - kTextLeft) {
        left = x - width + width / 4;
    }
    ScrollTo(top, left);
}

void TextView::PlaceCaret() const {
    // A thread has one system caret, and this view owns it only while focused.
    if (!focused_)
        return;
    const std::size_t row = Lines().LineOf(caret_);
    if (row < topRow_ || row >= topRow_ + RowsShown()) {
        SetCaretPos(0, -2 * lineHeight_);  // out of sight, as the line it is on
        return;
    }
    SetCaretPos(kTextLeft - left_ + XOf(caret_), static_cast<int>(row - topRow_) * lineHeight_);
}

void TextView::MoveVertically(long long rows, bool extend) {
    // Taken only at the first of a run of vertical moves, so passing through a short line does not
    // lose the column. Moves without keepGoal set it back to -1.
    if (goalX_ < 0)
        goalX_ = XOf(caret_);
    const long long row = static_cast<long long>(Lines().LineOf(caret_)) + rows;
    MoveCaret(OffsetInRow(Clamp(row, Lines().LineCount() - 1), goalX_), extend, true);
}

LRESULT TextView::OnGetDlgCode() const {
    // The arrows and characters are ours; Tab still moves on through IsDialogMessage.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT TextView::OnSetFocus() {
    focused_ = true;
    // The caret must exist before PlaceCaret, which also needs focused_ set, and it stays hidden
    // until ShowCaret.
    CreateCaret(window_, nullptr, 1, lineHeight_);
    PlaceCaret();
    ShowCaret(window_);
    Invalidate();  // the selection shows while focused
    return 0;
}

LRESULT TextView::OnKillFocus() {
    focused_ = false;
    StopDragging();
    DestroyCaret();
    Invalidate();
    return 0;
}

LRESULT TextView::OnKeyDown(WPARAM key) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const LineRange line = Lines().Line(Lines().LineOf(caret_));
    // Without Shift, Left and Right drop a selection at its edge: with 5 to 9 selected, Left goes
    // to 5 and Right to 9.
    const bool collapse = !shift && caret_ != anchor_;
    const long long page = static_cast<long long>(PageRows());
    switch (key) {
        case 'A':
            if (control)
                SelectAll();
            break;
        case 'C':
        case VK_INSERT:
            if (control)
                CopySelection();
            break;
        case VK_LEFT:
            MoveCaret(collapse ? SelectionBegin() : PreviousPosition(caret_), shift);
            break;
        case VK_RIGHT:
            MoveCaret(collapse ? SelectionEnd() : NextPosition(caret_), shift);
            break;
        case VK_UP:
            MoveVertically(-1, shift);
            break;
        case VK_DOWN:
            MoveVertically(1, shift);
            break;
        case VK_PRIOR:
            // Scrolling first, by as many rows as the caret will move, keeps the caret at its
            // height in the view, except where the text's start or end clamps either.
            ScrollTo(static_cast<long long>(topRow_) - page, left_);
            MoveVertically(-page, shift);
            break;
        case VK_NEXT:
            ScrollTo(static_cast<long long>(topRow_) + page, left_);
            MoveVertically(page, shift);
            break;
        case VK_HOME:
            MoveCaret(control ? 0 : line.begin, shift);
            break;
        case VK_END:
            MoveCaret(control ? Bytes().size() : line.end, shift);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT TextView::OnChar() const {
    return 0;  // read-only
}

LRESULT TextView::OnButtonDown(POINT point, WPARAM keys) {
    // SetFocus runs OnSetFocus before it returns, so the system caret exists when MoveCaret places
    // it.
    if (GetFocus() != window_)
        SetFocus(window_);
    MoveCaret(OffsetAt(point), (keys & MK_SHIFT) != 0);
    dragging_ = true;
    // Capture brings mouse moves from outside the view; the timer covers a mouse held still there,
    // which sends none.
    SetCapture(window_);
    SetTimer(window_, kDragTimer, kDragInterval, nullptr);
    return 0;
}

LRESULT TextView::OnMouseMove(POINT point, WPARAM keys) {
    if (!dragging_ || !(keys & MK_LBUTTON))
        return 0;
    const std::size_t at = OffsetAt(point);
    if (at != caret_)
        MoveCaret(at, true);
    return 0;
}

LRESULT TextView::OnButtonUp() {
    StopDragging();
    return 0;
}

// Whoever takes the mouse ends a drag.
LRESULT TextView::OnCaptureChanged(HWND capturing) {
    if (capturing != window_)
        StopDragging();
    return 0;
}

// Held outside the view, a drag keeps scrolling towards the mouse.
LRESULT TextView::OnDragTimer() {
    if (!dragging_)
        return 0;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    RECT client;
    GetClientRect(window_, &client);
    if (PtInRect(&client, point))
        return 0;
    const std::size_t at = OffsetAt(point);
    if (at != caret_)
        MoveCaret(at, true);
    return 0;
}

void TextView::StopDragging() {
    if (!dragging_)
        return;
    // Cleared first: ReleaseCapture sends WM_CAPTURECHANGED, which leads back here, and that inner
    // call must return at once.
    dragging_ = false;
    KillTimer(window_, kDragTimer);
    if (GetCapture() == window_)
        ReleaseCapture();
}

// The word under the mouse: a run of characters that are all blanks or all not.
LRESULT TextView::OnDoubleClick(POINT point) {
    const std::size_t row = Lines().LineOf(OffsetAt(point));
    const TextRow layout = LayOutLine(row);
    if (layout.CharCount() == 0)
        return 0;
    const std::size_t hit = layout.CharAt(point.x - kTextLeft + left_);
    auto blank = [&](std::size_t i) { return layout.glyphs[i] == L' '; };
    std::size_t first = hit;
    while (first > 0 && blank(first - 1) == blank(hit)) --first;
    // One past the run, so layout.starts needs an entry for the line's end too. In "ab  cd", a hit
    // on c at 4 gives 4 to 6.
    std::size_t last = hit + 1;
    while (last < layout.CharCount() && blank(last) == blank(hit)) ++last;
    const std::size_t begin = Lines().Line(row).begin;
    // Set before MoveCaret, which leaves the anchor alone when extending.
    anchor_ = begin + layout.starts[first];
    MoveCaret(begin + layout.starts[last], true);
    return 0;
}

LRESULT TextView::OnContextMenu(POINT screen) {
    if (screen.x == -1 && screen.y == -1) {  // from the keyboard: at the caret
        const long long rowsDown =
            static_cast<long long>(Lines().LineOf(caret_)) - static_cast<long long>(topRow_);
        const int y = static_cast<int>(std::clamp<long long>(rowsDown + 1, 0, RowsShown()));
        screen = {kTextLeft - left_ + XOf(caret_), y * lineHeight_};
        ClientToScreen(window_, &screen);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    AppendMenuW(menu, MF_STRING | (caret_ == anchor_ ? MF_GRAYED : 0), kCommandCopy,
                L"复制(&C)\tCtrl+C");
    AppendMenuW(menu, MF_STRING | (Bytes().empty() ? MF_GRAYED : 0), kCommandSelectAll,
                L"全选(&A)\tCtrl+A");
    const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                          screen.x, screen.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (command == kCommandCopy)
        CopySelection();
    if (command == kCommandSelectAll)
        SelectAll();
    return 0;
}

// Does not go through MoveCaret, so the view stays where it is instead of scrolling to the end.
void TextView::SelectAll() {
    anchor_ = 0;
    caret_ = Bytes().size();
    goalX_ = -1;
    Invalidate();
    PlaceCaret();
}

void TextView::CopySelection() const {
    if (caret_ == anchor_)
        return;
    const std::string_view selected =
        std::string_view(Bytes()).substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
    const ClipboardResult result = CopyGbkToClipboard(window_, selected);
    if (result == ClipboardResult::Copied)
        return;
    // Owned by the top-level window, which is disabled while the box is open.
    MessageBoxW(GetAncestor(window_, GA_ROOT), CopyFailureText(result).c_str(), kProgramTitle,
                MB_OK | MB_ICONERROR);
}

}  // namespace qordale

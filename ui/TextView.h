#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "IndexedText.h"
#include "WindowBinding.h"

namespace qordale {

struct TextRow;

inline constexpr wchar_t kTextViewClass[] = L"QordaleTextView";

// A read-only view of GBK text of any size. An EDIT control needs about 0.3 s per MB to
// take a text (and freezes meanwhile), so this keeps the bytes as given, indexes the line
// ends once (appended bytes only, as they come) and converts only the lines it draws.
// The user scrolls, selects with the mouse and the keyboard, and copies, as in a read-only
// edit box. It answers WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH (an upper bound, as an edit
// box may give), WM_COPY, EM_GETLINECOUNT and EM_GETFIRSTVISIBLELINE as an edit box does.
class TextView {
  public:
    // False when the class cannot be registered (GetLastError tells why).
    static bool Register(HINSTANCE instance);
    static TextView* From(HWND window);

    // Shows `text`, which the caller owns and keeps alive as long as this view shows it;
    // until then the view shows a text of its own (its caption). After changing the text,
    // the owner calls Replaced or Appended.
    void Show(IndexedText& text);
    void Replaced();
    // Cheap enough to call for every few rows of a long walk: repaints later, and only when
    // the change can be seen.
    void Appended();

    std::string_view Bytes() const { return text_->Bytes(); }
    // Change the shown text and update the view. Both throw std::bad_alloc when memory runs
    // out, leaving the text consistent: empty after SetBytes, as it was after AppendBytes.
    void SetBytes(std::string bytes);
    void AppendBytes(std::string_view more);
    void Clear() { SetBytes({}); }

  private:
    friend class WindowBinding<TextView>;
    static constexpr int kTextLeft = 2;  // between the border and the text, as in an edit box

    explicit TextView(HWND window) : window_(window) {}
    static std::size_t Clamp(long long value, std::size_t max);
    // Hands each message to its handler below; each handler gives the message's answer.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void ResetView();
    const LineIndex& Lines() const { return text_->Lines(); }

    // Text messages.
    LRESULT OnCreate(const CREATESTRUCTW& create);
    LRESULT OnSetText(const wchar_t* text);
    LRESULT OnGetTextLength() const;
    LRESULT OnGetText(std::size_t capacity, wchar_t* out) const;
    LRESULT OnGetLineCount() const;
    LRESULT OnGetFirstVisibleLine() const;
    LRESULT OnCopy() const;

    // Geometry and scrolling.
    HFONT Font() const;
    LRESULT OnSetFont(HFONT font, bool redraw);
    LRESULT OnGetFont() const;
    LRESULT OnSize();
    int ClientWidth() const;
    int ClientHeight() const;
    std::size_t PageRows() const;
    std::size_t RowsShown() const;
    std::size_t MaxTopRow() const;
    int ContentWidth() const;
    int MaxLeft() const;
    void Invalidate();
    void InvalidateFrame();
    void UpdateScrollBars();
    void ScrollTo(long long topRow, long long left);
    LRESULT OnScroll(int bar, int request);            // WM_VSCROLL and WM_HSCROLL
    LRESULT OnMouseWheel(int delta, bool horizontal);  // WM_MOUSEWHEEL and WM_MOUSEHWHEEL

    // Drawing.
    LRESULT OnEraseBackground() const;
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    LRESULT OnEnable();
    void Paint(HDC target);
    void DrawRow(HDC dc, std::size_t row, int y, int width);
    TextRow LayOutLine(HDC dc, std::size_t row) const;
    TextRow LayOutLine(std::size_t row) const;  // in a DC of its own

    // Caret and selection (TextViewInput.cpp).
    std::size_t SelectionBegin() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    void MoveCaret(std::size_t offset, bool extend, bool keepGoal = false);
    void MoveVertically(long long rows, bool extend);
    std::size_t NextPosition(std::size_t offset) const;
    std::size_t PreviousPosition(std::size_t offset) const;
    int XOf(std::size_t offset) const;
    std::size_t OffsetAt(POINT point) const;
    std::size_t OffsetInRow(std::size_t row, int x) const;
    void EnsureCaretVisible();
    void PlaceCaret() const;
    LRESULT OnGetDlgCode() const;
    LRESULT OnSetFocus();
    LRESULT OnKillFocus();
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnChar() const;
    LRESULT OnButtonDown(POINT point, WPARAM keys);
    LRESULT OnDoubleClick(POINT point);
    LRESULT OnMouseMove(POINT point, WPARAM keys);
    LRESULT OnButtonUp();
    LRESULT OnCaptureChanged(HWND capturing);
    LRESULT OnDragTimer();  // WM_TIMER: the view's one timer
    void StopDragging();
    LRESULT OnContextMenu(POINT screen);
    void SelectAll();
    void CopySelection() const;

    HWND window_;
    IndexedText ownText_;
    IndexedText* text_ = &ownText_;
    std::size_t linesSeen_ = 1;  // line count at the last update: the last one may grow

    HFONT font_ = nullptr;
    int lineHeight_ = 16;
    int charWidth_ = 8;
    int tabWidth_ = 64;
    int widestRow_ = 0;  // widest line drawn so far, which the estimate may have missed

    std::size_t topRow_ = 0;
    int left_ = 0;  // pixels scrolled to the right
    int wheelDelta_ = 0;
    bool clientPending_ = false;  // a repaint has been asked for and has not come yet
    bool framePending_ = false;   // the same for the frame with its scroll bars

    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;  // the other end of the selection
    int goalX_ = -1;          // the x that Up and Down keep, once one of them is pressed
    bool focused_ = false;
    bool dragging_ = false;
};

}  // namespace qordale

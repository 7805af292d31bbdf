#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TextView.h"
#include "UiFont.h"

namespace qordale::test {

// A text view alone in a top-level popup, in the program's font, with the focus.
class TextViewWindow {
  public:
    TextViewWindow(int width = 300, int height = 200);
    ~TextViewWindow();
    TextViewWindow(const TextViewWindow&) = delete;
    TextViewWindow& operator=(const TextViewWindow&) = delete;

    HWND Window() const { return window_; }
    TextView& View() const { return *TextView::From(window_); }
    int LineHeight() const { return lineHeight_; }

  private:
    HWND window_ = nullptr;
    UiFont font_ = CreateUiFont();
    int lineHeight_ = 0;
};

// A key press as the window receives it, with Ctrl and Shift held as asked (the key state
// that GetKeyState reads is set for the duration).
enum Modifier : unsigned { kNoModifier = 0, kControl = 1, kShift = 2 };
void PressKey(HWND window, UINT key, unsigned modifiers = kNoModifier);

void Click(HWND window, POINT point, WPARAM keys = 0);
void Drag(HWND window, POINT from, POINT to);

std::wstring WindowText(HWND window, std::size_t capacity);
std::wstring ClipboardText();
void EmptyTheClipboard();
SCROLLINFO VerticalScroll(HWND window);
LRESULT FirstVisibleLine(HWND window);

// The client area as painted on the screen, one COLORREF a pixel, row by row.
struct Capture {
    int width;
    int height;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Whether any pixel of rows [top, bottom) has `colour` (or, with `other`, differs from it).
    bool BandHas(int top, int bottom, COLORREF colour, bool other = false) const;
};
Capture CaptureClient(HWND window);
Capture CaptureWindow(HWND window);  // frame and scroll bars included

// Selects nothing new: what the clipboard holds after Ctrl+C.
std::wstring CopiedText(HWND view);
// "line 0" CR LF "line 1" ... up to `count` lines, with no line break at the end.
std::string NumberedLines(int count);
// Which lines of the client area hold ink, as painted.
std::vector<bool> InkedRows(const Capture& capture, int lineHeight, int rows);

}  // namespace qordale::test

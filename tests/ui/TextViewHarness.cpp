/*
 * Gives the text view tests a window to work on, simulated keys and mouse, and ways to read back
 * text, clipboard, scroll state and pixels. Input goes in with SendMessageW, so the view has
 * handled it by the time a helper returns and the result can be checked at once. Captures copy a
 * window's pixels into memory, where BandHas and InkedRows look for a colour line by line.
 */
#include "TextViewHarness.h"

#include <algorithm>

#include "ScopedWin.h"
#include "WinText.h"

namespace qordale::test {

TextViewWindow::TextViewWindow(int width, int height) {
    window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kTextViewClass, L"",
                              WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 40, 40, width,
                              height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
    {
        // The height is measured with the same font the view was given, so that tests can work out
        // where line n is painted: from n * lineHeight_ down.
        const ScopedGetDC dc(window_);
        const ScopedSelect font(dc.Get(), font_.Get());
        TEXTMETRICW metrics;
        GetTextMetricsW(dc.Get(), &metrics);
        lineHeight_ = metrics.tmHeight;
    }
    SetFocus(window_);
    UpdateWindow(window_);
}

TextViewWindow::~TextViewWindow() {
    DestroyWindow(window_);
}

// A sent message does not alter the keyboard state, so Ctrl and Shift are written into this
// thread's key table first and the saved table is put back afterwards. 0x80 is the bit for a key
// that is down; the left-hand key is set along with the general one.
void PressKey(HWND window, UINT key, unsigned modifiers) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), held);
    if (modifiers & kControl)
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
    if (modifiers & kShift)
        held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
    SetKeyboardState(held);
    SendMessageW(window, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low word is the repeat
    // count, 1.
    SendMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    SetKeyboardState(saved);
}

void Click(HWND window, POINT point, WPARAM keys) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
    // By the time of the release the button no longer counts as held, so MK_LBUTTON is left out.
    SendMessageW(window, WM_LBUTTONUP, keys, at);
}

void Drag(HWND window, POINT from, POINT to) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // A stop halfway makes the view follow the mouse over more than one move.
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// The capacity includes the NUL, as WM_GETTEXT counts it, while the returned length does not: with
// a capacity of 3, two characters come back and text[2] must be the NUL.
std::wstring WindowText(HWND window, std::size_t capacity) {
    std::wstring text(capacity, L'\x2603');  // not NUL, so the terminator is seen to be written
    const LRESULT copied =
        SendMessageW(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text.data()));
    if (capacity > 0 && text[static_cast<std::size_t>(copied)] != L'\0')
        return L"<not terminated>";
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ClipboardText() {
    if (!OpenClipboard(nullptr))
        return L"<clipboard not opened>";
    // The marker is returned when the clipboard holds no Unicode text, which keeps that case apart
    // from an empty string.
    std::wstring text = L"<no text>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied while locked, as the memory belongs to the clipboard and not to the caller.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

SCROLLINFO VerticalScroll(HWND window) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, SB_VERT, &info);
    return info;
}

LRESULT FirstVisibleLine(HWND window) {
    return SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0);
}

bool Capture::BandHas(int top, int bottom, COLORREF colour, bool other) const {
    // The band is cut to the image, so one that lies wholly outside it has no pixels and gives
    // false, with `other` or without.
    for (int y = std::max(0, top); y < std::min(bottom, height); ++y) {
        for (int x = 0; x < width; ++x) {
            // With `other` false this holds for a pixel of the colour, with `other` true for a
            // pixel of a different one.
            if ((At(x, y) == colour) != other)
                return true;
        }
    }
    return false;
}

namespace {

Capture CaptureFrom(HDC source, int width, int height) {
    Capture capture{width, height, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the loop below can read them as one run.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const ScopedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const ScopedMemoryDC memory(nullptr);
    const ScopedSelect selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may batch its drawing; the flush makes sure the blit is done before the bits are read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    capture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < width * height; ++i) {
        const DWORD p = pixels[i];  // 0x00RRGGBB
        // A COLORREF has red in its low byte, the reverse of the bitmap: 0x00FF8000 becomes
        // 0x000080FF.
        capture.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    return capture;
}

}  // namespace

// Read back from the window's own surface, so this is what WM_PAINT drew.
Capture CaptureClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return CaptureFrom(ScopedGetDC(window).Get(), client.right, client.bottom);
}

Capture CaptureWindow(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    // The device context here covers the whole window, so pixel (0, 0) is the outer corner of the
    // frame.
    return CaptureFrom(ScopedGetDC(window, true).Get(), outer.right - outer.left,
                       outer.bottom - outer.top);
}

std::wstring CopiedText(HWND view) {
    // Emptied first, so that a view that copies nothing yields "<no text>" and not what an earlier
    // copy left.
    EmptyTheClipboard();
    PressKey(view, 'C', kControl);
    return ClipboardText();
}

// Needs a count of at least 1, since the last CR LF is cut off without a check.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    text.resize(text.size() - 2);
    return text;
}

std::vector<bool> InkedRows(const Capture& capture, int lineHeight, int rows) {
    std::vector<bool> inked;
    for (int row = 0; row < rows; ++row) {
        inked.push_back(capture.BandHas(row * lineHeight, (row + 1) * lineHeight,
                                        GetSysColor(COLOR_WINDOW), true));
    }
    return inked;
}

}  // namespace qordale::test

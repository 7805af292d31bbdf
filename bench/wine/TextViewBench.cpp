// Times the text view under wine with real windows: a 100 MB, 1,000,000-line text set and
// painted, scrolled, read back and copied whole, and 1,000,000 small appends to a view that
// shows them and to one beyond its parent's edge (as the code buffer is). Run by hand
// through the wine harness (see README).
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

#include "ScopedWin.h"
#include "Stopwatch.h"
#include "TextView.h"
#include "TextViewHarness.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

using bench::Milliseconds;

void Report(const char* what, double milliseconds) {
    std::printf("%-56s %9.1f ms\n", what, milliseconds);
}

// Song-file-like lines of 100 bytes with their CR LF: a code, GBK fields, ASCII filler.
std::string HundredMegabytes(int lines) {
    const std::string fields = WideToGbk(L"||東方红||周杰伦||流行||国语||");
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 100);
    for (int i = 0; i < lines; ++i) {
        std::string line = std::to_string(10000000 + i) + fields;
        line.resize(98, 'x');
        text += line;
        text += "\r\n";
    }
    return text;
}

// 1,000,000 code cells, handed over as the collection does: one piece per row.
void AppendCodes(TextView& view, int rows) {
    for (int i = 0; i < rows; ++i) {
        view.AppendBytes(std::to_string(10000000 + i) + "\r\n");
        if (i % 4096 == 0)
            test::PumpPending();
    }
    test::PumpPending();
}

void Run(int lines) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The raw-text box's size, and a buffer box beyond the window's edge.
    HWND main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 602, 626, nullptr,
                                nullptr, instance, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL;
    HWND shown = CreateWindowExW(WS_EX_CLIENTEDGE, kTextViewClass, L"", style, 6, 13, 586, 232,
                                 main, nullptr, instance, nullptr);
    HWND beyond = CreateWindowExW(WS_EX_CLIENTEDGE, kTextViewClass, L"", style, 664, 168, 80, 320,
                                  main, nullptr, instance, nullptr);
    const ScopedFont font(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                      0, 0, 0, 0, L"宋体"));
    SendMessageW(shown, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    SendMessageW(beyond, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    UpdateWindow(main);
    TextView& view = *TextView::From(shown);

    std::string text = HundredMegabytes(lines);
    std::printf("text: %d lines, %.1f MB\n", lines, static_cast<double>(text.size()) / 1e6);
    Report("SetBytes (index the line ends)", Milliseconds([&] { view.SetBytes(std::move(text)); }));
    Report("  first paint", Milliseconds([&] { UpdateWindow(shown); }));
    view.SetBytes({});
    UpdateWindow(shown);
    text = HundredMegabytes(lines);
    Report("SetBytes and first paint together", Milliseconds([&] {
               view.SetBytes(std::move(text));
               UpdateWindow(shown);
           }));
    SetFocus(shown);
    Report("Ctrl+End and paint", Milliseconds([&] {
               test::PressKey(shown, VK_END, test::kControl);
               UpdateWindow(shown);
           }));
    constexpr int kSteps = 200;
    Report("Page Up and paint, each of 200", Milliseconds([&] {
                                                 for (int i = 0; i < kSteps; ++i) {
                                                     test::PressKey(shown, VK_PRIOR);
                                                     UpdateWindow(shown);
                                                 }
                                             }) / kSteps);
    Report("scroll bar page down and paint, each of 200",
           Milliseconds([&] {
               for (int i = 0; i < kSteps; ++i) {
                   SendMessageW(shown, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                   UpdateWindow(shown);
               }
           }) / kSteps);
    Report("WM_GETTEXT of the whole text", Milliseconds([&] {
               const std::wstring whole = GetWindowTextWide(shown);
               if (whole.size() < static_cast<std::size_t>(lines))
                   std::printf("short text!\n");
           }));
    Report("Ctrl+A, Ctrl+C of the whole text", Milliseconds([&] {
               test::PressKey(shown, 'A', test::kControl);
               test::PressKey(shown, 'C', test::kControl);
           }));
    test::EmptyTheClipboard();

    // A file whose lines end in lone LFs is one line to an edit box; the view cuts it into
    // pieces it can draw.
    text = HundredMegabytes(lines);
    for (std::size_t at = 99; at < text.size(); at += 100) text[at - 1] = 'x';
    Report("lone-LF text: SetBytes and first paint", Milliseconds([&] {
               view.SetBytes(std::move(text));
               UpdateWindow(shown);
           }));
    std::printf("lines shown: %ld\n",
                static_cast<long>(SendMessageW(shown, EM_GETLINECOUNT, 0, 0)));
    Report("lone-LF text: Ctrl+End and paint", Milliseconds([&] {
               test::PressKey(shown, VK_END, test::kControl);
               UpdateWindow(shown);
           }));

    view.Clear();
    UpdateWindow(shown);
    Report("1,000,000 appends to the view on screen, and paint", Milliseconds([&] {
               AppendCodes(view, 1000000);
               UpdateWindow(shown);
           }));
    std::printf("lines: %ld\n", static_cast<long>(SendMessageW(shown, EM_GETLINECOUNT, 0, 0)));
    Report("1,000,000 appends to a view beyond the edge",
           Milliseconds([&] { AppendCodes(*TextView::From(beyond), 1000000); }));
    DestroyWindow(main);
}

}  // namespace
}  // namespace qordale

int wmain(int argc, wchar_t** argv) {
    const int lines = argc > 1 ? _wtoi(argv[1]) : 1000000;
    qordale::TextView::Register(GetModuleHandleW(nullptr));
    qordale::Run(lines);
    return 0;
}

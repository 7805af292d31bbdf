#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindow.h"
#include "TextViewHarness.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::kControl;
using test::kShift;

// Selects nothing new: what the clipboard holds after Ctrl+C.
std::wstring CopiedText(HWND view) {
    test::EmptyTheClipboard();
    test::PressKey(view, 'C', kControl);
    return test::ClipboardText();
}

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    text.resize(text.size() - 2);
    return text;
}

// Which lines of the client area hold ink, as painted.
std::vector<bool> InkedRows(const test::Capture& capture, int lineHeight, int rows) {
    std::vector<bool> inked;
    for (int row = 0; row < rows; ++row) {
        inked.push_back(capture.BandHas(row * lineHeight, (row + 1) * lineHeight,
                                        GetSysColor(COLOR_WINDOW), true));
    }
    return inked;
}

TEST(TextView, GetTextGivesTheGbkTextAsUnicode) {
    test::TextViewWindow window;
    const std::wstring text = L"東方红||周杰伦\r\n第二行\t制表\r\n";
    window.View().SetBytes(WideToGbk(text));
    HWND view = window.Window();

    EXPECT_EQ(test::WindowText(view, text.size() + 1), text);
    EXPECT_EQ(GetWindowTextWide(view), text);
    EXPECT_GE(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(text.size()));
    // A short buffer takes the first characters and a NUL, never half a character.
    EXPECT_EQ(test::WindowText(view, 3), L"東方");
    EXPECT_EQ(test::WindowText(view, 1), L"");
    EXPECT_EQ(SendMessageW(view, WM_GETTEXT, 0, 0), 0);
}

TEST(TextView, SetTextStoresGbkBytes) {
    test::TextViewWindow window;
    HWND view = window.Window();
    SendMessageW(view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"歌名\r\n歌手"));
    EXPECT_EQ(window.View().Bytes(), WideToGbk(L"歌名\r\n歌手"));
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 2);
    SetWindowTextW(view, L"");
    EXPECT_EQ(window.View().Bytes(), "");
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 1);
}

TEST(TextView, RawTextBoxStartsWithItsPrompt) {
    MainWindow main;
    ASSERT_TRUE(main.Create(GetModuleHandleW(nullptr)));
    EXPECT_EQ(GetWindowTextWide(test::FindControl(main.Window(), 编辑框1)),
              L"无数据，请点击右边选择搜歌文件按钮导入搜歌文件");
    EXPECT_EQ(main.RawText().Bytes(), WideToGbk(L"无数据，请点击右边选择搜歌文件按钮导入搜歌文件"));
    EXPECT_EQ(main.CodeBuffer().Bytes(), "");
}

TEST(TextView, InvalidGbkIsShownAsReplacementAndKeptExactly) {
    const struct {
        std::string bytes;
        std::wstring shown;
    } cases[] = {
        {"a\x81 b", L"a\xFFFD b"},  // a lead before a byte that cannot follow it
        {"\xFF|", L"\xFFFD|"},
        {"\xB6\xAB\x81", L"东\xFFFD"},    // a lead at the very end
        {"x\x81\r\ny", L"x\xFFFD\r\ny"},  // a lead before the line end
        {"\x96\x7C\x81\x7F!", L"東\xFFFD\x7F!"},
    };
    test::TextViewWindow window;
    HWND view = window.Window();
    for (const auto& c : cases) {
        window.View().SetBytes(c.bytes);
        UpdateWindow(view);
        EXPECT_EQ(test::WindowText(view, 64), c.shown) << testing::PrintToString(c.bytes);
        test::PressKey(view, 'A', kControl);
        EXPECT_EQ(CopiedText(view), c.shown) << testing::PrintToString(c.bytes);
        EXPECT_EQ(window.View().Bytes(), c.bytes);
    }
}

TEST(TextView, ScrollRangeCoversEveryLine) {
    const struct {
        std::string text;
        int lines;
    } cases[] = {
        {"", 1},
        {"a", 1},
        {"a\r\n", 2},
        {"a\nb\rc", 1},
        {"1\r\n2\r\n3\r\n\r\n", 5},
        {NumberedLines(100000), 100000},  // beyond a 16-bit range
    };
    test::TextViewWindow window;
    HWND view = window.Window();
    for (const auto& c : cases) {
        window.View().SetBytes(c.text);
        const SCROLLINFO scroll = test::VerticalScroll(view);
        EXPECT_EQ(scroll.nMin, 0);
        EXPECT_EQ(scroll.nMax + 1, c.lines) << c.lines;
        EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), c.lines);
    }
}

TEST(TextView, ScrollBarRequestsMoveTheFirstVisibleLine) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(100000));
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    ASSERT_GT(page, 2);
    const struct {
        int request;
        int firstLine;
    } steps[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + page},
        {SB_LINEUP, page},
        {SB_BOTTOM, 100000 - page},
        {SB_LINEDOWN, 100000 - page},
        {SB_PAGEUP, 100000 - 2 * page},
        {SB_TOP, 0},
        {SB_LINEUP, 0},
    };
    for (const auto& step : steps) {
        SendMessageW(view, WM_VSCROLL, MAKEWPARAM(step.request, 0), 0);
        EXPECT_EQ(test::FirstVisibleLine(view), step.firstLine) << step.request;
        EXPECT_EQ(test::VerticalScroll(view).nPos, step.firstLine) << step.request;
    }
}

TEST(TextView, ScrollBarsAreDrawnAnewWhenTheyChange) {
    test::TextViewWindow window;
    HWND view = window.Window();
    UpdateWindow(view);
    const test::Capture empty = test::CaptureWindow(view);
    window.View().SetBytes(NumberedLines(1000));  // the bar now has a thumb
    UpdateWindow(view);
    const test::Capture filled = test::CaptureWindow(view);
    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);  // which moves down
    UpdateWindow(view);
    const test::Capture scrolled = test::CaptureWindow(view);

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(view, OBJID_VSCROLL, &bar));
    RECT outer;
    GetWindowRect(view, &outer);
    auto barPixels = [&](const test::Capture& capture) {
        std::vector<COLORREF> pixels;
        for (int y = bar.rcScrollBar.top; y < bar.rcScrollBar.bottom; ++y) {
            for (int x = bar.rcScrollBar.left; x < bar.rcScrollBar.right; ++x) {
                pixels.push_back(capture.At(x - outer.left, y - outer.top));
            }
        }
        return pixels;
    };
    EXPECT_NE(barPixels(empty), barPixels(filled));
    EXPECT_NE(barPixels(filled), barPixels(scrolled));
}

TEST(TextView, WheelScrollsBySystemLines) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(1000));
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    ASSERT_NE(perNotch, static_cast<UINT>(WHEEL_PAGESCROLL));
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -2 * WHEEL_DELTA), 0);
    EXPECT_EQ(test::FirstVisibleLine(view), static_cast<LRESULT>(2 * perNotch));
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);  // half a notch
    EXPECT_EQ(test::FirstVisibleLine(view), static_cast<LRESULT>(2 * perNotch));
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(test::FirstVisibleLine(view), static_cast<LRESULT>(perNotch));
}

TEST(TextView, CtrlEndShowsTheLastLine) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(100000));
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    test::PressKey(view, VK_END, kControl);
    EXPECT_EQ(test::FirstVisibleLine(view), 100000 - page);
    test::PressKey(view, VK_HOME, kShift);
    EXPECT_EQ(CopiedText(view), L"line 99999");
    test::PressKey(view, VK_HOME, kControl);
    EXPECT_EQ(test::FirstVisibleLine(view), 0);
    // Down past the page scrolls one line at a time.
    for (int i = 0; i < page; ++i) test::PressKey(view, VK_DOWN);
    EXPECT_EQ(test::FirstVisibleLine(view), 1);
    test::PressKey(view, VK_NEXT);
    EXPECT_EQ(test::FirstVisibleLine(view), 1 + page);
    test::PressKey(view, VK_END, kShift);
    EXPECT_EQ(CopiedText(view), L"line " + std::to_wstring(2 * page));
}

TEST(TextView, KeysMoveTheCaretAndShiftSelects) {
    struct Key {
        UINT key;
        unsigned modifiers = test::kNoModifier;
    };
    const struct {
        std::vector<Key> keys;
        std::wstring copied;
    } cases[] = {
        {{{VK_RIGHT}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}}, L"bc"},
        {{{VK_RIGHT, kShift}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}},
         L"abc\r\n"},  // the line break is one step
        {{{VK_END}, {VK_RIGHT, kShift}}, L"\r\n"},
        {{{VK_DOWN}, {VK_HOME}, {VK_LEFT, kShift}}, L"\r\n"},
        {{{VK_DOWN}, {VK_END, kShift}}, L"東方"},
        {{{VK_DOWN}, {VK_RIGHT}, {VK_RIGHT, kShift}}, L"方"},  // a whole double-byte character
        {{{VK_END, kControl}, {VK_LEFT, kShift}, {VK_LEFT, kShift}}, L"yz"},
        {{{VK_END, kControl}, {VK_UP, kShift}, {VK_HOME, kShift}}, L"東方\r\nxyz"},
        {{{VK_END, kControl | kShift}}, L"abc\r\n東方\r\nxyz"},
        {{{VK_DOWN}, {VK_DOWN, kShift}, {VK_DOWN, kShift}}, L"東方\r\n"},  // Down stops at the end
        // Left without Shift ends a selection at its start.
        {{{VK_RIGHT}, {VK_RIGHT, kShift}, {VK_LEFT}, {VK_RIGHT, kShift}}, L"b"},
        {{{VK_RIGHT, kShift}, {VK_RIGHT}, {VK_RIGHT, kShift}}, L"b"},
        {{{VK_DOWN}, {'A', kControl}}, L"abc\r\n東方\r\nxyz"},
    };
    test::TextViewWindow window;
    HWND view = window.Window();
    for (const auto& c : cases) {
        window.View().SetBytes(WideToGbk(L"abc\r\n東方\r\nxyz"));
        for (const Key& key : c.keys) test::PressKey(view, key.key, key.modifiers);
        EXPECT_EQ(CopiedText(view), c.copied) << testing::PrintToString(c.copied);
    }
}

TEST(TextView, IsReadOnlyAndCopiesNothingWithoutASelection) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes("abc");
    test::PressKey(view, VK_RIGHT);
    SendMessageW(view, WM_CHAR, 'x', 1);
    test::PressKey(view, VK_DELETE);
    test::PressKey(view, VK_BACK);
    test::PressKey(view, 'V', kControl);
    EXPECT_EQ(window.View().Bytes(), "abc");
    EXPECT_EQ(CopiedText(view), L"<no text>");
    SendMessageW(view, WM_KEYDOWN, 'A', 1);  // A without Ctrl selects nothing
    EXPECT_EQ(CopiedText(view), L"<no text>");
}

TEST(TextView, MouseSelectsAndTakesTheFocus) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes("first line\r\nsecond line\r\nthird line");
    const int line = window.LineHeight();
    const POINT startOfFirst{1, line / 2};
    const POINT startOfThird{1, 2 * line + line / 2};
    const POINT pastSecond{250, line + line / 2};

    SetFocus(nullptr);
    test::Click(view, startOfFirst);
    EXPECT_EQ(GetFocus(), view);
    test::Click(view, startOfThird, MK_SHIFT);
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line\r\n");

    test::Drag(view, startOfFirst, pastSecond);
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line");
    test::Drag(view, pastSecond, startOfFirst);  // backwards
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line");

    const LPARAM onSecond = MAKELPARAM(12, line + line / 2);
    test::Click(view, {12, line + line / 2});
    SendMessageW(view, WM_LBUTTONDBLCLK, MK_LBUTTON, onSecond);
    SendMessageW(view, WM_LBUTTONUP, 0, onSecond);
    EXPECT_EQ(CopiedText(view), L"second");

    SendMessageW(view, WM_COPY, 0, 0);
    EXPECT_EQ(test::ClipboardText(), L"second");
}

TEST(TextView, AppendedPiecesJoinAcrossACrLf) {
    test::TextViewWindow window;
    HWND view = window.Window();
    TextView& text = window.View();
    text.Clear();
    SetFocus(nullptr);  // no caret in the picture
    UpdateWindow(view);
    text.AppendBytes("ab\r");
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 1);
    text.AppendBytes("\ncd\xB6");  // and a double-byte character cut in two
    text.AppendBytes("\xAB");
    EXPECT_EQ(text.Bytes(), "ab\r\ncd\xB6\xAB");
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(test::VerticalScroll(view).nMax, 1);
    EXPECT_EQ(test::WindowText(view, 16), L"ab\r\ncd东");
    UpdateWindow(view);  // the appended lines are painted
    EXPECT_EQ(InkedRows(test::CaptureClient(view), window.LineHeight(), 3),
              (std::vector<bool>{true, true, false}));

    // Many small pieces index as the whole text does.
    text.Clear();
    const std::string whole = NumberedLines(5000);
    for (std::size_t at = 0; at < whole.size(); at += 3) text.AppendBytes(whole.substr(at, 3));
    EXPECT_EQ(text.Bytes(), whole);
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 5000);
    test::PressKey(view, VK_END, kControl);
    test::PressKey(view, VK_HOME, kShift);
    EXPECT_EQ(CopiedText(view), L"line 4999");
}

TEST(TextView, ALineTooLongToDrawAtOnceGoesOnOverSeveralLines) {
    test::TextViewWindow window;
    HWND view = window.Window();
    // 3000 characters (5981 bytes): double-byte ones, and past the first cut some lone LFs.
    std::wstring longLine;
    for (int i = 0; i < 3000; ++i) longLine += i > 1100 && i % 100 == 50 ? L'\n' : L'東';
    const std::wstring text = longLine + L"\r\nend";
    window.View().SetBytes(WideToGbk(text));
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 4);  // three pieces, then "end"
    test::PressKey(view, 'A', kControl);
    EXPECT_EQ(CopiedText(view), text);
    test::PressKey(view, VK_HOME, kControl);
    test::PressKey(view, VK_DOWN, kShift);
    EXPECT_EQ(CopiedText(view), std::wstring(LineIndex::kDefaultMaxLineBytes / 2, L'東'));
    test::PressKey(view, VK_END, kControl);
    test::PressKey(view, VK_HOME);
    test::PressKey(view, VK_LEFT, kShift);  // over the line break
    test::PressKey(view, VK_LEFT, kShift);  // and the long line's last character
    EXPECT_EQ(CopiedText(view), L"東\r\n");
}

TEST(TextView, PaintsTheVisibleLinesAndTheSelection) {
    test::TextViewWindow window;
    HWND view = window.Window();
    std::string text;
    std::vector<bool> filled;
    for (int i = 0; i < 60; ++i) {
        filled.push_back(i % 3 != 2);
        if (filled.back())
            text += WideToGbk(L"行" + std::to_wstring(i) + L" 東方\t红");
        text += "\r\n";
    }
    window.View().SetBytes(text);
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    const int line = window.LineHeight();

    SetFocus(nullptr);  // no caret in the picture
    UpdateWindow(view);
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page),
              std::vector<bool>(filled.begin(), filled.begin() + page));

    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    UpdateWindow(view);
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page),
              std::vector<bool>(filled.begin() + page, filled.begin() + 2 * page));

    // Selected lines show in the highlight colour while the view has the focus, empty
    // ones too (their line break is selected).
    SetFocus(view);
    test::PressKey(view, 'A', kControl);
    UpdateWindow(view);
    const test::Capture selected = test::CaptureClient(view);
    for (int row = 0; row < page; ++row) {
        EXPECT_TRUE(selected.BandHas(row * line, (row + 1) * line, GetSysColor(COLOR_HIGHLIGHT)))
            << row;
    }
    SetFocus(nullptr);
    UpdateWindow(view);
    EXPECT_FALSE(test::CaptureClient(view).BandHas(0, page * line, GetSysColor(COLOR_HIGHLIGHT)));
}

TEST(TextView, HorizontalScrollReachesTheEndOfTheWidestLine) {
    test::TextViewWindow window;
    HWND view = window.Window();
    const std::wstring wide = L"短\r\n" + std::wstring(200, L'宽') + L"尾";
    window.View().SetBytes(WideToGbk(wide));
    UpdateWindow(view);
    test::PressKey(view, VK_END, kControl);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_ALL;
    GetScrollInfo(view, SB_HORZ, &horizontal);
    EXPECT_GT(horizontal.nPos, 0);
    EXPECT_LE(horizontal.nPos + static_cast<int>(horizontal.nPage), horizontal.nMax + 1);
    // The end of the long line is in view: its last character is painted.
    SetFocus(nullptr);
    UpdateWindow(view);
    const test::Capture capture = test::CaptureClient(view);
    const int line = window.LineHeight();
    EXPECT_TRUE(capture.BandHas(line, 2 * line, GetSysColor(COLOR_WINDOW), true));
    EXPECT_FALSE(capture.BandHas(0, line, GetSysColor(COLOR_WINDOW), true));  // "短" is off
    test::PressKey(view, VK_HOME, kControl);
    GetScrollInfo(view, SB_HORZ, &horizontal);
    EXPECT_EQ(horizontal.nPos, 0);
}

TEST(TextView, TabLeavesItAndArrowsStay) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND view = CreateWindowExW(0, kTextViewClass, L"a\r\nb", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                0, 200, 100, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 120,
                                  60, 20, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    const LRESULT code = SendMessageW(view, WM_GETDLGCODE, 0, 0);
    EXPECT_TRUE(code & DLGC_WANTARROWS);
    EXPECT_TRUE(code & DLGC_WANTCHARS);
    EXPECT_FALSE(code & DLGC_WANTTAB);

    SetFocus(view);
    MSG down{view, WM_KEYDOWN, VK_DOWN, 1, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(parent, &down));
    EXPECT_EQ(GetFocus(), view);
    MSG tab{view, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(parent, &tab));
    EXPECT_EQ(GetFocus(), button);
    DestroyWindow(parent);
}

TEST(TextView, HundredMegabytesLoadAndPaint) {
    constexpr int kLines = 1000000;
    std::string text;
    text.reserve(101 * kLines);
    const std::string title = WideToGbk(L"||東方红||周杰伦||流行||国语||");
    for (int i = 0; i < kLines; ++i) {
        std::string line = std::to_string(10000000 + i) + title;
        line.resize(98, i % 2 ? 'x' : ' ');
        text += line;
        text += "\r\n";
    }
    ASSERT_GE(text.size(), 100u * 1000 * 1000);
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(std::move(text));

    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), kLines + 1);
    EXPECT_EQ(test::VerticalScroll(view).nMax, kLines);
    EXPECT_EQ(test::WindowText(view, 21), L"10000000||東方红||周杰伦||");
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    const int line = window.LineHeight();

    SetFocus(nullptr);
    UpdateWindow(view);
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page), std::vector<bool>(page, true));

    SetFocus(view);
    test::PressKey(view, VK_END, kControl);  // the empty line after the last CR LF
    EXPECT_EQ(test::FirstVisibleLine(view), kLines + 1 - page);
    test::PressKey(view, VK_UP);
    test::PressKey(view, VK_END);
    test::PressKey(view, VK_HOME, kShift);
    EXPECT_EQ(CopiedText(view),
              L"10999999||東方红||周杰伦||流行||国语||" +
                  std::wstring(98 - 8 - WideToGbk(L"||東方红||周杰伦||流行||国语||").size(), L'x'));
    SetFocus(nullptr);
    UpdateWindow(view);
    std::vector<bool> lastRows(page, true);
    lastRows.back() = false;
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page), lastRows);
}

}  // namespace
}  // namespace qordale

namespace qordale {
namespace {

void SendMouse(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

TEST(TextView, DraggingTheThumbReachesLinesBeyond65535) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(200000));
    UpdateWindow(view);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(view, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const POINT thumb{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    const POINT middle{x, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
    SendMouse(0, thumb);
    SendMouse(MOUSEEVENTF_LEFTDOWN, thumb);
    SendMouse(0, middle);
    SendMouse(MOUSEEVENTF_LEFTUP, middle);
    ASSERT_TRUE(test::PumpUntil([&] { return test::FirstVisibleLine(view) > 0; }));
    const LRESULT first = test::FirstVisibleLine(view);
    EXPECT_GT(first, 70000);
    EXPECT_LT(first, 130000);
    EXPECT_EQ(test::VerticalScroll(view).nPos, first);
}

}  // namespace
}  // namespace qordale

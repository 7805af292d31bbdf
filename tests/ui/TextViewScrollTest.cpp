/*
 * Tests how the text view scrolls, moves its caret and selects, by keys, wheel, mouse and scroll
 * bar. Most tests fill a fresh window with numbered lines, send it input and compare the first
 * visible line with the scroll position or the copied text. Expected places are worked out from
 * the page size the scroll bar reports, so they don't depend on the font's height. The thumb test
 * uses real mouse input and has to pump messages; the others send theirs straight to a window or
 * through IsDialogMessageW.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextViewHarness.h"
#include "UiHarness.h"
#include "UserInput.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::CopiedText;
using test::InkedRows;
using test::kControl;
using test::kShift;
using test::NumberedLines;
using test::SendMouse;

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
        // The range is inclusive and starts at 0, so its end is one less than the number of lines.
        EXPECT_EQ(scroll.nMax + 1, c.lines) << c.lines;
        EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), c.lines);
    }
}

TEST(TextView, ScrollBarRequestsMoveTheFirstVisibleLine) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(100000));
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    // Rules out a page so small that a page step could pass for a line step.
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
    // Taken with the whole window, as the bars lie outside the client area.
    const test::Capture empty = test::CaptureWindow(view);
    window.View().SetBytes(NumberedLines(1000));  // the bar now has a thumb
    UpdateWindow(view);
    const test::Capture filled = test::CaptureWindow(view);
    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);  // which moves down
    UpdateWindow(view);
    const test::Capture scrolled = test::CaptureWindow(view);

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    // The bar's rectangle is in screen coordinates, while a capture starts at the window's outer
    // corner; hence outer.left and outer.top are subtracted below. One rectangle serves all three
    // captures because the window neither moves nor changes size.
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
    // The number of lines a notch is a user setting, so it is asked for; 3 stands if the call
    // changes nothing.
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // This special value means a page for each notch, for which the sums below would not hold.
    ASSERT_NE(perNotch, static_cast<UINT>(WHEEL_PAGESCROLL));
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -2 * WHEEL_DELTA), 0);
    EXPECT_EQ(test::FirstVisibleLine(view), static_cast<LRESULT>(2 * perNotch));
    // The view holds this half back and adds the next to it: the first line stays at 6, then goes
    // to 3.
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
    // From the end of the text back to the start of its line, which selects the last line alone.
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
        // The cases rely on SetBytes leaving the caret at the start with nothing selected. Right
        // without Shift ends a selection at its end and goes no further: after "a" is selected,
        // Right then Shift+Right gives "b", not "c". Up keeps the column where it can, so from
        // behind "xyz" it lands behind "東方", and Shift+Home takes in the whole line.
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
        // Prints the text in escaped form, so that a failure shows which case it was, line breaks
        // included.
        EXPECT_EQ(CopiedText(view), c.copied) << testing::PrintToString(c.copied);
    }
}

TEST(TextView, MouseSelectsAndTakesTheFocus) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes("first line\r\nsecond line\r\nthird line");
    // The points lie at half a line's height, clear of the borders between lines.
    const int line = window.LineHeight();
    const POINT startOfFirst{1, line / 2};
    const POINT startOfThird{1, 2 * line + line / 2};
    // Far to the right of the text, so a press or release here counts as the end of the second
    // line.
    const POINT pastSecond{250, line + line / 2};

    // Takes the focus away, so that only the click can bring it back.
    SetFocus(nullptr);
    test::Click(view, startOfFirst);
    EXPECT_EQ(GetFocus(), view);
    // Shift+click extends from the place of the click before; ending at the start of the third
    // line, it takes in two whole lines and their breaks.
    test::Click(view, startOfThird, MK_SHIFT);
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line\r\n");

    test::Drag(view, startOfFirst, pastSecond);
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line");
    test::Drag(view, pastSecond, startOfFirst);  // backwards
    EXPECT_EQ(CopiedText(view), L"first line\r\nsecond line");

    const LPARAM onSecond = MAKELPARAM(12, line + line / 2);
    // The messages of a real double click, in order: press, release, double click, release. The
    // point lies inside the word "second".
    test::Click(view, {12, line + line / 2});
    SendMessageW(view, WM_LBUTTONDBLCLK, MK_LBUTTON, onSecond);
    SendMessageW(view, WM_LBUTTONUP, 0, onSecond);
    EXPECT_EQ(CopiedText(view), L"second");

    SendMessageW(view, WM_COPY, 0, 0);
    EXPECT_EQ(test::ClipboardText(), L"second");
}

TEST(TextView, HorizontalScrollReachesTheEndOfTheWidestLine) {
    test::TextViewWindow window;
    HWND view = window.Window();
    // The second line is far wider than the window and the first is a single character, so with
    // the end of the second in view the first is off to the left.
    const std::wstring wide = L"短\r\n" + std::wstring(200, L'宽') + L"尾";
    window.View().SetBytes(WideToGbk(wide));
    UpdateWindow(view);
    test::PressKey(view, VK_END, kControl);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_ALL;
    GetScrollInfo(view, SB_HORZ, &horizontal);
    EXPECT_GT(horizontal.nPos, 0);
    // The furthest position still leaves a full page: position and page together don't pass the
    // end of the range.
    EXPECT_LE(horizontal.nPos + static_cast<int>(horizontal.nPage), horizontal.nMax + 1);
    // The end of the long line is in view: its last character is painted.
    SetFocus(nullptr);
    UpdateWindow(view);
    const test::Capture capture = test::CaptureClient(view);
    const int line = window.LineHeight();
    EXPECT_TRUE(capture.BandHas(line, 2 * line, GetSysColor(COLOR_WINDOW), true));
    EXPECT_FALSE(capture.BandHas(0, line, GetSysColor(COLOR_WINDOW), true));  // "短" is off
    // Going back to the start scrolls sideways as well as up.
    test::PressKey(view, VK_HOME, kControl);
    GetScrollInfo(view, SB_HORZ, &horizontal);
    EXPECT_EQ(horizontal.nPos, 0);
}

TEST(TextView, TabLeavesItAndArrowsStay) {
    // A plain STATIC window is enough as the parent, since IsDialogMessageW does the dialog's
    // keyboard handling for any window with child controls.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND view = CreateWindowExW(0, kTextViewClass, L"a\r\nb", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                0, 200, 100, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 120,
                                  60, 20, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // IsDialogMessageW asks for the same code. Wanting arrows makes it hand Down to the view and
    // not move the focus; not wanting Tab lets it go on to the next tab stop, the button.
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
    // Destroys the view and the button too, as they are its children.
    DestroyWindow(parent);
}

// A scroll message carries only 16 bits of the thumb's position, so the view has to ask the scroll
// bar for the full one. Halfway through 200000 lines is near 100000, which cut to 16 bits would be
// 34464, well below the lower limit here.
TEST(TextView, DraggingTheThumbReachesLinesBeyond65535) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(NumberedLines(200000));
    UpdateWindow(view);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(view, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    // The thumb's ends are measured from the top of the bar, so the bar's own top is added to get
    // a screen position.
    const POINT thumb{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    const POINT middle{x, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2};
    SendMouse(0, thumb);
    SendMouse(MOUSEEVENTF_LEFTDOWN, thumb);
    SendMouse(0, middle);
    SendMouse(MOUSEEVENTF_LEFTUP, middle);
    // Input made this way reaches the window through the message queue, so nothing has moved until
    // messages are pumped.
    ASSERT_TRUE(test::PumpUntil([&] { return test::FirstVisibleLine(view) > 0; }));
    const LRESULT first = test::FirstVisibleLine(view);
    EXPECT_GT(first, 70000);
    // The limits are wide because a pixel of thumb travel stands for many lines.
    EXPECT_LT(first, 130000);
    EXPECT_EQ(test::VerticalScroll(view).nPos, first);
}

}  // namespace
}  // namespace qordale

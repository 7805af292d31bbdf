/*
 * Tests what the text view stores, hands out and paints. Text is kept as GBK bytes and given out
 * as Unicode, so the tests put bytes in and compare window text, clipboard and Bytes() with what
 * was given. Painting is checked by capturing the client area and asking which lines hold ink. The
 * larger texts check that appended pieces, overlong lines and a hundred megabytes keep the same
 * line count and content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindow.h"
#include "TextViewHarness.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::CopiedText;
using test::InkedRows;
using test::kControl;
using test::kShift;
using test::NumberedLines;

TEST(TextView, GetTextGivesTheGbkTextAsUnicode) {
    test::TextViewWindow window;
    const std::wstring text = L"東方红||周杰伦\r\n第二行\t制表\r\n";
    window.View().SetBytes(WideToGbk(text));
    HWND view = window.Window();

    EXPECT_EQ(test::WindowText(view, text.size() + 1), text);
    EXPECT_EQ(GetWindowTextWide(view), text);
    // The length may come out larger than the text, as Windows allows for this message, so only
    // too small a value fails.
    EXPECT_GE(SendMessageW(view, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(text.size()));
    // A short buffer takes the first characters and a NUL, never half a character.
    EXPECT_EQ(test::WindowText(view, 3), L"東方");
    EXPECT_EQ(test::WindowText(view, 1), L"");
    // With no room at all not even the NUL can be written, so a null buffer is allowed.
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
    // An empty text still counts as one line.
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
        // The replacement is for show and for copying; the stored bytes stay as they were set.
        EXPECT_EQ(window.View().Bytes(), c.bytes);
    }
}

TEST(TextView, IsReadOnlyAndCopiesNothingWithoutASelection) {
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes("abc");
    // Puts the caret between "a" and "b", so that Delete and Backspace would each have a character
    // to remove.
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

TEST(TextView, AppendedPiecesJoinAcrossACrLf) {
    test::TextViewWindow window;
    HWND view = window.Window();
    TextView& text = window.View();
    text.Clear();
    SetFocus(nullptr);  // no caret in the picture
    UpdateWindow(view);
    text.AppendBytes("ab\r");
    // The CR alone does not end the line; the break is counted once the LF comes with the next
    // piece.
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 1);
    text.AppendBytes("\ncd\xB6");  // and a double-byte character cut in two
    text.AppendBytes("\xAB");
    EXPECT_EQ(text.Bytes(), "ab\r\ncd\xB6\xAB");
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(test::VerticalScroll(view).nMax, 1);
    EXPECT_EQ(test::WindowText(view, 16), L"ab\r\ncd东");
    UpdateWindow(view);  // the appended lines are painted
    // Two lines hold ink and the third row, past the end of the text, is blank.
    EXPECT_EQ(InkedRows(test::CaptureClient(view), window.LineHeight(), 3),
              (std::vector<bool>{true, true, false}));

    // Many small pieces index as the whole text does.
    text.Clear();
    const std::string whole = NumberedLines(5000);
    // Pieces of 3 bytes cut the text at shifting places. The first line takes bytes 0 to 7 and the
    // second ends with its CR at 14 and LF at 15, so the cut at 15 falls between the two.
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
    // The LFs stand at 1150, 1250 ... 2950, 19 in all, which gives 2981 * 2 + 19 = 5981 bytes.
    for (int i = 0; i < 3000; ++i) longLine += i > 1100 && i % 100 == 50 ? L'\n' : L'東';
    const std::wstring text = longLine + L"\r\nend";
    window.View().SetBytes(WideToGbk(text));
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), 4);  // three pieces, then "end"
    test::PressKey(view, 'A', kControl);
    // The cuts are for display only: the copied text has no breaks added at them.
    EXPECT_EQ(CopiedText(view), text);
    test::PressKey(view, VK_HOME, kControl);
    test::PressKey(view, VK_DOWN, kShift);
    // The first piece ends before the first LF, so it is all double-byte characters and holds half
    // as many as its limit in bytes.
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
        // Every third line is empty: 2, 5, 8 and so on.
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
    // The second page starts at line `page`, so its pattern is read from there; the 60 lines have
    // to cover both pages.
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
    // Without the focus the selection is no longer painted in the highlight colour.
    EXPECT_FALSE(test::CaptureClient(view).BandHas(0, page * line, GetSysColor(COLOR_HIGHLIGHT)));
}

TEST(TextView, HundredMegabytesLoadAndPaint) {
    constexpr int kLines = 1000000;
    std::string text;
    // Room for slightly more than the 100 bytes each line takes, so the string does not have to
    // grow and copy itself on the way.
    text.reserve(101 * kLines);
    const std::string title = WideToGbk(L"||東方红||周杰伦||流行||国语||");
    for (int i = 0; i < kLines; ++i) {
        std::string line = std::to_string(10000000 + i) + title;
        // The number and the title take 8 + 30 = 38 bytes, so 60 bytes of filling follow: spaces
        // on even lines, x on odd ones.
        line.resize(98, i % 2 ? 'x' : ' ');
        text += line;
        text += "\r\n";
    }
    ASSERT_GE(text.size(), 100u * 1000 * 1000);
    test::TextViewWindow window;
    HWND view = window.Window();
    window.View().SetBytes(std::move(text));

    // The last CR LF opens an empty line, hence one more than kLines.
    EXPECT_EQ(SendMessageW(view, EM_GETLINECOUNT, 0, 0), kLines + 1);
    EXPECT_EQ(test::VerticalScroll(view).nMax, kLines);
    // Exactly the 20 characters before the title's next part, and the NUL.
    EXPECT_EQ(test::WindowText(view, 21), L"10000000||東方红||周杰伦||");
    const int page = static_cast<int>(test::VerticalScroll(view).nPage);
    const int line = window.LineHeight();

    SetFocus(nullptr);
    UpdateWindow(view);
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page), std::vector<bool>(page, true));

    SetFocus(view);
    test::PressKey(view, VK_END, kControl);  // the empty line after the last CR LF
    EXPECT_EQ(test::FirstVisibleLine(view), kLines + 1 - page);
    // Up leaves the empty line for the last filled one, index 999999: its number is 10999999 and,
    // the index being odd, it is filled with x.
    test::PressKey(view, VK_UP);
    test::PressKey(view, VK_END);
    test::PressKey(view, VK_HOME, kShift);
    EXPECT_EQ(CopiedText(view),
              L"10999999||東方红||周杰伦||流行||国语||" +
                  std::wstring(98 - 8 - WideToGbk(L"||東方红||周杰伦||流行||国语||").size(), L'x'));
    SetFocus(nullptr);
    UpdateWindow(view);
    std::vector<bool> lastRows(page, true);
    // The view still shows the end of the text, so its bottom row is the empty last line.
    lastRows.back() = false;
    EXPECT_EQ(InkedRows(test::CaptureClient(view), line, page), lastRows);
}

}  // namespace
}  // namespace qordale

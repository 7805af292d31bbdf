// Code lists both ways: checking and clearing the songs a chosen file or the clipboard lists,
// with the report that follows; copying the selected songs out for a spreadsheet.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ClickHandlers.h"
#include "SongFileLimit.h"
#include "SongListFixture.h"
#include "UserInput.h"
#include "WorkbookExport.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::MessageBoxSeen;
using Songs = std::vector<int>;

constexpr int kTextType = 1;  // of the detail export's save dialog

// 编码, UTF-16LE, with the byte-order mark.
std::string Utf16Le(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes;
}

// Puts text on the clipboard as another program would, or empties it.
void SetClipboardText(const std::optional<std::wstring>& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) {
        const std::size_t bytes = (text->size() + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(block), text->c_str(), bytes);
        GlobalUnlock(block);
        EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, block));
    }
    CloseClipboard();
}

// The clipboard's data of a format, up to its first NUL; nothing when it has none.
template <typename Char>
std::optional<std::basic_string<Char>> ClipboardData(UINT format) {
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::basic_string<Char>> text;
    if (HANDLE data = GetClipboardData(format)) {
        if (const auto* chars = static_cast<const Char*>(GlobalLock(data))) {
            text = std::basic_string<Char>(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The locale the clipboard's ANSI text is marked with; 0 when none.
LCID ClipboardLocale() {
    LCID locale = 0;
    if (!OpenClipboard(nullptr))
        return locale;
    if (HANDLE data = GetClipboardData(CF_LOCALE)) {
        if (const auto* value = static_cast<const LCID*>(GlobalLock(data))) {
            locale = *value;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return locale;
}

// Eight songs, codes 20000001 to 20000008: four by 周杰伦, then four by 王菲.
class CodeLists : public test::SongListTest {
  protected:
    void SetUp() override {
        SongListTest::SetUp();
        LoadSongs(EightSongs());
    }
    static std::vector<Song> EightSongs() {
        std::vector<Song> songs;
        for (int n = 1; n <= 8; ++n) {
            songs.push_back({std::to_string(20000000 + n), L"歌名" + std::to_wstring(n),
                             n <= 4 ? L"周杰伦" : L"王菲", L"流行", L"国语"});
        }
        return songs;
    }
    void Check(std::initializer_list<int> songs) {
        std::vector<int> rows;
        for (int song : songs) rows.push_back(song - 1);
        MarkRows(rows, 1);
    }
    // Every song checked, then every one cleared, by the check-all box.
    void ClearEverything() {
        Click(选择框1);
        Click(选择框1);
        ASSERT_EQ(CheckedSongs(), Songs{});
    }
    std::wstring CheckedCaption(int checked) {
        return L"QordaleV1.0 - songs.txt - 已勾选 " + std::to_wstring(checked) + L" / " +
               std::to_wstring(window.Model().songs.GetRowCount());
    }
    std::wstring WriteList(const std::string& bytes, const std::wstring& name = L"list.txt") {
        const std::wstring path = folder.File(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }

    // Chooses a menu item, opened with a right click on the first row, answers its open
    // dialog with `path` (empty: cancelled), and returns the message boxes that followed.
    std::vector<MessageBoxSeen> ChooseWithFile(const std::wstring& item, const std::wstring& path) {
        return test::MessagesDuring(window.Window(), [&] {
            test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), path); });
            // The chosen command has run, dialog and report included, when this returns. A
            // menu of a window left inactive by a closed dialog closes at once under wine.
            EXPECT_TRUE(DriveMenu(
                [&] {
                    FocusList();
                    test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight);
                },
                item));
        });
    }
    std::vector<MessageBoxSeen> CheckByFile(const std::wstring& path) {
        return ChooseWithFile(L"按编码列表勾选…", path);
    }
    std::vector<MessageBoxSeen> UncheckByFile(const std::wstring& path) {
        return ChooseWithFile(L"按编码列表取消勾选…", path);
    }
    // One message was shown, titled as the program's; its text.
    static std::wstring OnlyMessage(const std::vector<MessageBoxSeen>& seen) {
        EXPECT_EQ(seen.size(), 1u);
        if (seen.empty())
            return L"<no message>";
        EXPECT_EQ(seen[0].title, L"QordaleV1.0");
        return seen[0].text;
    }

    // Keys with Ctrl held, typed into the list, run to their end; the messages they brought.
    std::vector<MessageBoxSeen> CtrlKey(WORD key) {
        FocusList();
        return test::MessagesDuring(window.Window(), [&] {
            const DWORD clipboard = GetClipboardSequenceNumber();
            const int checked = window.Model().songs.CheckedCount();
            test::PressKeys({VK_CONTROL, key});
            // Done when the clipboard or the marks changed, or soon after for a refusal.
            test::PumpProgramUntil(
                window,
                [&] {
                    return GetClipboardSequenceNumber() != clipboard ||
                           window.Model().songs.CheckedCount() != checked;
                },
                1500);
            test::PumpProgramUntil(
                window, [] { return false; }, 200);
        });
    }
    void Select(std::initializer_list<int> indexes) {
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
        for (int index : indexes)
            ListView_SetItemState(List(), index, LVIS_SELECTED, LVIS_SELECTED);
    }
};

TEST_F(CodeLists, TheCodeExportChecksTheSameSongsAgain) {
    Check({7, 2, 5});
    const std::wstring codes = folder.File(L"codes.txt");
    {
        test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), codes); });
        Click(按钮3);
    }
    ASSERT_EQ(test::ReadFileBytes(codes), "20000002\r\n20000005\r\n20000007\r\n");
    ClearEverything();

    EXPECT_EQ(OnlyMessage(CheckByFile(codes)),
              L"已按编码列表勾选 3 首歌曲，其中 0 首原已勾选。\n列表中的编码都有对应的歌曲。");
    EXPECT_EQ(CheckedSongs(), (Songs{2, 5, 7}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(3));
    EXPECT_EQ(ListView_GetCheckState(List(), 4), TRUE) << "the list shows the marks";

    // The check by the list is one step to take back.
    std::vector<std::wstring> items;
    FocusList();
    ASSERT_TRUE(DriveMenu([&] { test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight); },
                          L"", &items));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], L"撤销 按编码列表勾选（3 首）\tCtrl+Z");
}

TEST_F(CodeLists, TheDetailExportsTextChecksTheSameSongsAgain) {
    Check({1, 8, 4});
    const std::wstring details = folder.File(L"details.txt");
    {
        test::ModalDriver driver(
            [&] { test::AnswerSaveDialog(window.Window(), details, kTextType); });
        ASSERT_TRUE(
            DriveMenu([&] { test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight); },
                      L"导出所选歌曲明细…"));
    }
    ASSERT_TRUE(test::PumpUntil([this] { return !window.WorkbookExports().Running(); }));
    ASSERT_EQ(test::ReadFileBytes(details).substr(0, 6), "\xb1\xe0\xc2\xeb\t\xb8") << "编码\t歌";
    ClearEverything();

    EXPECT_EQ(OnlyMessage(CheckByFile(details)),
              L"已按编码列表勾选 3 首歌曲，其中 0 首原已勾选。\n列表中的编码都有对应的歌曲。");
    EXPECT_EQ(CheckedSongs(), (Songs{1, 4, 8}));
}

TEST_F(CodeLists, ClearingTakesTheListedSongsOnlyAndCountsTheCodesThatMatchNothing) {
    Click(选择框1);  // every song checked
    MarkRows({5}, 0);
    // UTF-16 as Notepad saves "Unicode", each line ended differently, spaces around.
    const std::wstring list =
        WriteList(Utf16Le(L"20000003\r\n  20000006\t\n\n20009999\r20000007 \r\n汉字码"));
    EXPECT_EQ(OnlyMessage(UncheckByFile(list)),
              L"已按编码列表取消勾选 3 首歌曲，其中 1 首原本就未勾选。\n列表中有 2 个编码没有对应"
              L"的歌曲，第一个是第 4 行的“20009999”。");
    EXPECT_EQ(CheckedSongs(), (Songs{1, 2, 4, 5, 8}));
    EXPECT_EQ(Caption(window.Window()), CheckedCaption(5));
}

TEST_F(CodeLists, SongsThatShareACodeAndSongsTheFindHidesAreCheckedToo) {
    std::vector<Song> songs = EightSongs();
    songs.push_back({"20000002", L"另一首", L"周杰伦", L"流行", L"国语"});  // song 2's code
    LoadSongs(songs);
    Check({6});
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"王菲");
    ASSERT_EQ(ShownSongs(), (Songs{5, 6, 7, 8}));
    // UTF-8 with its mark, as Notepad saves it, and the detail export's header.
    const std::wstring list =
        WriteList("\xEF\xBB\xBF" + test::Utf8(L"编码\r\n20000002\n20000006\r20000007,歌名7\r\n"));
    EXPECT_EQ(OnlyMessage(CheckByFile(list)),
              L"已按编码列表勾选 4 首歌曲，其中 1 首原已勾选。\n这些歌曲中有 2 首被当前的查找条件"
              L"隐藏，列表中看不到。\n列表中的编码都有对应的歌曲。");
    EXPECT_EQ(CheckedSongs(), (Songs{2, 6, 7, 2})) << "row 9 has song 2's code";
    EXPECT_EQ(ShownSongs(), (Songs{5, 6, 7, 8})) << "the find stays as it was";
}

TEST_F(CodeLists, WhatGivesNoSongChangesNothingAndSaysWhy) {
    Check({3});  // the model's notice brings the caption up to date
    const std::wstring caption = Caption(window.Window());
    const std::wstring picture =
        WriteList(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), L"picture.png");
    const std::wstring workbook =
        WriteList(std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 16), L"songs.xlsx");
    const std::wstring unknown = WriteList("abc\r\n123\r\n", L"unknown.txt");
    const std::wstring one = WriteList("\r\nx\r\n", L"one.txt");
    const std::wstring empty = WriteList(" \r\n\t\r\n", L"empty.txt");
    const std::wstring huge = folder.File(L"huge.txt");
    test::WriteSparseFile(huge, kMaxSongFileBytes + 1);
    const std::wstring noText =
        L"不是文本文件，无法从中读取编码。编码列表应是每行一个编码的文本"
        L"文件；表格可先另存为文本文件或 CSV 文件。";
    struct {
        bool check;
        std::wstring path;
        std::wstring message;
    } const cases[] = {
        {true, picture, L"文件“" + picture + L"”" + noText},
        {false, workbook, L"文件“" + workbook + L"”" + noText},
        {true, unknown,
         L"列表中的 2 个编码都没有对应的歌曲，第一个是第 1 行的“abc”。没有勾选任何歌曲。"},
        {false, one, L"列表中唯一的编码（第 2 行的“x”）没有对应的歌曲。没有取消勾选任何歌曲。"},
        {true, empty, L"文件“" + empty + L"”中没有编码。没有勾选任何歌曲。"},
        // The song files' limit, with their message.
        {true, huge,
         L"无法载入文件“" + huge +
             L"”：它有 256.0 MB（268,435,457 字节），而本程序最多载入 256 MB 的搜歌文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OnlyMessage(c.check ? CheckByFile(c.path) : UncheckByFile(c.path)), c.message);
        EXPECT_EQ(CheckedSongs(), (Songs{3}));
        EXPECT_EQ(Caption(window.Window()), caption);
    }
    EXPECT_TRUE(CheckByFile(L"").empty()) << "a cancelled dialog says nothing";
    EXPECT_EQ(CheckedSongs(), (Songs{3}));
}

TEST_F(CodeLists, CtrlVChecksTheCodesOnTheClipboard) {
    // A spreadsheet's rows: the codes are their first cells.
    SetClipboardText(L"20000002\t歌名2\t周杰伦\r\n20000004\t歌名4\r\n20000044\t?\r\n");
    EXPECT_EQ(OnlyMessage(CtrlKey('V')),
              L"已按剪贴板上的编码勾选 2 首歌曲，其中 0 首原已勾选。\n剪贴板上有 1 个编码没有对"
              L"应的歌曲，第一个是第 3 行的“20000044”。");
    EXPECT_EQ(CheckedSongs(), (Songs{2, 4}));
    // A paste is one step to take back, and to do again.
    test::PressKeys({VK_CONTROL, 'Z'});
    test::PumpProgramUntil(window, [&] { return CheckedSongs().empty(); }, 3000);
    EXPECT_EQ(CheckedSongs(), Songs{});
    test::PressKeys({VK_CONTROL, 'Y'});
    test::PumpProgramUntil(window, [&] { return !CheckedSongs().empty(); }, 3000);
    EXPECT_EQ(CheckedSongs(), (Songs{2, 4}));

    SetClipboardText(L"20000009");
    EXPECT_EQ(OnlyMessage(CtrlKey('V')),
              L"剪贴板上唯一的编码（第 1 行的“20000009”）没有对应的歌曲。没有勾选任何歌曲。");
    SetClipboardText(std::nullopt);
    EXPECT_EQ(OnlyMessage(CtrlKey('V')),
              L"剪贴板上没有文字。请先复制编码（每行一个，或表格中的一列），再按 Ctrl+V。");
    EXPECT_EQ(CheckedSongs(), (Songs{2, 4}));
}

TEST_F(CodeLists, CtrlCCopiesTheSelectedRowsForASpreadsheetAndCtrlVChecksThem) {
    Select({5, 1});
    EXPECT_TRUE(CtrlKey('C').empty());
    const std::wstring rows =
        L"20000002\t歌名2\t周杰伦\t流行\t国语\r\n20000006\t歌名6\t王菲\t流行\t国语";
    EXPECT_EQ(ClipboardData<wchar_t>(CF_UNICODETEXT), rows);
    EXPECT_EQ(ClipboardData<char>(CF_TEXT), WideToGbk(rows)) << "GBK for old programs";
    EXPECT_EQ(ClipboardLocale(), 0x0804u) << "marked as Chinese (PRC)";
    EXPECT_EQ(CheckedSongs(), Songs{}) << "copying checks nothing";

    EXPECT_EQ(
        OnlyMessage(CtrlKey('V')),
        L"已按剪贴板上的编码勾选 2 首歌曲，其中 0 首原已勾选。\n剪贴板上的编码都有对应的歌曲。");
    EXPECT_EQ(CheckedSongs(), (Songs{2, 6}));

    // The menu's item copies the same way; a right click selects the row under it alone.
    ASSERT_TRUE(
        DriveMenu([&] { test::ClickAt(List(), CellPoint(7, 1), test::MouseButton::kRight); },
                  L"复制所选歌曲"));
    EXPECT_EQ(ClipboardData<wchar_t>(CF_UNICODETEXT), L"20000008\t歌名8\t王菲\t流行\t国语");

    // Nothing selected: the clipboard keeps what it had.
    Select({});
    EXPECT_TRUE(CtrlKey('C').empty());
    EXPECT_EQ(ClipboardData<wchar_t>(CF_UNICODETEXT), L"20000008\t歌名8\t王菲\t流行\t国语");
}

}  // namespace
}  // namespace qordale

// A file named on the command line, as "Open with" and a drop on the exe give it: the real
// program started with the path in quotes.
#include <windows.h>

#include <gtest/gtest.h>

#include "MainLayout.h"
#include "RunningProgram.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::FindControl;
using test::RunningProgram;
using test::TempFolder;

constexpr char kNoticeShown[] = "[data]\r\nopen=no one\r\n";

// A control's text as it answers WM_GETTEXT: for another process's window, GetWindowText
// gives the caption the system keeps instead, which the raw-text view does not use.
std::wstring SentText(HWND control) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// Waits until the control's caption is `expected`; the caption at the end.
std::wstring WaitForCaption(HWND control, const std::wstring& expected) {
    for (int i = 0; i < 1000 && Caption(control) != expected; ++i) Sleep(10);
    return Caption(control);
}

TEST(CommandLine, AQuotedChinesePathLoadsAfterTheFirstRunNotice) {
    TempFolder folder(L"点歌机");
    const std::wstring song = folder.File(L"新歌 列表.txt");
    const std::wstring text = L"7||20001234||x||東||4||0||流行||国语||周杰伦\r\n";
    test::WriteFileBytes(song, WideToGbk(text));
    RunningProgram program(folder.Path());
    ASSERT_TRUE(program.Start(L"\"" + song + L"\""));

    HWND notice = program.WaitForWindow(L"QordaleAbout");
    ASSERT_NE(notice, nullptr);
    HWND main = program.Window(L"QordaleMain");
    ASSERT_NE(main, nullptr) << "the main window is shown first";
    EXPECT_EQ(Caption(FindControl(main, 标签1)), L"请选择搜歌文件") << "loaded only after it";
    PostMessageW(notice, WM_CLOSE, 0, 0);

    EXPECT_EQ(WaitForCaption(FindControl(main, 标签1), song), song);
    EXPECT_EQ(SentText(FindControl(main, 编辑框1)), text);
    EXPECT_TRUE(IsWindowEnabled(FindControl(main, 按钮1)));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST(CommandLine, AFileThatCannotBeReadGetsItsMessageOverTheMainWindow) {
    TempFolder folder;
    test::WriteFileBytes(folder.File(L"config.ini"), kNoticeShown);
    RunningProgram program(folder.Path());
    const std::wstring missing = folder.File(L"没有这个文件.txt");
    ASSERT_TRUE(program.Start(L"\"" + missing + L"\""));
    HWND box = program.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    HWND main = program.Window(L"QordaleMain");
    EXPECT_EQ(GetWindow(box, GW_OWNER), main);
    EXPECT_EQ(Caption(GetDlgItem(box, 0xFFFF)).rfind(L"无法读取文件“" + missing + L"”。", 0), 0u);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Caption(FindControl(main, 标签1)), L"请选择搜歌文件");
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

TEST(CommandLine, ARelativePathAndSeveralFiles) {
    TempFolder folder;
    test::WriteFileBytes(folder.File(L"config.ini"), kNoticeShown);
    test::WriteFileBytes(folder.File(L"a.txt"), "1||2||3||4||5||6||7||8||9\r\n");
    test::WriteFileBytes(folder.File(L"b.txt"), "");
    RunningProgram program(folder.Path());
    // The program starts in its own folder, so the bare name is found there.
    ASSERT_TRUE(program.Start(L"a.txt \"" + folder.File(L"b.txt") + L"\""));
    HWND box = program.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        Caption(GetDlgItem(box, 0xFFFF)),
        L"一次只载入一个文件：已选第一个“" + folder.File(L"a.txt") + L"”，其余 1 个文件没有载入。");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND main = program.Window(L"QordaleMain");
    EXPECT_EQ(Caption(FindControl(main, 标签1)), folder.File(L"a.txt"));
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

}  // namespace
}  // namespace qordale

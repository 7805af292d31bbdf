/*
 * Runs the program in a temporary folder and checks when it shows its first-run notice and what
 * config.ini holds afterwards. A test puts a file, a folder or nothing in the settings file's
 * place, calls Start, waits for a window and ends with CloseAndWait, whose result is the exit
 * code. What a start should find has to be in place before Start. An open notice is closed first,
 * because the main window is disabled behind it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "RunningProgram.h"
#include "UiHarness.h"

namespace qordale {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

using Program = test::RunningProgram;

// Compared byte for byte, so the CRLF line ends are part of what is checked.
constexpr char kNoticeShown[] = "[data]\r\nopen=no one\r\n";

// The value under [data] open, read as the program reads it.
std::wstring OpenValue(const std::wstring& ini) {
    wchar_t value[256] = L"";
    // The default is empty too, so a missing file or key and an empty value give the same result.
    GetPrivateProfileStringW(L"data", L"open", L"", value, 256, ini.c_str());
    return value;
}

TEST(FirstRun, FirstStartRecordsTheRunBeforeShowingTheNotice) {
    TempFolder folder(L"点歌机");  // a Chinese folder name must work as any other
    Program program(folder.Path());
    ASSERT_TRUE(program.Start());
    HWND notice = program.WaitForWindow(L"QordaleAbout");
    ASSERT_NE(notice, nullptr);
    // Written before the notice appeared: it is there while the notice is still open.
    EXPECT_EQ(OpenValue(folder.File(L"config.ini")), L"no one");
    EXPECT_FALSE(IsWindowEnabled(program.Window(L"QordaleMain")));
    PostMessageW(notice, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.CloseAndWait(), 0u);
    EXPECT_EQ(ReadFileBytes(folder.File(L"config.ini")), kNoticeShown);
}

TEST(FirstRun, LaterStartsShowNoNoticeAndLeaveTheFileAlone) {
    const char* recorded[] = {kNoticeShown, "[data]\r\nopen=yes please\r\n"};
    for (const char* content : recorded) {
        SCOPED_TRACE(content);
        TempFolder folder;
        Program program(folder.Path());
        WriteFileBytes(folder.File(L"config.ini"), content);
        ASSERT_TRUE(program.Start());
        // Without this wait the check for a missing notice could pass before the program has shown
        // anything.
        ASSERT_NE(program.WaitForWindow(L"QordaleMain"), nullptr);
        EXPECT_EQ(program.Window(L"QordaleAbout"), nullptr);
        EXPECT_EQ(program.CloseAndWait(), 0u);
        EXPECT_EQ(ReadFileBytes(folder.File(L"config.ini")), content);
    }
}

TEST(FirstRun, AnEmptyValueCountsAsAFirstRun) {
    TempFolder folder;
    Program program(folder.Path());
    WriteFileBytes(folder.File(L"config.ini"), "[data]\r\nopen=\r\n");
    ASSERT_TRUE(program.Start());
    HWND notice = program.WaitForWindow(L"QordaleAbout");
    ASSERT_NE(notice, nullptr);
    PostMessageW(notice, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.CloseAndWait(), 0u);
    EXPECT_EQ(OpenValue(folder.File(L"config.ini")), L"no one");
}

TEST(FirstRun, AnUnwritableSettingsFileBringsTheNoticeEveryTimeWithoutAnError) {
    TempFolder folder;
    // A folder in the settings file's place: nothing can be read from or written to it.
    CreateDirectoryW(folder.File(L"config.ini").c_str(), nullptr);
    Program program(folder.Path());
    // The second start shows that the first left nothing behind that silences the notice.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(program.Start());
        HWND notice = program.WaitForWindow(L"QordaleAbout");
        ASSERT_NE(notice, nullptr) << start;
        // #32770 is the window class of system dialogs, message boxes included.
        EXPECT_EQ(program.Window(L"#32770"), nullptr) << "no error message";
        PostMessageW(notice, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.CloseAndWait(), 0u);
    }
}

TEST(FirstRun, ClosingTheMainWindowEndsWithExitCodeZero) {
    TempFolder folder;
    Program program(folder.Path());
    WriteFileBytes(folder.File(L"config.ini"), kNoticeShown);
    ASSERT_TRUE(program.Start());
    EXPECT_EQ(program.CloseAndWait(), 0u);
}

}  // namespace
}  // namespace qordale

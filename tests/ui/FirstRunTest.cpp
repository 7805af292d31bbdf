#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ScopedWin.h"
#include "UiHarness.h"

namespace qordale {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// qordale.exe copied into a folder of its own and started there, as an operator would.
class Program {
  public:
    explicit Program(const std::wstring& folder) : folder_(folder) {
        std::filesystem::copy_file(test::WindowsPath(QORDALE_EXE_PATH), Exe(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~Program() {
        if (process_.Valid())
            TerminateProcess(process_.Get(), 99);
    }
    std::wstring Exe() const { return folder_ + L"\\qordale.exe"; }

    bool Start() {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + Exe() + L"\"";
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder_.c_str(), &startup, &started)) {
            return false;
        }
        process_ = ScopedHandle(started.hProcess);
        thread_ = ScopedHandle(started.hThread);
        processId_ = started.dwProcessId;
        // Idle once it waits for input: in the main loop, or in the notice's own loop.
        return WaitForInputIdle(process_.Get(), 20000) == 0;
    }

    HWND Window(const wchar_t* className) const {
        Query query{processId_, className, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
        return query.found;
    }

    HWND WaitForWindow(const wchar_t* className) const {
        for (int i = 0; i < 1000; ++i) {
            if (HWND found = Window(className))
                return found;
            Sleep(10);
        }
        return nullptr;
    }

    // Closes the main window as the user would and returns the exit code.
    DWORD CloseAndWait() {
        PostMessageW(WaitForWindow(L"QordaleMain"), WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0)
            return 12345;
        DWORD code = 0;
        GetExitCodeProcess(process_.Get(), &code);
        process_.Close();
        thread_.Close();
        return code;
    }

  private:
    struct Query {
        DWORD process;
        const wchar_t* className;
        HWND found;
    };
    static BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
        auto* query = reinterpret_cast<Query*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t cls[64];
        GetClassNameW(window, cls, 64);
        if (owner != query->process || !IsWindowVisible(window) || wcscmp(cls, query->className)) {
            return TRUE;
        }
        query->found = window;
        return FALSE;
    }

    std::wstring folder_;
    ScopedHandle process_;
    ScopedHandle thread_;
    DWORD processId_ = 0;
};

constexpr char kNoticeShown[] = "[data]\r\nopen=no one\r\n";

// The value under [data] open, read as the program reads it.
std::wstring OpenValue(const std::wstring& ini) {
    wchar_t value[256] = L"";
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
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(program.Start());
        HWND notice = program.WaitForWindow(L"QordaleAbout");
        ASSERT_NE(notice, nullptr) << start;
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

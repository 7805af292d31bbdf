/*
 * Copies the program into a test's folder, starts it there and finds its windows from outside.
 * Start comes first, as it stores the process id by which the searches tell this program's windows
 * from others. CloseAndWait gives up the handles once the process has ended, so the destructor
 * terminates only a process that is still held.
 */
#include "RunningProgram.h"

#include <filesystem>

#include "UiHarness.h"

namespace qordale::test {

RunningProgram::RunningProgram(const std::wstring& folder) : folder_(folder) {
    std::filesystem::copy_file(WindowsPath(QORDALE_EXE_PATH), Exe(),
                               std::filesystem::copy_options::overwrite_existing);
}

RunningProgram::~RunningProgram() {
    if (process_.Valid())
        TerminateProcess(process_.Get(), 99);
}

bool RunningProgram::Start(const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + Exe() + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The
    // quotes keep a path with spaces in one piece.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder_.c_str(), &startup, &started)) {
        return false;
    }
    process_ = ScopedHandle(started.hProcess);
    thread_ = ScopedHandle(started.hThread);
    processId_ = started.dwProcessId;
    return WaitForInputIdle(process_.Get(), 20000) == 0;
}

HWND RunningProgram::Window(const wchar_t* className) const {
    return FindTopWindow(processId_, nullptr, className);
}

HWND RunningProgram::WaitForWindow(const wchar_t* className) const {
    for (int i = 0; i < 1000; ++i) {
        if (HWND found = Window(className))
            return found;
        Sleep(10);
    }
    return nullptr;
}

HWND RunningProgram::WaitForMessageBox() const {
    for (int i = 0; i < 1000; ++i) {
        if (HWND box = FindTopWindow(processId_, nullptr, L"#32770", true))
            return box;
        Sleep(10);
    }
    return nullptr;
}

DWORD RunningProgram::CloseAndWait() {
    PostMessageW(WaitForWindow(L"QordaleMain"), WM_CLOSE, 0, 0);
    // 12345 marks a time-out; the handles stay held then, so the destructor still ends the
    // process.
    if (WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0)
        return 12345;
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    process_.Close();
    thread_.Close();
    return code;
}

}  // namespace qordale::test

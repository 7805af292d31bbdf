#pragma once

#include <windows.h>

#include <string>

#include "ScopedWin.h"

namespace qordale::test {

// qordale.exe copied into a folder of its own and started there, as an operator would, and
// watched from outside: its windows found by class, its process ended with the test.
class RunningProgram {
  public:
    explicit RunningProgram(const std::wstring& folder);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    std::wstring Exe() const { return folder_ + L"\\qordale.exe"; }

    // Starts the copy with `arguments` after its quoted path; true once it waits for input
    // (in the main loop, or in the notice's own loop).
    bool Start(const std::wstring& arguments = L"");

    // A visible top-level window of the program with this class, or null.
    HWND Window(const wchar_t* className) const;
    HWND WaitForWindow(const wchar_t* className) const;
    // A message box of the program (a #32770 with a text), waited for; null on time-out.
    HWND WaitForMessageBox() const;

    // Closes the main window as the user would and returns the exit code.
    DWORD CloseAndWait();

  private:
    std::wstring folder_;
    ScopedHandle process_;
    ScopedHandle thread_;
    DWORD processId_ = 0;
};

}  // namespace qordale::test

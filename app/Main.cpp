#include <windows.h>

#include "CommandLine.h"
#include "FirstRun.h"
#include "MainWindow.h"
#include "MessageLoop.h"
#include "Messages.h"
#include "SongFileLoader.h"

namespace {

// Nothing runs on with a window or control missing.
int FailStartUp() {
    const DWORD error = GetLastError();
    // A window destroyed while being created has asked the loop to end; that request
    // would close the message box at once.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    qordale::ShowError(nullptr, L"无法创建程序的窗口，程序无法启动。", error);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    if (!qordale::MainWindow::Register(instance))
        return FailStartUp();
    qordale::MainWindow window;
    if (!window.Create(instance))
        return FailStartUp();
    ShowWindow(window.Window(), showCommand);
    UpdateWindow(window.Window());
    qordale::RunFirstRunTest(window);
    // After the notice, with the window shown, so that a failure message has its owner.
    window.RunAction([](qordale::MainWindow& shown) {
        qordale::LoadFirstSongFile(shown, qordale::CommandLineFiles());
    });
    qordale::RunMessageLoop(window);
    return 0;
}

#include <windows.h>

#include "FirstRun.h"
#include "MainWindow.h"
#include "MessageLoop.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    qordale::MainWindow::Register(instance);
    qordale::MainWindow window;
    if (!window.Create(instance))
        return 1;
    ShowWindow(window.Window(), showCommand);
    UpdateWindow(window.Window());
    qordale::RunFirstRunTest(window);
    qordale::RunMessageLoop(window.Window());
    return 0;
}

#pragma once

#include <windows.h>

namespace qordale {

// Runs until the program's main window has closed; returns the exit code it posted.
int RunMessageLoop(HWND mainWindow);

}  // namespace qordale

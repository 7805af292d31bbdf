#pragma once

#include <windows.h>

namespace qordale {

class MainWindow;

// Runs until the program's main window has closed; returns the exit code it posted.
int RunMessageLoop(MainWindow& window);

// What the loop does with a message before dispatching it: the program's keys, and Tab, the
// arrows and Esc in the main and find windows as in dialogs; presses made while an action
// ran are dropped. True when the message has been handled so.
bool TranslateProgramMessage(MainWindow& window, MSG& msg);

}  // namespace qordale

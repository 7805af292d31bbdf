#pragma once

#include <functional>

namespace qordale {

class MainWindow;

// What a click, a menu item or a key runs, through MainWindow::RunAction.
using CommandHandler = void (*)(MainWindow&);
// The handler bound to a clicked control; null for the controls that have none.
CommandHandler ClickHandlerOf(int controlId);
// Runs a handler of the main window so that running out of memory is reported, not thrown.
void RunGuarded(MainWindow& window, const std::function<void(MainWindow&)>& handler);

void OnAboutClicked(MainWindow& window);

}  // namespace qordale

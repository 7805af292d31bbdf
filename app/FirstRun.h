#pragma once

#include <string>

namespace qordale {

class MainWindow;

// The folder that holds the running program, without a trailing backslash.
std::wstring ProgramDirectory();

// Shows the About window as a first-run notice unless config.ini beside the program
// records that it has been shown; the record is written before the notice appears, so a
// program ended while the notice is open does not show it again.
void RunFirstRunTest(MainWindow& window);

}  // namespace qordale

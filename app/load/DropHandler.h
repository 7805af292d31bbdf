#pragma once

#include <windows.h>

#include <shellapi.h>

namespace qordale {

class MainWindow;

// Files dropped on the main window load as Browse would load them; of several, the first.
// Finishes the drop.
void OnFilesDropped(MainWindow& window, HDROP drop);

}  // namespace qordale

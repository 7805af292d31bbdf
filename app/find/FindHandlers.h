#pragma once

namespace qordale {

class MainWindow;

// The find window: opened from the list's menu or Ctrl+F, its query, its closing.
void OpenFindWindow(MainWindow& window);
void OnFindQueryChanged(MainWindow& window);
void OnFindClosed(MainWindow& window);

}  // namespace qordale

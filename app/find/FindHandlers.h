#pragma once

namespace qordale {

class MainWindow;

// The find window: opened from the list's menu or Ctrl+F, its query, its closing. A query
// is found on the model's FindJob; OnSongsFound shows its result once it is in.
void OpenFindWindow(MainWindow& window);
void OnFindQueryChanged(MainWindow& window);
void OnSongsFound(MainWindow& window);
void OnFindClosed(MainWindow& window);

}  // namespace qordale

#pragma once

namespace qordale {

class MainWindow;

// The find window: opened from the list's menu or Ctrl+F, its query, its values chosen, its
// closing. A query is found on the model's FindJob; OnSongsFound shows its result once it is
// in.
void OpenFindWindow(MainWindow& window);
void OnFindQueryChanged(MainWindow& window);
void OnSongsFound(MainWindow& window);
void OnFindNarrowingChanged(MainWindow& window);
// The find window's lists show the values and counts of the songs and marks as they are
// now; nothing when it is closed. The model's notice of changed songs calls it.
void ShowValueCounts(MainWindow& window);
void OnFindClosed(MainWindow& window);

}  // namespace qordale

#pragma once

namespace qordale {

class MainWindow;

// What shows the counts: 标签4 and the find window's line (the songs shown), and the main
// window's caption (the checked songs). The model's notice of changed songs calls both
// (MainWindow::OnCreate connects it); a new find query calls the first.
void ShowSongCount(MainWindow& window);
void ShowCheckedCount(MainWindow& window);

}  // namespace qordale

#pragma once

namespace qordale {

class MainWindow;

// 全选, the random pick, and the list menu's commands on the marks.
void OnCheckAllClicked(MainWindow& window);
void OnPickConfirmClicked(MainWindow& window);
void CheckSelectedSongs(MainWindow& window);
void UncheckSelectedSongs(MainWindow& window);
void InvertShownSongs(MainWindow& window);

}  // namespace qordale

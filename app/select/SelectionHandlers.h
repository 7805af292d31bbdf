#pragma once

namespace qordale {

class MainWindow;

// 全选, the random pick, and the list menu's commands on the marks.
void OnCheckAllClicked(MainWindow& window);
void OnPickConfirmClicked(MainWindow& window);
void CheckSelectedSongs(MainWindow& window);
void UncheckSelectedSongs(MainWindow& window);
void InvertShownSongs(MainWindow& window);
// Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z), and the menu's 撤销 and 重做: the last change of marks
// taken back or done again. In a text box the keys are the box's own.
void UndoMarks(MainWindow& window);
void RedoMarks(MainWindow& window);
// Check or clear every song whose code a chosen file lists, or (Ctrl+V) the clipboard, and
// report what was done; copy the selected songs for a spreadsheet (Ctrl+C).
void OnCheckByCodeListChosen(MainWindow& window);
void OnUncheckByCodeListChosen(MainWindow& window);
void CheckPastedCodes(MainWindow& window);
void CopySelectedSongs(MainWindow& window);

}  // namespace qordale

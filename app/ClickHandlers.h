#pragma once

#include <functional>

namespace qordale {

class MainWindow;

// Runs the handler bound to the clicked control; clicks on other controls do nothing.
void RunClickHandler(MainWindow& window, int controlId);
// Runs a handler of the main window so that running out of memory is reported, not thrown.
void RunGuarded(MainWindow& window, const std::function<void(MainWindow&)>& handler);

void OnBrowseClicked(MainWindow& window);
void OnAnalyzeClicked(MainWindow& window);
void OnCheckAllClicked(MainWindow& window);
void OnPickConfirmClicked(MainWindow& window);
void OnExportCodesClicked(MainWindow& window);
void CollectCheckedCodes(MainWindow& window);
// Empties the code buffer first; false when the window was closed during the walk.
bool CollectCheckedCodesAfresh(MainWindow& window);
void CollectCheckedDetails(MainWindow& window);
void ExportDetailsToExcel(MainWindow& window);
// The song list menu's detail exports: the checked songs, or all, in file order.
void OnExportCheckedDetailsChosen(MainWindow& window);
void OnExportAllDetailsChosen(MainWindow& window);
void OnAboutClicked(MainWindow& window);

// The song list's menu and keys (SongListMenu.h), the find window and the column headers.
void CheckSelectedSongs(MainWindow& window);
void UncheckSelectedSongs(MainWindow& window);
void InvertShownSongs(MainWindow& window);
// Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z), and the menu's 撤销 and 重做: the last change of marks
// taken back or done again. In a text box the keys are the box's own.
void UndoMarks(MainWindow& window);
void RedoMarks(MainWindow& window);
void OpenFindWindow(MainWindow& window);
void OnFindQueryChanged(MainWindow& window);
void OnFindClosed(MainWindow& window);
void OnSongColumnClicked(MainWindow& window, int column);

// What shows the counts: 标签4 and the find window's line (the songs shown), and the main
// window's caption (the checked songs). The model's notice of changed songs calls both
// (MainWindow::OnCreate connects it); a new find query calls the first.
void ShowSongCount(MainWindow& window);
void ShowCheckedCount(MainWindow& window);

}  // namespace qordale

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
void OpenFindWindow(MainWindow& window);
// Check or clear every song whose code a chosen file lists, or (Ctrl+V) the clipboard, and
// report what was done; copy the selected songs for a spreadsheet (Ctrl+C).
void OnCheckByCodeListChosen(MainWindow& window);
void OnUncheckByCodeListChosen(MainWindow& window);
void CheckPastedCodes(MainWindow& window);
void CopySelectedSongs(MainWindow& window);
void OnFindQueryChanged(MainWindow& window);
void OnFindClosed(MainWindow& window);
void OnSongColumnClicked(MainWindow& window, int column);

// What shows the counts: 标签4 and the find window's line (the songs shown), and the main
// window's caption (the checked songs). Each handler that changes them calls these.
void ShowSongCount(MainWindow& window);
void ShowCheckedCount(MainWindow& window);

}  // namespace qordale

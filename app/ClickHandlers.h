#pragma once

namespace qordale {

class MainWindow;

// Runs the handler bound to the clicked control; clicks on other controls do nothing.
void RunClickHandler(MainWindow& window, int controlId);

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
void OnAboutClicked(MainWindow& window);

}  // namespace qordale

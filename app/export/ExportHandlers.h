#pragma once

namespace qordale {

class MainWindow;

// 导出所选编码: the checked codes, collected afresh, to a file.
void OnExportCodesClicked(MainWindow& window);
// 按钮5 and 按钮7: the checked songs' codes or details, appended to their buffers.
void CollectCheckedCodes(MainWindow& window);
// Empties the code buffer first; false when the window was closed during the walk.
bool CollectCheckedCodesAfresh(MainWindow& window);
void CollectCheckedDetails(MainWindow& window);
// 按钮4: every song to a workbook, written on its thread.
void ExportDetailsToExcel(MainWindow& window);
// The song list menu's detail exports: the checked songs, or all, in file order.
void OnExportCheckedDetailsChosen(MainWindow& window);
void OnExportAllDetailsChosen(MainWindow& window);

}  // namespace qordale

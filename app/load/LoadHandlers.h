#pragma once

namespace qordale {

class MainWindow;

// 浏览 and 分析.
void OnBrowseClicked(MainWindow& window);
void OnAnalyzeClicked(MainWindow& window);

}  // namespace qordale

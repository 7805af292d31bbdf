/*
 * Parses the loaded song text into the list's table, then shows the new row count and warns of
 * skipped lines or a full table.
 */
#include <string>

#include "ClickHandlers.h"
#include "MainWindow.h"
#include "Messages.h"
#include "NumberText.h"
#include "RecordParser.h"
#include "WinText.h"

namespace qordale {

namespace {

// With firstSkippedLine 12 and skippedLines 3 this gives “第 12 行等 3 行字段不足，已跳过”; with one skipped
// line the “等 3 行” part is left out.
std::wstring SkippedLinesNotice(const SongTextSummary& summary) {
    std::wstring notice = L"第 " + std::to_wstring(summary.firstSkippedLine) + L" 行";
    if (summary.skippedLines > 1)
        notice += L"等 " + std::to_wstring(summary.skippedLines) + L" 行";
    return notice + L"字段不足，已跳过";
}

}  // namespace

void OnAnalyzeClicked(MainWindow& window) {
    SongListView& list = window.SongList();
    const SongTextSummary summary = ParseSongText(window.Text(编辑框1).Bytes(), list.Table());
    list.Refresh();
    list.EnsureRowVisible(list.GetRowCount() - 1);

    const int count = list.GetRowCount();
    SetWindowTextW(window.Control(标签4), std::to_wstring(count).c_str());
    SetWindowTextGbk(window.Control(编辑框3), FormatHalf(count));
    // Paints the new count at once, before a warning below can come up.
    UpdateWindow(window.Window());

    if (summary.skippedLines > 0)
        ShowWarning(window.Window(), SkippedLinesNotice(summary));
    if (summary.tableFull) {
        ShowWarning(window.Window(),
                    L"文件太大，只分析了前 " + std::to_wstring(count) + L" 首歌曲。");
    }
}

}  // namespace qordale

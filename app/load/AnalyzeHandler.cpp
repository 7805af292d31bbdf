/*
 * Analyses the loaded text when 分析 is clicked, then brings the list, the pick count box and an
 * open find window up to date with the new songs. The window is repainted before any warning
 * opens, so the result already shows behind the messages.
 */
#include <string>

#include "LoadHandlers.h"
#include "MainWindow.h"
#include "Messages.h"
#include "NumberText.h"
#include "WinText.h"

namespace qordale {

namespace {

std::wstring SkippedLinesNotice(const SongTextSummary& summary) {
    std::wstring notice = L"第 " + std::to_wstring(summary.firstSkippedLine) + L" 行";
    if (summary.skippedLines > 1)
        notice += L"等 " + std::to_wstring(summary.skippedLines) + L" 行";
    return notice + L"字段不足，已跳过";
}

}  // namespace

void OnAnalyzeClicked(MainWindow& window) {
    SongModel& model = window.Model();
    const SongTextSummary summary = model.Analyze();  // whose notice shows the new songs
    window.SongList().EnsureIndexVisible(model.shown.Count() - 1);
    SetWindowTextGbk(window.PickCountBox(), FormatHalf(model.PickableCount()));
    UpdateWindow(window.Window());
    if (window.Find().IsOpen())
        model.finds.Prepare();  // for the next key in the find window
    window.WarmGlyphsSoon();

    // A file of the wrong kind gets this warning alone, since a count of its skipped lines would
    // add nothing.
    if (summary.NoLineHasNineFields()) {
        ShowWarning(window.Window(), L"此文件不像视易搜歌文件：没有一行含有 9 个以“||”分隔的字段");
    } else if (summary.skippedLines > 0) {
        ShowWarning(window.Window(), SkippedLinesNotice(summary));
    }
    if (summary.tableFull) {
        ShowWarning(window.Window(), L"文件太大，只分析了前 " +
                                         std::to_wstring(model.songs.GetRowCount()) + L" 首歌曲。");
    }
}

}  // namespace qordale

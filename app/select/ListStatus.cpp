#include <optional>
#include <string>

#include "ListStatus.h"
#include "MainWindow.h"

namespace qordale {

void ShowSongCount(MainWindow& window) {
    const SongModel& model = window.Model();
    std::wstring count;  // 标签4's designed caption, until there are songs to count
    if (const std::optional<int> counted = model.CountedSongs())
        count = std::to_wstring(*counted);
    SetWindowTextW(window.SongCountLabel(), count.c_str());
    window.Find().ShowCount(model.shown.Count(), model.songs.GetRowCount());
}

// The count is the table's, kept as marks change, so this costs the same for any list.
void ShowCheckedCount(MainWindow& window) {
    const SongModel& model = window.Model();
    if (!model.Analyzed())
        return;  // the designed caption stays until a file has been analysed
    const std::wstring caption = std::wstring(kMainWindow.caption) + L" - " +
                                 model.analyzedPath.filename().wstring() + L" - 已勾选 " +
                                 std::to_wstring(model.songs.CheckedCount()) + L" / " +
                                 std::to_wstring(model.songs.GetRowCount());
    SetWindowTextW(window.Window(), caption.c_str());
}

}  // namespace qordale

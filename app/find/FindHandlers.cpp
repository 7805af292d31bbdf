#include <windows.h>

#include <utility>

#include "FindHandlers.h"
#include "ListStatus.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {

// The songs are what the user looks at: they are drawn first, while the lists' counts are made.
void ShowFindResult(MainWindow& window) {
    window.SongList().ShowNewRows();
    ShowSongCount(window);
    if (window.Find().IsOpen())
        window.Model().shown.CountValuesAside();
    UpdateWindow(window.SongList().Window());
    ShowValueCounts(window);
}

// The rows the narrowing leaves, at once; nothing still being found may come after them.
void ShowWithoutQuery(MainWindow& window) {
    SongModel& model = window.Model();
    model.finds.Stop();
    if (model.shown.Query().Empty())
        return;
    model.shown.SetQuery(SongQuery());
    ShowFindResult(window);
}

}  // namespace

void ShowValueCounts(MainWindow& window) {
    FindSongsWindow& find = window.Find();
    if (!find.IsOpen())
        return;
    ShownSongs& shown = window.Model().shown;
    NarrowTallies tallies = shown.CountValues();
    find.ShowValues(shown.Values(), std::move(tallies), shown.Narrowed());
}

void OpenFindWindow(MainWindow& window) {
    FindSongsWindow& find = window.Find();
    if (!find.Open(window.Window())) {
        ShowError(window.Window(), L"无法打开“查找歌曲”窗口。", GetLastError());
        return;
    }
    ShowSongCount(window);
    // A tenth of a second for a million songs, spent on the find's thread before the first key.
    window.Model().finds.Prepare();
    ShowValueCounts(window);  // with the values numbered in the background after Analyze
}

// The list keeps what it shows until the new find is in: whatever works on the shown songs
// meanwhile (全选, a pick, a sort) takes those, which the list and 标签4 show.
void OnFindQueryChanged(MainWindow& window) {
    FindSongsWindow& find = window.Find();
    SongQuery query(find.Text(), find.Scope());
    if (query.Empty()) {
        ShowWithoutQuery(window);
        return;
    }
    window.Model().finds.Start(std::move(query));
}

void OnSongsFound(MainWindow& window) {
    SongModel& model = window.Model();
    std::optional<FindJob::Found> found = model.finds.Take();
    if (!found)
        return;
    model.shown.ShowFound(std::move(found->query), std::move(found->rows));
    ShowFindResult(window);
}

void OnFindNarrowingChanged(MainWindow& window) {
    window.Model().shown.SetNarrowing(window.Find().Chosen());
    ShowFindResult(window);
}

void OnFindClosed(MainWindow& window) {
    SongModel& model = window.Model();
    model.finds.Stop();
    if (!model.shown.Filtered())
        return;
    model.shown.SetNarrowing(Narrowing());
    model.shown.SetQuery(SongQuery());
    ShowFindResult(window);
}

}  // namespace qordale

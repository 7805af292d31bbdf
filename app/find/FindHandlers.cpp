#include <windows.h>

#include <utility>

#include "FindHandlers.h"
#include "ListStatus.h"
#include "MainWindow.h"
#include "Messages.h"

namespace qordale {

namespace {

// Filtering a small list takes a few milliseconds, so it follows every key at once; a
// million rows take tens of milliseconds under wine, so the filter waits for a pause in
// typing and keys never queue up behind it.
constexpr int kFilterAtOnceRows = 100000;
constexpr UINT kTypingPauseMs = 150;

UINT TypingPauseFor(const SongTable& songs) {
    return songs.GetRowCount() > kFilterAtOnceRows ? kTypingPauseMs : 0;
}

void ShowFindResult(MainWindow& window) {
    window.SongList().ShowNewRows();
    ShowSongCount(window);
    ShowValueCounts(window);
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
    find.SetTypingPause(TypingPauseFor(window.Model().songs));
    if (!find.Open(window.Window())) {
        ShowError(window.Window(), L"无法打开“查找歌曲”窗口。", GetLastError());
        return;
    }
    ShowSongCount(window);
    // A tenth of a second for a million songs, spent before the first key rather than after.
    window.Model().shown.PrepareQueries();
    ShowValueCounts(window);
}

void OnFindQueryChanged(MainWindow& window) {
    FindSongsWindow& find = window.Find();
    window.Model().shown.SetQuery(SongQuery(find.Text(), find.Scope()));
    ShowFindResult(window);
    find.SetTypingPause(TypingPauseFor(window.Model().songs));  // Analyze may have changed it
}

void OnFindNarrowingChanged(MainWindow& window) {
    window.Model().shown.SetNarrowing(window.Find().Chosen());
    ShowFindResult(window);
}

void OnFindClosed(MainWindow& window) {
    ShownSongs& shown = window.Model().shown;
    if (!shown.Filtered())
        return;
    shown.SetNarrowing(Narrowing());
    shown.SetQuery(SongQuery());
    ShowFindResult(window);
}

}  // namespace qordale

#include "SortHandler.h"

#include "MainWindow.h"
#include "WaitCursor.h"

namespace qordale {

void OnSongColumnClicked(MainWindow& window, int column) {
    ShownSongs& shown = window.Model().shown;
    // A million titles take a second or so to sort under wine.
    const WaitCursor wait(window.Window());
    shown.SetSort(NextSortOrder(shown.Sort(), column));
    window.SongList().ShowNewRows();
}

}  // namespace qordale

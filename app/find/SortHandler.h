#pragma once

namespace qordale {

class MainWindow;

// A click on a column's header: ascending, descending, file order.
void OnSongColumnClicked(MainWindow& window, int column);

}  // namespace qordale

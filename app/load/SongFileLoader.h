#pragma once

#include <string>
#include <vector>

namespace qordale {

class MainWindow;

// Loads a song file into the raw-text box, whichever way it came (Browse, a drop, the command
// line): read whole, UTF-8 and UTF-16 converted to GBK, the path shown, Analyze enabled when
// there is text. A file that cannot be read, or is too large to hold, is refused with a
// message and the window keeps what it had. False when the file was not loaded.
bool LoadSongFile(MainWindow& window, const std::wstring& path);

// Files given together (dropped at once, or named on the command line): the first is loaded,
// and a note says that the others were not. Nothing happens for none.
void LoadFirstSongFile(MainWindow& window, const std::vector<std::wstring>& paths);

}  // namespace qordale

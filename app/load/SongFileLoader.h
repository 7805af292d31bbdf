#pragma once

#include <string>
#include <vector>

#include "TrivialBuffer.h"

namespace qordale {

class MainWindow;

// Reads a file the user chose (a song file, a code list) whole into `bytes`, within the
// size limit of song files. One too large, or one that cannot be read, is refused with a
// message that names it and why; false then, and `bytes` stays as it was.
bool ReadChosenFile(MainWindow& window, const std::wstring& path, TrivialBuffer<char>& bytes);

// Loads a song file into the raw-text box, whichever way it came (Browse, a drop, the command
// line): read whole, UTF-8 and UTF-16 converted to GBK, the path shown, Analyze enabled when
// there is text. A file that cannot be read, or is too large to hold, is refused with a
// message and the window keeps what it had. False when the file was not loaded.
bool LoadSongFile(MainWindow& window, const std::wstring& path);

// Files given together (dropped at once, or named on the command line): the first is loaded,
// and a note says that the others were not. Nothing happens for none.
void LoadFirstSongFile(MainWindow& window, const std::vector<std::wstring>& paths);

}  // namespace qordale

#pragma once

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "IndexedText.h"
#include "RecordParser.h"
#include "ShownSongs.h"
#include "SongTable.h"

namespace qordale {

// The program's working state, apart from the windows that show it: the handlers change
// this, and the controls only show it.
struct SongModel {
    IndexedText rawText;  // the loaded file's bytes (or the raw-text box's preset text)
    std::filesystem::path loadedPath;
    SongTable songs;
    ShownSongs shown{songs};             // which songs the list shows, in which order
    std::optional<int> songCount;        // empty until the first Analyze
    std::filesystem::path analyzedPath;  // the file the songs came from
    IndexedText codeBuffer;
    IndexedText detailBuffer;
    std::string settingsValue;  // the first-run value read from the settings file
    std::mt19937_64 random;     // seeded once by the caller

    // Replaces the songs with the records of the loaded text, all unchecked, and shows them
    // with the same find query and order as before.
    SongTextSummary Analyze();
    int SongCount() const { return songCount.value_or(0); }
};

}  // namespace qordale

#include "SongModel.h"

namespace qordale {

SongTextSummary SongModel::Analyze() {
    const SongTextSummary summary = ParseSongText(rawText.Bytes(), songs);
    songCount = songs.GetRowCount();
    analyzedPath = loadedPath;
    shown.Update();
    return summary;
}

}  // namespace qordale

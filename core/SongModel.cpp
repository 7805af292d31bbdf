/*
 * Parses the raw text into the table, then copies its row count.
 */
#include "SongModel.h"

namespace qordale {

SongTextSummary SongModel::Analyze() {
    const SongTextSummary summary = ParseSongText(rawText.Bytes(), songs);
    songCount = songs.GetRowCount();
    return summary;
}

}  // namespace qordale

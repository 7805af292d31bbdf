#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "FindJob.h"
#include "IndexedText.h"
#include "MarkHistory.h"
#include "RecordParser.h"
#include "ShownSongs.h"
#include "SongTable.h"

namespace qordale {

// The program's working state, apart from the windows that show it, and the rules by which
// the songs and their marks change. The handlers and the song list ask the model for a
// change; the model tells, through one notice, that the songs changed, and the controls
// show them anew. Each rule of the marks is one step of the history, to take back.
class SongModel {
    SongTable table_;  // changed only through the members below

  public:
    SongModel() = default;
    SongModel(const SongModel&) = delete;
    SongModel& operator=(const SongModel&) = delete;

    // The songs, for reading; they change only through the rules below.
    const SongTable& songs{table_};
    ShownSongs shown{table_};  // which songs the list shows, in which order
    // Finds off the caller's thread; what it finds is shown once taken (shown.ShowFound).
    // Replacing the songs stops it, and applies the query it had not finished.
    FindJob finds{table_};

    IndexedText rawText;  // the loaded file's bytes (or the raw-text box's preset text)
    std::filesystem::path loadedPath;
    std::filesystem::path analyzedPath;  // the file the songs came from
    IndexedText codeBuffer;
    IndexedText detailBuffer;
    std::string settingsValue;  // the first-run value read from the settings file
    std::mt19937_64 random;     // seeded once by the caller

    // Called after every change the members below make to the songs or their marks, once
    // per change, when the change is complete.
    void SetOnSongsChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }
    // During a notice: the rows whose mark the change flipped, when it changed nothing else;
    // null otherwise. The song list and the find window's counts then redraw only those.
    const FlippedRows* FlippedMarks() const { return flipped_; }

    // Replaces the songs with the records of the loaded text, all unchecked, and shows them
    // with the same find query and order as before; the history starts anew.
    SongTextSummary Analyze();
    // False until the first Analyze: until then the songs are the list's preset row, and
    // the counts keep their designed captions.
    bool Analyzed() const { return analyzed_; }
    // Puts `table` in place of the songs, cells and marks as they are, and shows it with the
    // same query and order; Analyzed() stays as it was, the history starts anew. For the
    // preset row (and the tests).
    void ReplaceSongs(SongTable table);
    // Another file has been loaded: what was done to the marks before is not taken back.
    void StartNewHistory() { history_.Clear(); }

    // The rules of the marks. "The shown songs" are the rows a find query shows, or every
    // row when there is none; sorting changes only their order.
    // 全选 either way: marks the shown songs with `mark` (1 checks, 0 clears).
    void MarkShown(int mark);
    // Checks each shown song that is clear and clears each that is checked.
    void InvertShown();
    // Marks the given table rows with `mark` (the list's menu on its selection); rows outside
    // the table are ignored.
    void MarkRows(std::span<const int> rows, int mark);
    // The same, as a step of its own kind (a code list).
    void MarkRows(std::span<const int> rows, int mark, MarkStepKind kind);
    // Toggles each of the given table rows once (`kind`: a click on a check box, or Space on
    // the selection); rows outside the table are ignored.
    void ToggleRows(std::span<const int> rows, MarkStepKind kind);
    // The songs that are counted (标签4) and that a pick draws from: the shown songs under a
    // find query, otherwise every song once a file has been analysed; none to count before.
    std::optional<int> CountedSongs() const;
    int PickableCount() const { return CountedSongs().value_or(0); }
    // Checks `count` distinct songs drawn among the shown songs (see PickRandomRows).
    void PickShown(int count);

    // The steps of the rules above since the songs were last replaced; Undo takes back the
    // last one, whatever is shown now, and Redo does it again. False when there is none.
    const MarkHistory& History() const { return history_; }
    bool Undo();
    bool Redo();

  private:
    void Changed(const FlippedRows* flipped = nullptr);
    void MarksFlipped(const FlippedRows& flipped);
    void ShowAnew(std::optional<SongQuery> unfinished);
    template <typename Change>
    void ChangeMarks(MarkStepKind kind, Change change);

    bool analyzed_ = false;
    MarkHistory history_;
    std::function<void()> onChanged_;
    const FlippedRows* flipped_ = nullptr;
};

}  // namespace qordale

/*
 * Checks that the list view control follows the song model: its row count, cell text, check marks,
 * scroll place and painting. The tests change the model of a real main window, then ask both the
 * model and the control for the result. The paint test also subclasses the list and its header to
 * count the paint messages that reach them.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "SongQuery.h"
#include "UiHarness.h"

namespace qordale {
namespace {

using test::MainWindowTest;

class SongListAdapter : public MainWindowTest {
  protected:
    HWND List() { return Control(超级列表框1); }
    // Reads the text from the control, not from the model; the buffer holds at most 63 characters
    // and the NUL.
    std::wstring Shown(int row, int column) {
        wchar_t text[64] = L"";
        ListView_GetItemText(List(), row, column, text, 64);
        return text;
    }
};

TEST_F(SongListAdapter, ChangesOfTheModelReachTheControl) {
    // A copy to work on: the window's own table changes only when ReplaceSongs takes this one.
    SongTable songs = window.Model().songs;
    // The table starts with one row, so the new rows get the indexes 1 to 40.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(songs.AppendRow(), i + 1);
    songs.SetCellText(40, 3, "Pop\r\n");
    window.Model().ReplaceSongs(std::move(songs));
    EXPECT_EQ(window.Model().songs.GetRowCount(), 41);
    EXPECT_EQ(ListView_GetItemCount(List()), 41);
    // The model keeps the cell's line break, which the control leaves out.
    EXPECT_EQ(window.Model().songs.GetCellText(40, 3), "Pop\r\n");
    EXPECT_EQ(Shown(40, 3), L"Pop");

    MarkRows({40}, 1);
    EXPECT_EQ(window.Model().songs.GetRowChecked(40), 1);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), TRUE);
    MarkRows({40}, 0);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), FALSE);
    const int toggled[] = {40};
    window.Model().ToggleRows(toggled, MarkStepKind::kToggleClicked);
    EXPECT_EQ(ListView_GetCheckState(List(), 40), TRUE);

    window.SongList().EnsureRowVisible(40);
    const int top = ListView_GetTopIndex(List());
    EXPECT_LE(top, 40);
    EXPECT_GE(top + ListView_GetCountPerPage(List()), 40);
}

TEST_F(SongListAdapter, IndexesOutsideTheListAreIgnored) {
    SongModel& model = window.Model();
    // With a single row in the list, 1 is the first index past its end; the extremes would show an
    // overflow in any index arithmetic.
    const std::vector<int> outside = {-1, 1, 2, INT_MAX, INT_MIN};
    for (int mark : {1, 0}) model.MarkRows(outside, mark);
    model.ToggleRows(outside, MarkStepKind::kToggleSelected);
    for (int row : outside) {
        // Columns 0 and 4 are paired with a bad row as well, so the row alone must be enough to
        // give an empty cell.
        for (int column : {-1, 0, 4, 5}) EXPECT_EQ(model.songs.GetCellText(row, column), "");
        EXPECT_EQ(model.songs.GetRowChecked(row), 0);
        window.SongList().EnsureRowVisible(row);
    }
    EXPECT_EQ(model.songs.GetRowCount(), 1);
    EXPECT_EQ(ListView_GetItemCount(List()), 1);
    EXPECT_EQ(Shown(0, 0), L"无内容：");
    EXPECT_EQ(model.songs.GetRowChecked(0), 0);
    EXPECT_EQ(ListView_GetCheckState(List(), 0), FALSE);
}

struct PaintCounts {
    int paints = 0;
    int framePaints = 0;
};

// Counts a message, then passes it on, so the window still paints itself. Without that its update
// region would stay invalid and WM_PAINT would keep coming.
LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR counts) {
    auto& counted = *reinterpret_cast<PaintCounts*>(counts);
    if (message == WM_PAINT)
        ++counted.paints;
    else if (message == WM_NCPAINT)
        ++counted.framePaints;
    return DefSubclassProc(window, message, wParam, lParam);
}

// A new count is taken with the list's drawing held back: then the list, shown again, is
// drawn whole, rows and frame (the scroll bars), with its scroll range and place new. The
// header is drawn only when it was due to be, a find or a new count alone not being cause.
TEST_F(SongListAdapter, ANewCountIsDrawnWholeAndTheHeaderOnlyWhenDue) {
    SongTable songs = window.Model().songs;
    for (int row = 1; row < 200; ++row) {
        EXPECT_EQ(songs.AppendRow(), row);
        // Rows 10, 20 ... 190 are the hits, 19 in all.
        songs.SetCellText(row, 1, row % 10 == 0 ? "hit" : "song");
    }
    window.Model().ReplaceSongs(std::move(songs));
    HWND header = ListView_GetHeader(List());
    PaintCounts list, head;
    // The subclasses keep the addresses of these two locals, so they are removed at the end of the
    // body, before the counts go out of scope.
    SetWindowSubclass(List(), CountPaints, 1, reinterpret_cast<DWORD_PTR>(&list));
    SetWindowSubclass(header, CountPaints, 1, reinterpret_cast<DWORD_PTR>(&head));
    const auto showQuery = [&](const char* text, bool headerDue) {
        // Scrolling to the last row first gives the check for top index 0 something to prove. The
        // two updates then flush paints already pending, so that the counts, zeroed next, hold
        // only what ShowNewRows causes.
        window.SongList().EnsureRowVisible(window.Model().shown.Count() - 1);
        UpdateWindow(List());
        UpdateWindow(header);
        list = head = {};
        if (headerDue)
            InvalidateRect(header, nullptr, TRUE);
        window.Model().shown.SetQuery(SongQuery(text, SearchScope::kTitle));
        window.SongList().ShowNewRows();
        EXPECT_TRUE(IsWindowVisible(List()));
        UpdateWindow(List());
        UpdateWindow(header);
    };

    showQuery("hit", true);
    EXPECT_EQ(ListView_GetItemCount(List()), 19);
    EXPECT_EQ(ListView_GetTopIndex(List()), 0);
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(List(), SB_VERT, &range));
    // The range counts from 0, so 19 rows end at 18.
    EXPECT_EQ(range.nMax, 18);
    // Lower bounds only, since the system may split one redraw into several paint messages.
    EXPECT_GE(list.paints, 1);
    EXPECT_GE(list.framePaints, 1);
    EXPECT_GE(head.paints, 1);

    showQuery("", false);  // every song again: no cause to draw the header
    EXPECT_EQ(ListView_GetItemCount(List()), 200);
    EXPECT_GE(list.paints, 1);
    EXPECT_GE(list.framePaints, 1);
    EXPECT_EQ(head.paints, 0);
    RemoveWindowSubclass(header, CountPaints, 1);
    RemoveWindowSubclass(List(), CountPaints, 1);
}

}  // namespace
}  // namespace qordale

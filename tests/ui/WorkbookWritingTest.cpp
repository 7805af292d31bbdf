// A workbook export while its thread writes: the window answers, nothing can change the
// songs, 取消 / Esc / closing stop it, and a stop leaves no file and no temporary file.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "SongListFixture.h"
#include "UserInput.h"
#include "WorkbookExport.h"

namespace qordale {
namespace {

using Phase = WorkbookProgress::Phase;

// Enough rows that the rows and the packing each last a while under wine.
constexpr int kLongListRows = 60000;

// Names alone, without descending into subfolders. A set holds them in sorted order, so two
// listings of one folder compare equal whatever order the iterator gave.
std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().wstring());
    }
    return names;
}

std::wstring SystemTempFolder() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

// Answers the first dialog of `owner` that shows while it lives by pressing `button`, and
// says whether one showed; it must not wait once the test is over.
class DialogAnswer {
  public:
    DialogAnswer(HWND owner, int button)
        : thread_([this, owner, button] {
              while (!over_) {
                  HWND dialog = test::WaitForWindow(owner, L"#32770", 50);
                  // File dialogs and message boxes share the class #32770, so a dialog without the
                  // wanted button is passed over and the search goes on.
                  if (dialog && GetDlgItem(dialog, button)) {
                      shown_ = true;
                      PostMessageW(dialog, WM_COMMAND, button, 0);
                      return;
                  }
              }
          }) {}
    ~DialogAnswer() {
        // The flag goes up before the join: with no dialog to answer, the loop ends by nothing
        // else.
        over_ = true;
        thread_.join();
    }
    bool Shown() const { return shown_; }

  private:
    // Both flags stand before thread_, as members are initialised in the order of declaration and
    // the thread reads over_ as soon as it runs.
    std::atomic<bool> over_{false};
    std::atomic<bool> shown_{false};
    std::thread thread_;
};

class WorkbookWriting : public test::SongListTest {
  protected:
    void FillSongs(int rows) {
        SongTable table;
        for (int row = 0; row < rows; ++row) {
            table.AppendRecord({std::to_string(20000000 + row), "Title", "Singer", "Pop", "Zh"},
                               "\r\n");
        }
        window.Model().ReplaceSongs(std::move(table));
        FocusList();
    }
    // 按钮4, or the menu's export of every song to a workbook in the test's folder.
    void StartExport(bool detail) {
        if (!detail) {
            StartClick(按钮4);
            return;
        }
        test::ModalDriver driver(
            [&] { test::AnswerSaveDialog(window.Window(), folder.File(L"details.xlsx"), 0); });
        ASSERT_TRUE(
            DriveMenu([&] { test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight); },
                      L"导出全部明细…"));
    }
    // A phase is seen only while it is the one shown, so a write short enough to pass through it
    // between two looks would run into the time-out; hence the long lists.
    bool WaitForPhase(Phase phase) {
        return test::PumpUntil([&] { return window.WorkbookExports().ShownPhase() == phase; },
                               60000);
    }
    // True as well when no export was running, so the tests wait for a phase first to know that
    // one has begun.
    bool WaitForEnd() {
        return test::PumpUntil([&] { return !window.WorkbookExports().Running(); }, 60000);
    }
    void PressEsc() {
        // As the message loop hands a key to the window's dialog keys.
        MSG msg{window.CancelButton(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
        // For Esc, IsDialogMessageW sends the window a WM_COMMAND with IDCANCEL; a WM_KEYDOWN sent
        // straight to the button would skip that step.
        IsDialogMessageW(window.Window(), &msg);
    }
};

TEST_F(WorkbookWriting, AStopLeavesNoFileWhicheverWayAndWhenever) {
    struct StopCase {
        const char* name;
        bool detail;
        Phase phase;
        bool esc;
    };
    // Four of the eight combinations, picked so that any two settings meet: list and details each
    // see both phases and both ways to stop, and each phase sees both ways.
    const StopCase cases[] = {
        {"list, 取消 amid the rows", false, Phase::kRows, false},
        {"list, Esc while packing", false, Phase::kPacking, true},
        {"details, Esc amid the rows", true, Phase::kRows, true},
        {"details, 取消 while packing", true, Phase::kPacking, false},
    };
    FillSongs(kLongListRows);
    // The system's temporary folder is shared, so it is compared with its state before, not
    // expected to be empty. A file that another program adds there meanwhile would fail the test
    // too.
    const std::set<std::wstring> tempBefore = FilesIn(SystemTempFolder());
    const std::set<std::wstring> folderBefore = FilesIn(folder.Path());
    for (const StopCase& stopCase : cases) {
        SCOPED_TRACE(stopCase.name);
        StartExport(stopCase.detail);
        // Made after StartExport so as not to catch the save dialog of the detail export.
        DialogAnswer noDialog(window.Window(), IDCANCEL);
        ASSERT_TRUE(WaitForPhase(stopCase.phase));
        if (stopCase.esc) {
            PressEsc();
        } else {
            SendMessageW(window.CancelButton(), BM_CLICK, 0, 0);
        }
        ASSERT_TRUE(WaitForEnd());
        EXPECT_FALSE(noDialog.Shown()) << "a stopped export asks for no file name";
        EXPECT_EQ(FilesIn(folder.Path()), folderBefore);
        EXPECT_EQ(FilesIn(SystemTempFolder()), tempBefore);
        EXPECT_FALSE(IsWindowVisible(Control(渐变进度条1)));
        EXPECT_FALSE(IsWindowVisible(window.CancelButton()));
    }
}

TEST_F(WorkbookWriting, NothingThatChangesTheSongsWorksUntilTheEnd) {
    // 240000 rows, four times the list of the other tests, so that the write outlasts the checks
    // below, which include a fixed stretch of pumping.
    FillSongs(4 * kLongListRows);
    std::vector<bool> enabledBefore;
    for (HWND control : window.ActionControls()) enabledBefore.push_back(IsWindowEnabled(control));
    ASSERT_FALSE(enabledBefore[1]) << "分析 starts disabled: it must come back so";

    HWND list = window.SongList().Window();
    // The space bar acts on the focused row, so row 0 gets the focus for the key presses here and
    // after the end.
    ListView_SetItemState(list, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    StartExport(true);
    ASSERT_TRUE(WaitForPhase(Phase::kRows));
    for (HWND control : window.ActionControls()) EXPECT_FALSE(IsWindowEnabled(control));
    EXPECT_TRUE(IsWindowVisible(window.CancelButton()));
    EXPECT_EQ(GetFocus(), window.CancelButton());
    // The space bar on a song toggles nothing while the songs are being written.
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(list, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(window.Model().songs.GetRowChecked(0), 0);
    // Nor do the list's menu and the find window open.
    std::atomic<bool> menuShown{false};
    {
        test::ModalDriver watch([&] {
            if (HWND menu = test::WaitForWindow(nullptr, L"#32768", 1000)) {
                menuShown = true;
                PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            }
        });
        test::ClickAt(list, CellPoint(0, 1), test::MouseButton::kRight);
        test::PressKeys({VK_CONTROL, 'F'});
        // The condition never holds, so this pumps for the whole time: 1200 against the watcher's
        // 1000, enough for a menu to open and be seen.
        test::PumpUntil([] { return false; }, 1200);
    }
    EXPECT_FALSE(menuShown.load());
    EXPECT_EQ(window.Find().Window(), nullptr);
    ASSERT_TRUE(window.WorkbookExports().Running()) << "the checks ran during the write";
    ASSERT_TRUE(WaitForEnd());

    std::vector<bool> enabledAfter;
    for (HWND control : window.ActionControls()) enabledAfter.push_back(IsWindowEnabled(control));
    EXPECT_EQ(enabledAfter, enabledBefore);
    EXPECT_FALSE(IsWindowVisible(window.CancelButton()));
    // The same key press now checks row 0, which shows that the 0 found during the write came from
    // the lock and not from a press that never works.
    SetFocus(list);
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(list, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(window.Model().songs.GetRowChecked(0), 1);
}

TEST_F(WorkbookWriting, TheWaitCursorShowsOverTheClientAreaOnly) {
    FillSongs(kLongListRows);
    StartExport(true);
    ASSERT_TRUE(WaitForPhase(Phase::kRows));
    HWND main = window.Window();
    const auto setCursor = [&](HWND over, int hitTest) {
        // A cross is put up first, a shape no check looks for, so that a wait cursor or arrow
        // found afterwards was set by the handling of WM_SETCURSOR.
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return SendMessageW(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(over),
                            MAKELPARAM(hitTest, WM_MOUSEMOVE));
    };
    EXPECT_TRUE(setCursor(main, HTCLIENT));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(setCursor(window.SongList().Window(), HTCLIENT));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(setCursor(window.CancelButton(), HTCLIENT));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "取消 can be clicked";
    setCursor(main, HTCAPTION);
    EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT)) << "the window can be moved";
    ASSERT_TRUE(WaitForEnd());
    setCursor(main, HTCLIENT);
    EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
}

TEST_F(WorkbookWriting, TheWindowAnswersAndMovesWhileTheWriteRuns) {
    FillSongs(kLongListRows);
    HWND main = window.Window();
    RECT before;
    GetWindowRect(main, &before);
    std::atomic<bool> writing{true};
    std::atomic<bool> askerDone{false};
    std::atomic<int> answered{0};
    std::atomic<int> unanswered{0};
    StartExport(true);
    // Another thread asks as the system does: SendMessageTimeout waits for the window's thread.
    std::thread asker([&] {
        // Moving the window from another thread also needs the window's thread, which has to
        // handle the messages that the move sends.
        SetWindowPos(main, nullptr, before.left + 20, before.top + 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        while (writing) {
            DWORD_PTR result = 0;
            const bool ok = SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            ++(ok ? answered : unanswered);
            Sleep(20);
        }
        askerDone = true;
    });
    ASSERT_TRUE(WaitForPhase(Phase::kPacking));
    const LRESULT packingAt = SendMessageW(Control(渐变进度条1), PBM_GETPOS, 0, 0);
    const bool ended = WaitForEnd();
    // The asker's loop ends only once writing is false. Joining at once would block the window's
    // thread, so a question still open would wait out its 5000 ms and count as unanswered; pumping
    // until askerDone lets it be answered.
    writing = false;
    test::PumpUntil([&] { return askerDone.load(); });  // its last question is answered too
    asker.join();
    ASSERT_TRUE(ended);
    EXPECT_GE(answered.load(), 5);
    EXPECT_EQ(unanswered.load(), 0);
    RECT after;
    GetWindowRect(main, &after);
    EXPECT_EQ(after.left, before.left + 20);
    EXPECT_LT(packingAt, 1000) << "the packing starts its own fill";
    EXPECT_TRUE(test::FileExists(folder.File(L"details.xlsx")));
}

TEST_F(WorkbookWriting, ClosingAsksAndStopsTheWriteFirstOnYes) {
    FillSongs(kLongListRows);
    HWND main = window.Window();
    {
        DialogAnswer no(main, IDNO);
        StartExport(true);
        ASSERT_TRUE(WaitForPhase(Phase::kRows));
        // Posted, so the question comes up while WaitForEnd pumps, and the helper answers it from
        // its own thread.
        PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitForEnd());
        EXPECT_TRUE(no.Shown());
    }
    EXPECT_TRUE(IsWindow(main));
    EXPECT_TRUE(test::FileExists(folder.File(L"details.xlsx"))) << "on no, the write goes on";

    // With the first workbook gone, a file found at the end could only come from the second
    // export.
    DeleteFileW(folder.File(L"details.xlsx").c_str());
    const std::set<std::wstring> tempBefore = FilesIn(SystemTempFolder());
    DialogAnswer yes(main, IDYES);
    StartExport(true);
    ASSERT_TRUE(WaitForPhase(Phase::kRows));
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !IsWindow(main); }, 60000));
    EXPECT_TRUE(yes.Shown());
    EXPECT_FALSE(test::FileExists(folder.File(L"details.xlsx")));
    // An empty folder says more than the check before it: no temporary file is left beside the
    // missing workbook either.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 0u);
    EXPECT_EQ(FilesIn(SystemTempFolder()), tempBefore);
}

}  // namespace
}  // namespace qordale

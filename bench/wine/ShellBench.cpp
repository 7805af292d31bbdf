// Times the shell's big-list paths under wine with real windows: the song list with a
// million rows, Browse + Analyze of a million-line file, finding and sorting, check-all, a
// pick of 500,000 and the undo and redo of each, the code export of a million checked rows,
// checking by code lists of 100,000 and 1,000,000 codes, copying 100,000 rows, and the
// workbook. Run by hand (see README).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <functional>
#include <vector>

#include "ExportHandlers.h"
#include "FindHandlers.h"
#include "SelectionHandlers.h"
#include "SortHandler.h"
#include "DetailRows.h"
#include "FileIo.h"
#include "FindSongsWindow.h"
#include "SongFileFixture.h"
#include "SongFileGenerator.h"
#include "SongListMenu.h"
#include "Stopwatch.h"
#include "UserInput.h"
#include "TextView.h"
#include "WinText.h"
#include "WorkbookExport.h"
#include "WorkbookWriter.h"

namespace qordale {
namespace {

double Seconds(const std::function<void()>& work) {
    return bench::Milliseconds(work) / 1000.0;
}

void Report(const char* what, double seconds) {
    std::printf("%-52s %9.1f ms\n", what, seconds * 1000);
}

double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

double Now() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool IsDialog(HWND window) {
    wchar_t name[16];
    return GetClassNameW(window, name, 16) && wcscmp(name, L"#32770") == 0;
}

// When a dialog (a file dialog or a message box) of this thread first appears, or has
// gone with all its children, while this watches: hooks on the thread that runs the
// dialogs, so that no polling blurs the moment.
class DialogMoment {
  public:
    enum Event { kCreated, kGone };
    explicit DialogMoment(Event event) {
        moment_ = 0;
        hook_ = event == kCreated
                    ? SetWindowsHookExW(WH_CBT, Created, nullptr, GetCurrentThreadId())
                    : SetWindowsHookExW(WH_CALLWNDPROC, Gone, nullptr, GetCurrentThreadId());
    }
    ~DialogMoment() { UnhookWindowsHookEx(hook_); }
    DialogMoment(const DialogMoment&) = delete;
    DialogMoment& operator=(const DialogMoment&) = delete;
    double Seconds() const { return moment_; }  // 0 when it has not come

  private:
    static LRESULT CALLBACK Created(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && moment_ == 0 && IsDialog(reinterpret_cast<HWND>(wParam)))
            moment_ = Now();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // A window's last message, sent once its children have gone.
    static LRESULT CALLBACK Gone(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_NCDESTROY && IsDialog(message->hwnd))
            moment_ = Now();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline double moment_;
    HHOOK hook_;
};

// From the moment the first dialog (a file dialog) of this thread has gone to the moment the
// next one (the report) is made: the work a command does between its two dialogs.
class BetweenDialogs {
  public:
    BetweenDialogs() {
        gone_ = 0;
        shown_ = 0;
        created_ = SetWindowsHookExW(WH_CBT, Created, nullptr, GetCurrentThreadId());
        destroyed_ = SetWindowsHookExW(WH_CALLWNDPROC, Destroyed, nullptr, GetCurrentThreadId());
    }
    ~BetweenDialogs() {
        UnhookWindowsHookEx(created_);
        UnhookWindowsHookEx(destroyed_);
    }
    BetweenDialogs(const BetweenDialogs&) = delete;
    BetweenDialogs& operator=(const BetweenDialogs&) = delete;
    double Seconds() const { return shown_ > 0 ? shown_ - gone_ : 0; }

  private:
    static LRESULT CALLBACK Created(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && gone_ > 0 && shown_ == 0 &&
            IsDialog(reinterpret_cast<HWND>(wParam)))
            shown_ = Now();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Destroyed(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_NCDESTROY && gone_ == 0 &&
            IsDialog(message->hwnd))
            gone_ = Now();
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline double gone_;
    static inline double shown_;
    HHOOK created_;
    HHOOK destroyed_;
};

// A closed dialog uncovers part of the window, and X reports that late: those repaints
// happen here, before the next step is timed.
void Settle() {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 300;) {
        test::PumpPending();
        Sleep(10);
    }
}

// Asks the window, from a thread of its own, every 10 ms until stopped, as the system asks
// a window whether it hangs, and keeps the slowest answers: over all, and of the questions
// asked and answered while the workbook was being written.
class AnswerProbe {
  public:
    explicit AnswerProbe(HWND window)
        : thread_([this, window] {
              while (!over_) {
                  const bool duringWrite = writing_;
                  bool answered = true;
                  const double seconds = Seconds([&] {
                      DWORD_PTR result = 0;
                      answered =
                          SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                  });
                  slowest_ = std::max(slowest_, seconds);
                  if (duringWrite && writing_) {
                      slowestWhileWriting_ = std::max(slowestWhileWriting_, seconds);
                      ++askedWhileWriting_;
                  }
                  unanswered_ += !answered;
                  Sleep(10);
              }
              finished_ = true;
          }) {}
    ~AnswerProbe() { Stop(); }
    void SetWriting(bool writing) { writing_ = writing; }
    // The window's thread goes on answering until the last question is in.
    void Stop() {
        over_ = true;
        while (!finished_) {
            test::PumpPending();
            Sleep(1);
        }
        if (thread_.joinable())
            thread_.join();
    }
    void Print() {
        Stop();
        const bool met = slowestWhileWriting_ < 0.1 && unanswered_ == 0;
        std::printf(
            "  while writing: %d questions, the slowest answered in %.1f ms (target 100 ms: "
            "%s); over the whole export %.1f ms; %d unanswered\n",
            askedWhileWriting_, slowestWhileWriting_ * 1000, met ? "met" : "MISSED",
            slowest_ * 1000, unanswered_);
    }

  private:
    std::atomic<bool> over_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> writing_{false};
    // The probe's own until it has finished.
    int askedWhileWriting_ = 0;
    int unanswered_ = 0;
    double slowest_ = 0;
    double slowestWhileWriting_ = 0;
    std::thread thread_;
};

// When a list view was first painted with the rows the user waits for, watched through a
// subclass: the moment the songs of a find are seen, before the find window's counts follow.
class PaintClock {
  public:
    explicit PaintClock(HWND list) : list_(list) {
        SetWindowSubclass(list_, &Watch, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~PaintClock() { RemoveWindowSubclass(list_, &Watch, 1); }
    // From now on, waits for a paint of a list whose item count `shows` accepts.
    void Await(std::function<bool(int)> shows) {
        shows_ = std::move(shows);
        painted_ = 0;
    }
    double Painted() const { return painted_; }

  private:
    static LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR self) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        auto* clock = reinterpret_cast<PaintClock*>(self);
        if (message == WM_SETREDRAW)
            clock->drawing_ = wParam != FALSE;  // held back, a paint draws nothing
        if (message == WM_PAINT && clock->drawing_ && clock->painted_ == 0 && clock->shows_ &&
            clock->shows_(ListView_GetItemCount(window))) {
            clock->painted_ = Now();
        }
        return result;
    }

    HWND list_;
    std::function<bool(int)> shows_;
    double painted_ = 0;
    bool drawing_ = true;
};

// The benchmark drives the fixture's steps without GoogleTest's runner.
class Bench : public test::SongFileTest {
  public:
    void TestBody() override {}
    using SongFileTest::SetUp;
    using SongFileTest::TearDown;

    // A change of the find text as the user makes it, to the list repainted with the result:
    // the find on its thread, the count and the paint. Then the column sorts.
    void FindAndSort(HWND list) {
        Report("find: what the filter works out once per new table", Seconds([&] {
                   SongFilter fresh;
                   fresh.Prepare(window.Model().songs);
               }));
        Report("find: open the window (the filter prepares then)",
               Seconds([&] { OpenFindWindow(window); }));
        HWND text = GetDlgItem(window.Find().Window(), 查找文本);
        // From the keystroke to the counts painted, and to the songs painted.
        const auto findOnce = [&](const std::wstring& wanted, int expected) {
            const SongQuery query(WideToGbk(wanted), SearchScope::kAllColumns);
            Settle();
            PaintClock painted(list);
            painted.Await([expected](int count) { return count == expected; });
            const double typed = Now();
            const double all = Seconds([&] {
                SendMessageW(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wanted.c_str()));
                test::PumpUntil([&] {
                    return window.Model().shown.Filtered() == !query.Empty() &&
                           ListView_GetItemCount(list) == expected;
                });
                UpdateWindow(list);
                RedrawWindow(window.Find().Window(), nullptr, nullptr,
                             RDW_UPDATENOW | RDW_ALLCHILDREN);
            });
            return std::pair{all, painted.Painted() - typed};
        };
        const auto expectedFor = [&](const std::wstring& wanted) {
            const SongQuery query(WideToGbk(wanted), SearchScope::kAllColumns);
            return query.Empty()
                       ? window.Model().songs.GetRowCount()
                       : static_cast<int>(probe_.ShownRows(window.Model().songs, query).size());
        };
        // One find is as noisy as the machine: each is timed five times, coming from the
        // text before it each time, and the medians reported.
        std::wstring before;
        const auto timeFind = [&](const char* what, const std::wstring& wanted,
                                  const std::function<void()>& beforeEach = {}) {
            const int expected = expectedFor(wanted);
            const int expectedBefore = expectedFor(before);
            std::vector<double> all, painted;
            for (int round = 0; round < 5; ++round) {
                if (round > 0)
                    findOnce(before, expectedBefore);
                if (beforeEach)
                    beforeEach();
                const auto [total, songs] = findOnce(wanted, expected);
                all.push_back(total);
                painted.push_back(songs);
            }
            Report(what, Median(all));
            Report("  of which until the songs were painted", Median(painted));
            std::printf("  %d shown (median of 5)\n", expected);
            before = wanted;
        };
        const struct {
            const char* what;
            const wchar_t* text;
        } finds[] = {
            {"find \"zhou\" (one hanzi), typing to counts painted", L"周"},
            {"find \"zjl\" (initials), typing to counts painted", L"zjl"},
            {"find \"love\", typing to counts painted", L"love"},
            {"find \"2026\" (code digits), typing to counts painted", L"2026"},
            {"find \"1\" (one digit), typing to counts painted", L"1"},
            {"find text emptied, typing to counts painted", L""},
        };
        for (const auto& find : finds) timeFind(find.what, find.text);
        SetWindowTextW(text, L"周");
        test::PumpUntil([&] { return window.Model().shown.Filtered(); });
        Report("  the filter and repaint alone, \"zhou\"", Seconds([&] {
                   OnFindQueryChanged(window);
                   test::PumpUntil([&] { return !window.Model().finds.Unfinished(); });
                   UpdateWindow(list);
               }));
        before = L"周";
        timeFind("find text emptied again", L"");
        // A row clicked before typing, the last of a million: the find lets go of it.
        timeFind("find \"love\" with the last row selected", L"love", [&] {
            const int last = ListView_GetItemCount(list) - 1;
            ListView_SetItemState(list, last, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        });
        window.Find().Close();
        Settle();
        for (const auto& [what, column] :
             {std::pair{"sort by title (with repaint)", 1},
              std::pair{"sort by title, descending", 1}, std::pair{"back to file order", 1},
              std::pair{"sort by code (with repaint)", 0}, std::pair{"sort by code, descending", 0},
              std::pair{"back to file order", 0}}) {
            Report(what, Seconds([&] {
                       OnSongColumnClicked(window, column);
                       UpdateWindow(list);
                   }));
        }
    }

    // Ctrl+A on the song list, then a click on a row or a Down key, which leave one row
    // selected: each to the repaint.
    void SelectAllThenOne(HWND list) {
        const int rows = ListView_GetItemCount(list);
        const auto selectAll = [&] {
            SetForegroundWindow(window.Window());
            SetFocus(list);
            test::PressKeys({VK_CONTROL, 'A'});
            test::PumpUntil(
                [&] { return static_cast<int>(ListView_GetSelectedCount(list)) == rows; }, 600000);
            UpdateWindow(list);
        };
        const auto toOne = [&](const std::function<void()>& input) {
            return Seconds([&] {
                input();
                test::PumpUntil([&] { return ListView_GetSelectedCount(list) == 1; }, 600000);
                UpdateWindow(list);
            });
        };
        Report("Ctrl+A on the song list (with repaint)", Seconds(selectAll));
        RECT row{};
        ListView_GetItemRect(list, ListView_GetTopIndex(list) + 2, &row, LVIR_LABEL);
        Report("  then a click on a row (with repaint)", toOne([&] {
                   test::ClickAt(list, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
               }));
        selectAll();
        Report("  then the Down key (with repaint)", toOne([&] { test::PressKeys({VK_DOWN}); }));
        Settle();
    }

    // A step of marks, then Ctrl+Z and Ctrl+Y as the keys run them, each with its repaint:
    // five rounds, each taken back to where it started, and the medians, the keys against
    // the step.
    // The find window's value lists: opened after an Analyze (the values numbered then), a
    // value chosen in a list, and a check box's change of the counts, each to the repaint.
    void NarrowByValues(HWND list) {
        {
            test::ModalDriver driver([&] { test::DismissMessageBox(window.Window()); });
            Analyze();
        }
        Settle();
        const auto repaint = [&] {
            UpdateWindow(list);
            RedrawWindow(window.Find().Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        };
        Report("value lists: open the window 0.3 s after Analyze", Seconds([&] {
                   OpenFindWindow(window);
                   repaint();
               }));
        window.Find().Close();
        window.Model().shown.Preparation().Wait();
        Settle();
        Report("  and once the orders are worked out too", Seconds([&] {
                   OpenFindWindow(window);
                   repaint();
               }));
        const NarrowValues& values = window.Model().shown.Values();
        std::printf("  %d languages, %d categories, %d singers\n", values.List(0).ValueCount(),
                    values.List(1).ValueCount(), values.List(2).ValueCount());
        Settle();
        HWND languages = GetDlgItem(window.Find().Window(), 语种列表);
        PaintClock painted(list);
        std::vector<double> choices, songsShown;
        const auto choose = [&](int index) {
            // As a click selects: the old row cleared, the new one set; the list tells its window.
            ListView_SetItemState(languages, -1, 0, LVIS_SELECTED);
            ListView_SetItemState(languages, index, LVIS_SELECTED, LVIS_SELECTED);
            test::PumpUntil([&] { return window.Model().shown.Filtered() == (index > 0); });
            repaint();
        };
        for (int round = 0; round < 5; ++round) {
            const int before = ListView_GetItemCount(list);
            painted.Await([before](int count) { return count != before; });
            const double start = Now();
            choices.push_back(Seconds([&] { choose(1); }));
            songsShown.push_back(painted.Painted() - start);
            Settle();
            if (round < 4) {
                choose(0);  // "（全部）" again, for the next round
                Settle();
            }
        }
        Report("value lists: choose a language, list and counts painted", Median(choices));
        Report("  of which until the songs were painted", Median(songsShown));
        std::printf("  %d shown (median of 5)\n", window.Model().shown.Count());
        const int row = window.Model().shown.RowAt(0);
        std::vector<double> toggles;
        for (int round = 0; round < 5; ++round) {
            toggles.push_back(Seconds([&] {
                window.Model().ToggleRows(std::span<const int>(&row, 1),
                                          MarkStepKind::kToggleClicked);
                repaint();
            }));
            Settle();
        }
        Report("value lists: a check box toggled, counts painted", Median(toggles));
        window.Find().Close();
        test::PumpUntil([&] { return !window.Model().shown.Filtered(); });
        Settle();
    }

    void UndoAndRedo(const char* step, const std::function<void()>& doStep, HWND list) {
        const auto timed = [&](const std::function<void()>& work) {
            return Seconds([&] {
                work();
                UpdateWindow(list);
            });
        };
        std::vector<double> steps, undos, redos;
        for (int round = 0; round < 5; ++round) {
            steps.push_back(timed(doStep));
            SetFocus(list);  // the keys are a text box's own when it has the focus
            undos.push_back(
                timed([&] { window.RunAction(SongListCommandHandler(kUndoMarksCommand)); }));
            redos.push_back(
                timed([&] { window.RunAction(SongListCommandHandler(kRedoMarksCommand)); }));
            window.RunAction(SongListCommandHandler(kUndoMarksCommand));
            Settle();
        }
        const double stepSeconds = Median(steps);
        Report((std::string(step) + " (median of 5, with repaint)").c_str(), stepSeconds);
        for (const auto& [verb, seconds] : {std::pair{"  undo (Ctrl+Z) of it", Median(undos)},
                                            std::pair{"  redo (Ctrl+Y) of it", Median(redos)}}) {
            Report(verb, seconds);
            std::printf("    within %.2f x the step (target 1.5: %s)\n", seconds / stepSeconds,
                        seconds <= 1.5 * stepSeconds ? "met" : "MISSED");
        }
    }

    // `only`: the parts to run after Analyze, "find", "values", "select", "marks"; empty for
    // all.
    void Run(int lines, int workbookRows, int singers, const std::wstring& only) {
        const auto runs = [&](const wchar_t* part) {
            return only.empty() || only.find(part) != std::wstring::npos;
        };
        const GeneratedSongFile file = GenerateSongFile(lines, 42, singers);
        const std::wstring path = folder.File(L"songs.txt");
        test::WriteFileBytes(path, file.text);
        std::printf("song file: %d lines, %.1f MB, singers drawn from %d (0: each made afresh)\n",
                    lines, file.text.size() / 1e6, singers);

        HWND list = Control(超级列表框1);
        double shown = 0;
        double dialogClosed = 0;
        Report("Browse (dialog, read, show the raw text)", Seconds([&] {
                   const DialogMoment closing(DialogMoment::kGone);
                   // Browse's steps, timed before the dialog's driver thread is joined:
                   // it may sleep a while before it sees the dialog gone.
                   test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), path); });
                   Click(按钮2);
                   UpdateWindow(window.Window());
                   shown = Now();
                   dialogClosed = closing.Seconds();
               }));
        Report("  of which after the dialog closed (read, show)", shown - dialogClosed);
        Settle();
        double warned = 0;
        const double analyzeStart = Now();
        Report("Analyze (parse, fill, first paint, the warning)", Seconds([&] {
                   const DialogMoment warning(DialogMoment::kCreated);
                   test::ModalDriver driver([&] { test::DismissMessageBox(window.Window()); });
                   Analyze();
                   UpdateWindow(list);
                   warned = warning.Seconds();
               }));
        Report("  of which until the warning shows (parse, fill, paint)", warned - analyzeStart);
        window.Model().shown.Preparation().Wait();
        Report("the values and every column's order ready, after Analyze", Now() - warned);
        std::printf("rows: %d\n", window.Model().songs.GetRowCount());
        Settle();
        Report("song list: set the row count and first paint", Seconds([&] {
                   window.SongList().Refresh();
                   UpdateWindow(list);
               }));
        Report("song list: full repaint", Seconds([&] {
                   InvalidateRect(list, nullptr, FALSE);
                   UpdateWindow(list);
               }));
        Report("song list: scroll to the top and paint", Seconds([&] {
                   window.SongList().EnsureRowVisible(0);
                   UpdateWindow(list);
               }));
        Report("song list: EnsureRowVisible(500000) and paint", Seconds([&] {
                   window.SongList().EnsureRowVisible(500000);
                   UpdateWindow(list);
               }));
        if (runs(L"find"))
            FindAndSort(list);
        if (runs(L"values"))
            NarrowByValues(list);
        if (runs(L"select"))
            SelectAllThenOne(list);
        if (!runs(L"marks"))
            return;
        const double checkAllOn = Seconds([&] {
            Click(选择框1);
            UpdateWindow(list);
        });
        Report("check-all on (with repaint)", checkAllOn);
        Report("check-all off (with repaint)", Seconds([&] {
                   Click(选择框1);
                   UpdateWindow(list);
               }));
        // Every mark clear, the box too, between the rounds.
        UndoAndRedo(
            "check-all on",
            [&] {
                SendMessageW(Control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
                Click(选择框1);
            },
            list);
        SendMessageW(Control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
        SetWindowTextW(Control(编辑框3), L"500000");
        UndoAndRedo(
            "random pick of 500,000", [&] { Click(按钮6); }, list);
        std::printf("history of marks: %zu steps, %.1f MB\n", window.Model().History().UndoCount(),
                    window.Model().History().MemoryBytes() / 1e6);
        const double pick = Seconds([&] {
            Click(按钮6);
            UpdateWindow(list);
        });
        Report("random pick of 500,000 (with repaint)", pick);
        std::printf("%-52s %9.2f\n", "  pick / check-all on", pick / checkAllOn);
        Click(选择框1);  // every row checked for the export
        const std::wstring codes = folder.File(L"codes.txt");
        Report(
            "export every row's code (dialog, collect, write)", Seconds([&] {
                test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), codes); });
                Click(按钮3);
            }));
        std::printf("codes file: %zu bytes\n", test::ReadFileBytes(codes).size());
        Report("  of which collecting and writing alone", Seconds([&] {
                   CollectCheckedCodesAfresh(window);
                   WriteFileReplacing(codes, window.CodeBuffer().Bytes());
               }));

        RunCodeLists(codes, list);
        if (workbookRows > 0)
            RunWorkbooks(path, workbookRows);
    }

    // Checking by the codes of every tenth song, then of every song (the code export just
    // written), each from no song checked; then the copy of 100,000 selected rows.
    void RunCodeLists(const std::wstring& allCodes, HWND list) {
        const std::string every = test::ReadFileBytes(allCodes);
        std::string tenth;
        std::size_t line = 0;
        for (std::size_t at = 0; at < every.size(); ++line) {
            const std::size_t end = every.find("\r\n", at) + 2;
            if (line % 10 == 0)
                tenth.append(every, at, end - at);
            at = end;
        }
        const std::wstring some = folder.File(L"some codes.txt");
        test::WriteFileBytes(some, tenth);
        CheckByList("check by a list of 100,000 codes", some, line / 10, 0.3);
        CheckByList("check by a list of 1,000,000 codes", allCodes, line, 1.5);

        window.Model().MarkShown(0);
        window.SongList().Refresh();
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (int index = 0; index < 100000; ++index)
            ListView_SetItemState(list, index, LVIS_SELECTED, LVIS_SELECTED);
        Settle();
        const double copy = Seconds([&] { CopySelectedSongs(window); });
        Report("copy 100,000 selected rows (Ctrl+C)", copy);
        std::printf("  %zu characters; target 500 ms: %s\n", ClipboardChars(),
                    copy <= 0.5 ? "met" : "MISSED");
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    }

    void CheckByList(const char* what, const std::wstring& path, std::size_t codes, double target) {
        window.Model().MarkShown(0);
        window.SongList().Refresh();
        Settle();
        double between = 0;
        const double whole = Seconds([&] {
            const BetweenDialogs moments;
            test::ModalDriver driver([&] {
                test::AnswerFileDialog(window.Window(), path);
                test::DismissMessageBox(window.Window());
            });
            OnCheckByCodeListChosen(window);
            between = moments.Seconds();
        });
        std::printf("%s (%zu lines)\n", what, codes);
        Report("  the whole command (dialog, read, check, repaint, report)", whole);
        Report("  of which from the dialog closing to the report", between);
        std::printf("  %d checked; target %.0f ms: %s\n", window.Model().songs.CheckedCount(),
                    target * 1000, between > 0 && between <= target ? "met" : "MISSED");
        Settle();
    }

    static std::size_t ClipboardChars() {
        std::size_t chars = 0;
        if (!OpenClipboard(nullptr))
            return chars;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
            chars = GlobalSize(data) / sizeof(wchar_t);
        CloseClipboard();
        return chars;
    }

    // The exports of a list of `rows`, each against the writer alone, in this one run.
    void RunWorkbooks(const std::wstring& path, int rows) {
        const GeneratedSongFile small = GenerateSongFile(rows, 7);
        test::WriteFileBytes(path, small.text);
        Browse(path);
        {
            test::ModalDriver driver([&] { test::DismissMessageBox(window.Window()); });
            Analyze();
        }
        const SongTable& table = window.Model().songs;
        std::printf("workbooks of %d rows\n", table.GetRowCount());
        WorkbookOptions options;
        options.toUtf8 = ConvertGbkToUtf8;
        const std::wstring direct = folder.File(L"direct.xlsx");
        const double alone = Seconds([&] { WriteWorkbook(table, direct, options); });
        Report("workbook written by the writer alone", alone);
        double whole = 0;
        {
            // The rows are written, then the dialog asks for the name, as the design has it.
            AnswerProbe probe(window.Window());
            whole = Seconds([&] {
                test::ModalDriver driver([&] {
                    test::AnswerFileDialog(window.Window(), folder.File(L"list.xlsx"), 600000);
                });
                StartClick(按钮4);
                probe.SetWriting(true);
                WaitForTheExport();
                probe.SetWriting(false);
            });
            Report("workbook of the list (write, dialog, move)", whole);
            probe.Print();
        }
        std::printf("  within %.3f x the writer alone (target 1.15: %s)\n", whole / alone,
                    whole / alone <= 1.15 ? "met" : "MISSED");

        const double detailAlone =
            Seconds([&] { WriteDetailWorkbook(table, DetailRows::kAll, direct, options); });
        Report("detail workbook written by the writer alone", detailAlone);
        double detailWhole = 0;
        {
            AnswerProbe probe(window.Window());
            detailWhole = ExportDetails(folder.File(L"details.xlsx"), 0, &probe);
            Report("detail workbook (dialog, write, move)", detailWhole);
            probe.Print();
        }
        std::printf("  within %.3f x the writer alone (target 1.15: %s)\n",
                    detailWhole / detailAlone,
                    detailWhole / detailAlone <= 1.15 ? "met" : "MISSED");

        const double text = ExportDetails(folder.File(L"details.txt"), 1);
        Report("tab-separated details (dialog, write, move)", text);
        std::printf("  under 1 s: %s\n", text < 1 ? "met" : "MISSED");
        Report("  of which making the text and writing it alone", Seconds([&] {
                   WriteFileReplacing(folder.File(L"again.txt"),
                                      DetailText(table, DetailRows::kAll));
               }));
    }

    void WaitForTheExport() {
        test::PumpUntil([&] { return !window.WorkbookExports().Running(); }, 600000);
    }

    // The song list menu's export of every song, answered with `target` of `type`, to its
    // end; the dialog comes first, then the write.
    double ExportDetails(const std::wstring& target, int type, AnswerProbe* probe = nullptr) {
        return Seconds([&] {
            {
                test::ModalDriver driver(
                    [&] { test::AnswerSaveDialog(window.Window(), target, type, 600000); });
                OnExportAllDetailsChosen(window);
            }
            if (probe)
                probe->SetWriting(true);
            WaitForTheExport();
            if (probe)
                probe->SetWriting(false);
        });
    }

  private:
    SongFilter probe_;  // counts what each find must show, before it is timed
};

}  // namespace
}  // namespace qordale

int wmain(int argc, wchar_t** argv) {
    const int lines = argc > 1 ? _wtoi(argv[1]) : 1000000;
    const int workbookRows = argc > 2 ? _wtoi(argv[2]) : 100000;
    // A library of a million songs holds about a hundred thousand singers; 0 makes nearly
    // every song's singer its own.
    const int singers = argc > 3 ? _wtoi(argv[3]) : 100000;
    const std::wstring only = argc > 4 ? argv[4] : L"";
    qordale::MainWindow::Register(GetModuleHandleW(nullptr));
    qordale::Bench bench;
    bench.SetUp();
    bench.Run(lines, workbookRows, singers, only);
    bench.TearDown();
    return 0;
}

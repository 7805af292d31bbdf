#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "Messages.h"
#include "ScopedWin.h"
#include "SongFileFixture.h"
#include "TextView.h"
#include "WinText.h"
#include "ZipEntryReader.h"

namespace qordale {
namespace {

using test::SongFileTest;

class Export : public SongFileTest {
  protected:
    void LoadAndAnalyze(int records) {
        Load(test::Records(records));
        Analyze();
    }
    void Check(std::initializer_list<int> rows) { MarkRows(rows, 1); }
    // Rewrites one cell, through the model as every change of the songs goes.
    void SetCell(int row, int column, std::string_view text) {
        SongTable songs = window.Model().songs;
        songs.SetCellText(row, column, text);
        window.Model().ReplaceSongs(std::move(songs));
    }
    // Exports through the save dialog, answered with `path` (empty: cancelled).
    void ExportCodesTo(const std::wstring& path) {
        test::ModalDriver driver([&] { test::AnswerFileDialog(window.Window(), path); });
        Click(按钮3);
    }
    // Runs the export of `button` (按钮3 codes, 按钮4 the workbook) to `path`, which ends in
    // a message box, and returns what the box said.
    test::MessageBoxSeen ExportExpectingMessage(int button, const std::wstring& path) {
        test::MessageBoxSeen seen;
        {
            test::ModalDriver driver([&] {
                test::AnswerFileDialog(window.Window(), path);
                seen = test::DismissMessageBox(window.Window());
            });
            Click(button);
        }
        return seen;
    }
    test::MessageBoxSeen ExportCodesExpectingMessage(const std::wstring& path) {
        return ExportExpectingMessage(按钮3, path);
    }
    std::vector<std::wstring> FolderContent(const std::wstring& folderPath) {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
            names.push_back(entry.path().filename().wstring());
        }
        return names;
    }
};

TEST_F(Export, CheckedCodesGoToTheFileInRowOrder) {
    LoadAndAnalyze(8);
    MarkRows({5}, 1);
    MarkRows({2}, 1);
    const std::wstring target = folder.File(L"codes.txt");
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), "20000003\r\n20000006\r\n");
    // Again: the file holds this export's codes only, not the earlier ones as well.
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), "20000003\r\n20000006\r\n");
}

TEST_F(Export, ACancelledExportWritesNothingAndAddsNothingLater) {
    LoadAndAnalyze(8);
    Check({2, 5});
    const std::wstring target = folder.File(L"codes.txt");
    ExportCodesTo(L"");
    EXPECT_FALSE(test::FileExists(target));
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), "20000003\r\n20000006\r\n");
}

TEST_F(Export, AnExistingFileIsReplacedWhole) {
    LoadAndAnalyze(3);
    Check({0});
    const std::wstring target = folder.File(L"old.txt");
    test::WriteFileBytes(target, std::string(5000, 'x'));
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), "20000001\r\n");
    EXPECT_EQ(FolderContent(folder.Path()).size(), 2u) << "the song file and the target only";
}

TEST_F(Export, CellsAreWrittenAsTheyStand) {
    // No checked row: an empty file.
    LoadAndAnalyze(3);
    const std::wstring target = folder.File(L"out.txt");
    ExportCodesTo(target);
    ASSERT_TRUE(test::FileExists(target));
    EXPECT_EQ(test::ReadFileBytes(target), "");
    // An empty code cell adds nothing.
    SetCell(1, 0, "");
    Check({0, 1, 2});
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), "20000001\r\n20000003\r\n");
}

TEST_F(Export, ThePresetRowGivesItsTextWithoutLineEnd) {
    Check({0});
    const std::wstring target = folder.File(L"preset.txt");
    ExportCodesTo(target);
    EXPECT_EQ(test::ReadFileBytes(target), WideToGbk(L"无内容："));
}

TEST_F(Export, CollectingAloneWritesNoFile) {
    LoadAndAnalyze(4);
    Check({1, 3});
    Click(按钮5);  // returns without any dialog, or this would never come back
    EXPECT_EQ(window.CodeBuffer().Bytes(), "20000002\r\n20000004\r\n");
    Click(按钮5);
    EXPECT_EQ(window.CodeBuffer().Bytes(), "20000002\r\n20000004\r\n20000002\r\n20000004\r\n");
    EXPECT_EQ(FolderContent(folder.Path()).size(), 1u);
}

TEST_F(Export, AFailedWriteIsReportedAndKeepsTheOldFile) {
    LoadAndAnalyze(3);
    Check({0});
    const std::wstring missing = folder.File(L"no such folder\\codes.txt");
    test::MessageBoxSeen seen = ExportCodesExpectingMessage(missing);
    EXPECT_NE(seen.text.find(missing), std::wstring::npos) << "names the file";
    EXPECT_FALSE(test::FileExists(missing));

    // A file that another program holds open, sharing it with no one.
    const std::wstring held = folder.File(L"held.txt");
    test::WriteFileBytes(held, "old content");
    ScopedHandle holder(
        CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.Valid());
    seen = ExportCodesExpectingMessage(held);
    holder.Close();
    EXPECT_NE(seen.text.find(held), std::wstring::npos);
    EXPECT_EQ(test::ReadFileBytes(held), "old content");
    EXPECT_EQ(FolderContent(folder.Path()).size(), 2u) << "no temporary file left behind";
}

// Windows refuses to replace a read-only file, where wine replaces it: both exports refuse it
// the same way everywhere, with the system's reason, and leave the file as it was.
TEST_F(Export, AReadOnlyTargetIsReportedAndKeptAsItWas) {
    LoadAndAnalyze(3);
    Check({0});
    for (const int button : {按钮3, 按钮4}) {
        SCOPED_TRACE(button);
        const std::wstring target = folder.File(L"只读.txt");
        test::WriteFileBytes(target, "old content");
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
        const test::MessageBoxSeen seen = ExportExpectingMessage(button, target);
        EXPECT_EQ(seen.title, L"QordaleV1.0");
        EXPECT_EQ(seen.text,
                  L"无法保存文件“" + target + L"”。\n\n" + SystemReason(ERROR_ACCESS_DENIED));
        EXPECT_EQ(test::ReadFileBytes(target), "old content");
        EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(FolderContent(folder.Path()).size(), 2u) << "no temporary file left behind";
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(Export, DetailsOfCheckedRowsGatherInTheDetailBuffer) {
    Click(选择框1);  // the preset row alone, checked
    Click(按钮7);
    EXPECT_EQ(window.DetailBuffer().Bytes(), WideToGbk(L"无内容：请浏览搜歌文件后点分析！"));
    Click(选择框1);

    window.DetailBuffer().Clear();
    Load(test::Record("11112222", "T", "S", "C", "L") + "\r\n" + test::Records(3));
    Analyze();
    Check({3, 0});
    Click(按钮7);
    const std::string once =
        "11112222\r\nT\r\nS\r\nC\r\nL\r\n20000003\r\nSong 3\r\nSinger\r\nPop\r\nMandarin\r\n";
    EXPECT_EQ(window.DetailBuffer().Bytes(), once);
    Click(按钮7);
    EXPECT_EQ(window.DetailBuffer().Bytes(), once + once);
}

TEST_F(Export, AClickDuringALongWalkIsDroppedAndTheWalkCollectsEveryRow) {
    SongTable table;
    const int rows = 1000000;
    for (int i = 0; i < rows; ++i) table.AppendRecord({"12345678", "", "", "", ""}, "\r\n");
    table.SetAllChecked(1);
    window.Model().ReplaceSongs(std::move(table));
    // Waiting in the queue when the walk starts, the click reaches the check box at the
    // walk's first pause, where it would clear every row under the walk; it is not run.
    SendMessageW(Control(选择框1), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(Control(选择框1), BM_CLICK, 0, 0);
    Click(按钮5);
    test::PumpProgramUntil(window, [] { return false; }, 200);
    EXPECT_EQ(window.CodeBuffer().Bytes().size(), static_cast<size_t>(rows) * 10);
    EXPECT_EQ(CheckedCount(), rows);
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_CHECKED);
}

struct WorkbookRun {
    bool barHiddenAtDialog = false;
    LRESULT barMaximum = -1;
    LRESULT barPosition = -1;
};

class Workbook : public Export {
  protected:
    WorkbookRun ExportWorkbookTo(const std::wstring& path) {
        WorkbookRun run;
        {
            test::ModalDriver driver([&] {
                HWND bar = Control(渐变进度条1);
                // By the time the dialog shows, every row has been written.
                if (!test::WaitForWindow(window.Window(), L"#32770"))
                    return;
                run.barHiddenAtDialog = !IsWindowVisible(bar);
                run.barMaximum = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
                run.barPosition = SendMessageW(bar, PBM_GETPOS, 0, 0);
                test::AnswerFileDialog(window.Window(), path);
            });
            Click(按钮4);
        }
        return run;
    }
    std::string Sheet(const std::wstring& path) {
        return test::ReadZipEntry(path, "xl/worksheets/sheet1.xml").value_or("<no sheet>");
    }
};

TEST_F(Workbook, EveryRowGoesToTheSheetWithTheBarRunningToTheEnd) {
    LoadAndAnalyze(3);
    Check({1});
    const std::wstring target = folder.File(L"songs.xlsx");
    const WorkbookRun run = ExportWorkbookTo(target);
    EXPECT_TRUE(run.barHiddenAtDialog);
    EXPECT_EQ(run.barMaximum, 3);
    EXPECT_EQ(run.barPosition, 3);
    const std::string sheet = Sheet(target);
    // Checked or not, every row is there, its line end kept (CR written as Excel writes it).
    for (const char* expected :
         {"r=\"A1\"", "20000001_x000D_\n", "r=\"E3\"", "Song 2_x000D_\n", "Mandarin_x000D_\n"}) {
        EXPECT_NE(sheet.find(expected), std::string::npos) << expected;
    }
    EXPECT_EQ(sheet.find("r=\"A4\""), std::string::npos);
    EXPECT_EQ(sheet.find("r=\"F1\""), std::string::npos);
}

TEST_F(Workbook, ThePresetRowAndAnEmptyCancelledRun) {
    const std::wstring target = folder.File(L"preset.xlsx");
    ExportWorkbookTo(target);
    const std::string sheet = Sheet(target);
    EXPECT_NE(sheet.find("\xe6\x97\xa0\xe5\x86\x85\xe5\xae\xb9\xef\xbc\x9a"), std::string::npos)
        << "无内容： in UTF-8";
    EXPECT_EQ(sheet.find("_x000D_"), std::string::npos);

    const std::wstring cancelled = folder.File(L"cancelled.xlsx");
    ExportWorkbookTo(L"");
    EXPECT_FALSE(test::FileExists(cancelled));
    EXPECT_EQ(FolderContent(folder.Path()).size(), 1u) << "nothing left behind";
}

TEST_F(Workbook, BytesThatAreNotGbkDoNotStopTheExport) {
    LoadAndAnalyze(2);
    SetCell(1, 1, "bad \x81\r\n");  // a lead byte with nothing after it
    const std::wstring target = folder.File(L"stray.xlsx");
    ExportWorkbookTo(target);
    const std::string sheet = Sheet(target);
    EXPECT_NE(sheet.find("bad "), std::string::npos);
    EXPECT_NE(sheet.find("r=\"E2\""), std::string::npos);
}

TEST_F(Workbook, TwoExportsInARowEachStartAfresh) {
    LoadAndAnalyze(5);
    const std::wstring first = folder.File(L"first.xlsx");
    EXPECT_EQ(ExportWorkbookTo(first).barMaximum, 5);
    Load(test::Records(2), L"two.txt");
    Analyze();
    const std::wstring second = folder.File(L"second.xlsx");
    const WorkbookRun run = ExportWorkbookTo(second);
    EXPECT_EQ(run.barMaximum, 2);
    EXPECT_EQ(run.barPosition, 2);
    EXPECT_NE(Sheet(first).find("r=\"A5\""), std::string::npos);
    EXPECT_EQ(Sheet(second).find("r=\"A3\""), std::string::npos);
}

}  // namespace
}  // namespace qordale

// Exports that cannot be written, as an operator meets them: a nearly full disk under the
// target, and a temporary folder that is full, missing, read-only or no folder. The message
// names the file or the folder with the system's reason, an existing file keeps its bytes,
// and nothing is left beside it or in the temporary folder. The small disks are mounted for
// the SmallDisk cases alone by tests/wine/small-disk.sh; without them those cases skip.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "FileIo.h"
#include "Messages.h"
#include "SongListFixture.h"
#include "UserInput.h"
#include "WorkbookExport.h"
#include "WorkbookWriter.h"

namespace qordale {
namespace {

constexpr wchar_t kFiller[] = L"filler";

std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().wstring());
    }
    return names;
}

// A small disk of the run's own (see tests/wine/small-disk.sh), empty when there is none.
std::wstring DiskNamedBy(const char* variable) {
    char unixPath[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(variable, unixPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return test::WindowsPath(unixPath);
}

// Fills `disk` with one file until no more than `room` bytes are free.
void LeaveRoom(const std::wstring& disk, std::uint64_t room) {
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW((disk + L"\\").c_str(), &free, nullptr, nullptr));
    ASSERT_GT(free.QuadPart, room);
    test::WriteFileBytes(disk + L"\\" + kFiller,
                         std::string(static_cast<std::size_t>(free.QuadPart - room), 'f'));
    ASSERT_TRUE(GetDiskFreeSpaceExW((disk + L"\\").c_str(), &free, nullptr, nullptr));
    ASSERT_LE(free.QuadPart, room);
}

// TMP and TEMP, which GetTempPathW reads, point at `folder` for as long as this lives.
class TemporaryFolderAt {
  public:
    explicit TemporaryFolderAt(const std::wstring& folder)
        : tmp_(Variable(L"TMP")), temp_(Variable(L"TEMP")) {
        SetEnvironmentVariableW(L"TMP", folder.c_str());
        SetEnvironmentVariableW(L"TEMP", folder.c_str());
    }
    ~TemporaryFolderAt() {
        SetEnvironmentVariableW(L"TMP", tmp_.c_str());
        SetEnvironmentVariableW(L"TEMP", temp_.c_str());
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

  private:
    static std::wstring Variable(const wchar_t* name) {
        wchar_t value[32768];
        const DWORD length = GetEnvironmentVariableW(name, value, 32768);
        return std::wstring(value, length < 32768 ? length : 0);
    }
    std::wstring tmp_;
    std::wstring temp_;
};

// The four ways a file is exported.
enum class Route {
    kCodes,           // 导出所选编码 (按钮3)
    kText,            // the list's menu, 导出全部明细… as tab-separated text
    kMenuWorkbook,    // the same as a workbook
    kButtonWorkbook,  // 按钮4, whose save dialog comes after the rows
};

std::wstring FolderMessage(const std::wstring& folder, const std::wstring& state, DWORD error) {
    return L"临时文件夹“" + folder + L"”" + state + L"，无法生成工作簿。\n\n" + SystemReason(error);
}

class ExportFailure : public test::SongListTest {
  protected:
    // Every song checked, so that each export writes them all. Wide songs have texts that
    // grow in a workbook, Chinese in UTF-8 and an escaped "&": their rows take well more room
    // than the least a temporary folder is asked for.
    void FillSongs(int rows, bool wide = false, const std::string& firstTitle = "") {
        SongTable table;
        // 东风破东风破东风破东风破 and 周杰伦 in GBK.
        for (int row = 0; row < rows; ++row) {
            if (wide) {
                table.AppendRecord(
                    {std::to_string(20000000 + row),
                     "\xb6\xab\xb7\xe7\xc6\xc6\xb6\xab\xb7\xe7\xc6\xc6\xb6\xab\xb7\xe7"
                     "\xc6\xc6\xb6\xab\xb7\xe7\xc6\xc6",
                     "\xd6\xdc\xbd\xdc\xc2\xd7", "R&B", "Zh"},
                    "\r\n");
            } else {
                table.AppendRecord({std::to_string(20000000 + row), "Title", "Singer", "Pop", "Zh"},
                                   "\r\n");
            }
        }
        if (!firstTitle.empty())
            table.SetCellText(0, 1, firstTitle);
        table.SetAllChecked(1);
        window.Model().ReplaceSongs(std::move(table));
        FocusList();
    }

    // Runs the export by `route`, answers its save dialog with `path` (none comes when it is
    // empty), and returns the message box it ends in.
    test::MessageBoxSeen Export(Route route, const std::wstring& path) {
        test::MessageBoxSeen seen;
        {
            test::ModalDriver driver([&] {
                if (!path.empty()) {
                    if (route == Route::kCodes || route == Route::kButtonWorkbook) {
                        test::AnswerFileDialog(window.Window(), path, 60000);
                    } else {
                        test::AnswerSaveDialog(window.Window(), path,
                                               route == Route::kText ? 1 : 0);
                    }
                }
                seen = test::DismissMessageBox(window.Window());
            });
            if (route == Route::kCodes || route == Route::kButtonWorkbook) {
                Click(route == Route::kCodes ? 按钮3 : 按钮4);
            } else {
                // The menu from the keys, by the focused song, with the mouse away from it: a
                // menu that opens under the mouse may take its hover for a choice.
                test::SendMouse(0, {0, 0});
                FocusList();
                const auto openByKeys = [] { test::PressKeys({VK_SHIFT, VK_F10}); };
                EXPECT_TRUE(DriveMenu(openByKeys, L"导出全部明细…"));
                EXPECT_TRUE(
                    test::PumpUntil([&] { return !window.WorkbookExports().Running(); }, 60000));
            }
        }
        return seen;
    }

    // How many rows the bar last counted: a workbook write sets it to its rows.
    LRESULT BarRows() { return SendMessageW(Control(渐变进度条1), PBM_GETRANGE, FALSE, 0); }
};

class SmallDisk : public ExportFailure {
  protected:
    void SetUp() override {
        ExportFailure::SetUp();
        disk_ = DiskNamedBy("QORDALE_SMALL_DISK");
        if (disk_.empty())
            GTEST_SKIP() << "no small disk: run through tests/wine/small-disk.sh";
    }
    std::wstring disk_;
};

using SmallDiskExport = SmallDisk;
using SmallDiskTemporaryFolder = SmallDisk;

struct TargetCase {
    const char* name;
    Route route;
    const wchar_t* file;
};

TEST_F(SmallDiskExport, EachExportToAFullDiskNamesTheFileAndKeepsTheOldOne) {
    FillSongs(20000);
    const std::set<std::wstring> tempBefore = FilesIn(TemporaryFolder());
    const std::string old(4096, 'o');
    const TargetCase cases[] = {
        {"codes", Route::kCodes, L"old.txt"},
        {"tab-separated details", Route::kText, L"old.txt"},
        {"a workbook of the details", Route::kMenuWorkbook, L"old.xlsx"},
        {"a workbook of the list", Route::kButtonWorkbook, L"old.xlsx"},
    };
    for (const TargetCase& target : cases) {
        SCOPED_TRACE(target.name);
        const std::wstring path = disk_ + L"\\" + target.file;
        test::WriteFileBytes(path, old);
        LeaveRoom(disk_, 64 << 10);  // each export takes far more

        const test::MessageBoxSeen seen = Export(target.route, path);
        EXPECT_EQ(seen.text, CannotSaveText(path) + L"\n\n" + SystemReason(ERROR_DISK_FULL));
        EXPECT_EQ(test::ReadFileBytes(path), old);
        EXPECT_EQ(FilesIn(disk_), (std::set<std::wstring>{kFiller, target.file}));
        EXPECT_EQ(FilesIn(TemporaryFolder()), tempBefore);
        DeleteFileW(path.c_str());
        DeleteFileW((disk_ + L"\\" + kFiller).c_str());
    }
}

struct FolderCase {
    const char* name;
    Route route;
    int songs;
    bool roomForTheCheck;  // as much room as the check asks for, less than the work takes
};

// Told before a row is written where the room can be known to fall short, else at the first
// write that fails; either way in the same words, naming the folder, which is left empty.
TEST_F(SmallDiskTemporaryFolder, AFullOneIsNamedAndLeftEmpty) {
    const std::wstring temp = disk_ + L"\\Temp";
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
    const FolderCase cases[] = {
        {"a workbook of the list, known to be short", Route::kButtonWorkbook, 20000, false},
        {"a workbook of the details, known to be short", Route::kMenuWorkbook, 20000, false},
        {"a workbook of the list, short by its copy", Route::kButtonWorkbook, 1000, true},
        {"a workbook of the details, short by its copy", Route::kMenuWorkbook, 1000, true},
    };
    const std::string old(4096, 'o');
    for (const FolderCase& folderCase : cases) {
        SCOPED_TRACE(folderCase.name);
        FillSongs(folderCase.songs, folderCase.roomForTheCheck);
        const SongTable& songs = window.Model().songs;
        const std::uint64_t least =
            folderCase.route == Route::kButtonWorkbook
                ? LeastWorkbookTemporaryBytes(songs)
                : LeastDetailWorkbookTemporaryBytes(songs, DetailRows::kAll);
        LeaveRoom(disk_, folderCase.roomForTheCheck ? least + 4096 : 64 << 10);
        const bool menu = folderCase.route == Route::kMenuWorkbook;
        const std::wstring target = folder.File(L"old.xlsx");
        test::WriteFileBytes(target, old);
        SendMessageW(Control(渐变进度条1), PBM_SETRANGE32, 0, 100);

        test::MessageBoxSeen seen;
        {
            const TemporaryFolderAt at(temp);
            // Before the rows, 按钮4 asks for no file; after them its dialog is not reached.
            seen = Export(folderCase.route, menu ? target : L"");
        }
        EXPECT_EQ(seen.text, FolderMessage(temp, L"已满", ERROR_DISK_FULL));
        EXPECT_EQ(BarRows(), folderCase.roomForTheCheck ? folderCase.songs : 100)
            << "the rows were written only when the room could not be known to fall short";
        EXPECT_TRUE(FilesIn(temp).empty());
        EXPECT_EQ(test::ReadFileBytes(target), old);
        EXPECT_EQ(FilesIn(folder.Path()), std::set<std::wstring>{L"old.xlsx"});
        DeleteFileW((disk_ + L"\\" + kFiller).c_str());
    }
}

// What Windows says when a file is made in `folder`.
DWORD ErrorOfANewFileIn(const std::wstring& folder) {
    HANDLE file = CreateFileW((folder + L"\\probe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    return 0;
}

TEST_F(SmallDiskTemporaryFolder, AReadOnlyOneIsNamedWithTheReason) {
    const std::wstring readOnly = DiskNamedBy("QORDALE_READ_ONLY_DISK");
    ASSERT_FALSE(readOnly.empty());
    const DWORD refusal = ErrorOfANewFileIn(readOnly);
    ASSERT_NE(refusal, 0u);
    FillSongs(100);
    const std::wstring target = folder.File(L"details.xlsx");
    for (const Route route : {Route::kButtonWorkbook, Route::kMenuWorkbook}) {
        test::MessageBoxSeen seen;
        {
            const TemporaryFolderAt at(readOnly);
            seen = Export(route, route == Route::kMenuWorkbook ? target : L"");
        }
        EXPECT_EQ(seen.text,
                  L"无法在临时文件夹“" + readOnly + L"”中生成工作簿。\n\n" + SystemReason(refusal));
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
    }
}

using WorkbookTemporaryFolder = ExportFailure;

struct AbsentCase {
    const char* name;
    Route route;
    const wchar_t* leaf;  // what TMP and TEMP name, in the test's folder
    std::wstring (*message)(const std::wstring& folder);
};

TEST_F(WorkbookTemporaryFolder, OneThatIsMissingOrNoFolderIsNamedBeforeTheRows) {
    FillSongs(100);
    test::WriteFileBytes(folder.File(L"a file"), "not a folder");
    const auto missing = [](const std::wstring& at) {
        return FolderMessage(at, L"不存在", ERROR_PATH_NOT_FOUND);
    };
    const auto noFolder = [](const std::wstring& at) {
        return L"无法在临时文件夹“" + at + L"”中生成工作簿。\n\n" + SystemReason(ERROR_DIRECTORY);
    };
    const AbsentCase cases[] = {
        {"missing, for the list", Route::kButtonWorkbook, L"missing", missing},
        {"missing, for the details", Route::kMenuWorkbook, L"missing", missing},
        {"a file, for the list", Route::kButtonWorkbook, L"a file", noFolder},
        {"a file, for the details", Route::kMenuWorkbook, L"a file", noFolder},
    };
    const std::wstring target = folder.File(L"details.xlsx");
    SendMessageW(Control(渐变进度条1), PBM_SETRANGE32, 0, 100);
    for (const AbsentCase& absent : cases) {
        SCOPED_TRACE(absent.name);
        const std::wstring temp = folder.File(absent.leaf);
        test::MessageBoxSeen seen;
        {
            const TemporaryFolderAt at(temp);
            seen = Export(absent.route, absent.route == Route::kMenuWorkbook ? target : L"");
        }
        EXPECT_EQ(seen.text, absent.message(temp));
        EXPECT_EQ(BarRows(), 100) << "no row was written";
        EXPECT_EQ(FilesIn(folder.Path()), std::set<std::wstring>{L"a file"});
    }
}

using WorkbookCell = ExportFailure;

// A text longer than Excel's cells hold is named by its cell, in the operator's words.
TEST_F(WorkbookCell, TooLongForExcelIsNamedByItsCell) {
    FillSongs(3, false, std::string(40000, 'x'));
    const std::wstring target = folder.File(L"details.xlsx");
    const std::wstring tooLong = L" 的文字超过了 Excel 单元格最多能容纳的 32767 个字符。";
    // The list's workbook has no header, and no file yet when its rows are written.
    EXPECT_EQ(Export(Route::kButtonWorkbook, L"").text,
              L"无法生成 Excel 工作簿。\n\n单元格 B1" + tooLong);
    EXPECT_EQ(Export(Route::kMenuWorkbook, target).text,
              CannotSaveText(target) + L"\n\n单元格 B2" + tooLong);
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

}  // namespace
}  // namespace qordale

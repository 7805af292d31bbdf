// The workbook writer under Windows: it takes paths as Windows does, in UTF-16, and leaves no
// temporary file behind (here they stay visible in their folder for as long as they are open).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "UiHarness.h"
#include "WinText.h"
#include "WorkbookWriter.h"
#include "ZipEntryReader.h"

namespace qordale {
namespace {

namespace fs = std::filesystem;

// Hangul and a snowman have no form in GBK nor in the Western code pages, so no ANSI code
// page can name this folder.
constexpr wchar_t kOutsideAnyAnsiCodePage[] = L"\uB178\uB798 \u2603 \u6B4C\u66F2";

// The CRT's directory calls stop at MAX_PATH, also for the \\?\ form of a path, which the
// Win32 calls take at any length.
fs::path LongForm(const fs::path& path) {
    return L"\\\\?\\" + path.wstring();
}

std::vector<std::wstring> FilesIn(const fs::path& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((LongForm(folder) / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return {L"(the folder cannot be listed)"};
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

SongTable TwoThousandSongs() {
    SongTable table;
    for (int row = 0; row < 2000; ++row) {
        table.AppendRecord({std::to_string(20000000 + row), "title", "singer", "pop", "zh"},
                           "\r\n");
    }
    return table;
}

struct PathCase {
    const char* name;
    std::wstring leaf;  // under the test's folder
};

TEST(WorkbookPaths, AWorkbookAndItsTemporaryFilesGoWhereverWindowsCanName) {
    std::wstring deep;
    while (deep.size() < MAX_PATH + 40) deep += std::wstring(kOutsideAnyAnsiCodePage) + L"\\";
    const PathCase cases[] = {
        {"outside every ANSI code page", kOutsideAnyAnsiCodePage},
        {"longer than MAX_PATH", deep + L"end"},
    };
    const SongTable table = TwoThousandSongs();
    for (const PathCase& pathCase : cases) {
        SCOPED_TRACE(pathCase.name);
        test::TempFolder root;
        const fs::path folder = fs::path(root.Path()) / pathCase.leaf;
        fs::create_directories(LongForm(folder));
        const fs::path file = folder / (std::wstring(kOutsideAnyAnsiCodePage) + L".xlsx");
        ASSERT_GT(file.wstring().size(), pathCase.leaf.size());

        WorkbookOptions options;
        options.toUtf8 = ConvertGbkToUtf8;
        options.tempFolder = folder;
        const std::optional<WorkbookError> error =
            WriteDetailWorkbook(table, DetailRows::kAll, file, options);
        ASSERT_FALSE(error) << error->what << ": " << error->reason;

        const std::optional<std::string> sheet =
            test::ReadZipEntry(file.wstring(), "xl/worksheets/sheet1.xml");
        ASSERT_TRUE(sheet.has_value());
        EXPECT_NE(sheet->find(">20001999</t>"), std::string::npos);
        EXPECT_EQ(FilesIn(folder), std::vector<std::wstring>{file.filename().wstring()});
        // What the writer left is the workbook alone, which the CRT could not remove here.
        DeleteFileW(LongForm(file).c_str());
        for (fs::path at = folder; at != fs::path(root.Path()); at = at.parent_path()) {
            RemoveDirectoryW(LongForm(at).c_str());
        }
    }
}

TEST(WorkbookPaths, AStopWhilePackingLeavesTheFolderEmpty) {
    test::TempFolder root(kOutsideAnyAnsiCodePage);
    const fs::path folder(root.Path());
    std::stop_source stop;
    bool sawTemporaryFiles = false;
    WorkbookOptions options;
    options.toUtf8 = ConvertGbkToUtf8;
    options.tempFolder = folder;
    options.stop = stop.get_token();
    options.onProgress = [&](const WorkbookProgress& progress) {
        if (progress.phase != WorkbookProgress::Phase::kPacking ||
            progress.done < progress.total / 2)
            return;
        sawTemporaryFiles = !FilesIn(folder).empty();
        stop.request_stop();
    };
    const fs::path file = folder / L"stopped.xlsx";
    const std::optional<WorkbookError> error = WriteWorkbook(TwoThousandSongs(), file, options);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, WorkbookFailure::kCancelled);
    EXPECT_TRUE(sawTemporaryFiles);
    EXPECT_TRUE(FilesIn(folder).empty());
}

}  // namespace
}  // namespace qordale

// The song list menu's detail exports: the save dialog first, its type deciding the format;
// a header row, values without line ends; the checked songs or all, in file order.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReadBackFolder.h"
#include "SongListFixture.h"
#include "UserInput.h"
#include "WinText.h"
#include "WorkbookExport.h"
#include "ZipEntryReader.h"

namespace qordale {
namespace {

// These numbers go through ExportDetails to AnswerSaveDialog as the type to choose in the save
// dialog. The tests tie 0 to a workbook (.xlsx) and 1 to tab-separated text (.txt), so they must
// follow the order in which the dialog offers its types.
constexpr int kWorkbookType = 0;
constexpr int kTextType = 1;

// 编码 歌名 歌手 类别 语种, tab-separated, in GBK.
const std::string kHeaderLine =
    "\xb1\xe0\xc2\xeb\t\xb8\xe8\xc3\xfb\t\xb8\xe8\xca\xd6\t\xc0\xe0\xb1\xf0\t\xd3\xef\xd6\xd6\r\n";

// The names come in whatever order the directory iterator yields, which the standard leaves open.
// Compare the count or a folder of one file, or sort first.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().wstring());
    }
    return names;
}

class DetailExport : public test::SongListTest {
  protected:
    // Four songs: 东风破 by 周杰伦, one whose title holds a tab, and two plain ones.
    void LoadFourSongs() {
        // The rows are 0 = 20001234, 1 = 20002222, 2 = 20000001 and 3 = 20000002, the numbers
        // MarkRows takes. The codes do not ascend, so an export sorted by code would not pass for
        // one in file order.
        Load(test::Record("20001234", "\xb6\xab\xb7\xe7\xc6\xc6", "\xd6\xdc\xbd\xdc\xc2\xd7",
                          "\xc1\xf7\xd0\xd0", "\xb9\xfa\xd3\xef") +
             "\r\n" + test::Record("20002222", "Tab\there", "B", "C", "D") + "\r\n" +
             test::Records(2));
        Analyze();
        FocusList();
    }

    // Chooses the export from the song list's menu, opened with a right click, and answers
    // its save dialog with `name` in the test's folder (empty: cancelled), of the type
    // `type`; runs it to its end.
    void ExportDetails(bool checkedOnly, const std::wstring& name, int type) {
        // An empty name has to stay empty to mean a cancelled dialog; joined to the folder it
        // would become a path.
        const std::wstring path = name.empty() ? L"" : folder.File(name);
        {
            // The driver is in place before the menu is opened, because the save dialog is modal
            // and has to be answered while DriveMenu's choice is still being handled.
            test::ModalDriver driver([&] { test::AnswerSaveDialog(window.Window(), path, type); });
            ASSERT_TRUE(DriveMenu(
                [&] { test::ClickAt(List(), CellPoint(0, 1), test::MouseButton::kRight); },
                checkedOnly ? L"导出所选歌曲明细…" : L"导出全部明细…"));
        }
        // The export may still be running once the dialog has closed, and the tests read its file
        // straight after this call, so the wait belongs here. After a cancelled dialog nothing
        // runs and the wait ends at once. A failed ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(
            test::PumpUntil([this] { return !window.WorkbookExports().Running(); }, 120000));
    }

    std::string Sheet(const std::wstring& name) {
        // A sheet that cannot be read yields a text without a pane, so the checks for `<pane` fail
        // on it. A check that something is absent would pass, and needs such a check beside it.
        return test::ReadZipEntry(folder.File(name), "xl/worksheets/sheet1.xml")
            .value_or("<no sheet>");
    }
};

const char* const kHeaderCells[] = {"编码", "歌名", "歌手", "类别", "语种"};

// `songs` is taken by value because the header is inserted as its first row. That shifts the songs
// down by one: the title of the first song, row 1 and column 1 after the insert, is expected in
// B2.
test::ExpectedWorkbook WithHeader(std::vector<std::vector<std::string>> songs) {
    test::ExpectedWorkbook expected;
    // A2 is the first cell below the frozen part, the counterpart of `ySplit="1"` in the sheet.
    expected.freeze = "A2";
    songs.insert(songs.begin(),
                 std::vector<std::string>(std::begin(kHeaderCells), std::end(kHeaderCells)));
    for (std::size_t row = 0; row < songs.size(); ++row) {
        for (std::size_t column = 0; column < songs[row].size(); ++column) {
            // The letters reach as far as the five columns of the export; a sixth column needs a
            // longer string here.
            std::string cell(1, "ABCDE"[column]);
            cell += std::to_string(row + 1);
            // An empty value is expected to leave no cell at all, rather than a cell with an empty
            // text.
            if (!songs[row][column].empty())
                expected.cells[cell] = songs[row][column];
            if (row == 0)
                expected.bold.push_back(cell);
        }
    }
    return expected;
}

TEST_F(DetailExport, AWorkbookOfEverySongUnderAHeaderRow) {
    LoadFourSongs();
    MarkRows({1}, 1);  // checked or not, every song goes
    ExportDetails(false, L"all.xlsx", kWorkbookType);

    const std::string sheet = Sheet(L"all.xlsx");
    EXPECT_NE(sheet.find("<pane ySplit=\"1\""), std::string::npos) << "the header stays in view";
    // `_x000D_` is how a workbook's text spells a carriage return. The lines of the song file end
    // in one, so a line end left on the last value would show here.
    EXPECT_EQ(sheet.find("_x000D_"), std::string::npos) << "no line ends";
    // The tab inside the title is kept in a workbook, where cells part the values; the text export
    // has to replace it.
    test::LeaveForReadBack(folder.File(L"all.xlsx"), "detail-all",
                           WithHeader({{"20001234", "东风破", "周杰伦", "流行", "国语"},
                                       {"20002222", "Tab\there", "B", "C", "D"},
                                       {"20000001", "Song 1", "Singer", "Pop", "Mandarin"},
                                       {"20000002", "Song 2", "Singer", "Pop", "Mandarin"}}));
}

TEST_F(DetailExport, AWorkbookOfTheCheckedSongsInFileOrder) {
    LoadFourSongs();
    // Marked from the bottom up, so that an export in the order of marking would put 20000002
    // first and fail.
    MarkRows({3}, 1);
    MarkRows({0}, 1);
    ExportDetails(true, L"checked.xlsx", kWorkbookType);

    test::LeaveForReadBack(folder.File(L"checked.xlsx"), "detail-checked",
                           WithHeader({{"20001234", "东风破", "周杰伦", "流行", "国语"},
                                       {"20000002", "Song 2", "Singer", "Pop", "Mandarin"}}));
}

TEST_F(DetailExport, CheckedSongsHiddenByTheFilterAreWrittenToo) {
    LoadFourSongs();
    MarkRows({0}, 1);
    MarkRows({2}, 1);
    // The text sought is the code of row 3, which is not checked, so both checked songs are
    // hidden. An export of the shown rows alone would lose them.
    ASSERT_TRUE(OpenFindWithKeys());
    SetFindText(L"20000002");
    // Exporting before the filter has taken hold would run on the full list and prove nothing
    // about hidden songs.
    ASSERT_TRUE(test::PumpUntil([&] { return ShownSongs() == std::vector<int>{2}; }));
    ExportDetails(true, L"filtered.xlsx", kWorkbookType);
    ExportDetails(true, L"filtered.txt", kTextType);

    test::LeaveForReadBack(folder.File(L"filtered.xlsx"), "detail-checked-under-filter",
                           WithHeader({{"20001234", "东风破", "周杰伦", "流行", "国语"},
                                       {"20000001", "Song 1", "Singer", "Pop", "Mandarin"}}));
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"filtered.txt")),
              kHeaderLine +
                  "20001234\t\xb6\xab\xb7\xe7\xc6\xc6\t\xd6\xdc\xbd\xdc\xc2\xd7\t\xc1\xf7\xd0\xd0\t"
                  "\xb9\xfa\xd3\xef\r\n20000001\tSong 1\tSinger\tPop\tMandarin\r\n");
}

TEST_F(DetailExport, TheTabSeparatedTextByteForByte) {
    LoadFourSongs();
    // One mark serves both exports: the first has to ignore it and write four songs, the second
    // has to write this song alone.
    MarkRows({1}, 1);
    ExportDetails(false, L"all.txt", kTextType);
    ExportDetails(true, L"checked.txt", kTextType);

    const std::string song0 =
        "20001234\t\xb6\xab\xb7\xe7\xc6\xc6\t\xd6\xdc\xbd\xdc\xc2\xd7\t\xc1\xf7\xd0\xd0\t"
        "\xb9\xfa\xd3\xef\r\n";
    // The tab in the title is written as a space. Kept as it is, it would split the title and give
    // this line six fields instead of five.
    const std::string song1 = "20002222\tTab here\tB\tC\tD\r\n";
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"all.txt")),
              kHeaderLine + song0 + song1 + "20000001\tSong 1\tSinger\tPop\tMandarin\r\n" +
                  "20000002\tSong 2\tSinger\tPop\tMandarin\r\n");
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"checked.txt")), kHeaderLine + song1);
}

TEST_F(DetailExport, TheTypeChosenDecidesTheFormatAndAddsItsExtension) {
    LoadFourSongs();
    struct TypeCase {
        const wchar_t* typed;
        int type;
        const wchar_t* written;
        bool workbook;
    };
    // A name without an extension gets that of the chosen type. A name that has one keeps it, and
    // the type still decides the content: `named.dat` is a workbook, `other.dat` is text.
    const TypeCase cases[] = {
        {L"plain", kWorkbookType, L"plain.xlsx", true},
        {L"plain", kTextType, L"plain.txt", false},
        {L"named.dat", kWorkbookType, L"named.dat", true},
        {L"other.dat", kTextType, L"other.dat", false},
    };
    for (const TypeCase& typeCase : cases) {
        SCOPED_TRACE(typeCase.written);
        ExportDetails(false, typeCase.typed, typeCase.type);
        const std::string bytes = test::ReadFileBytes(folder.File(typeCase.written));
        if (typeCase.workbook) {
            // A workbook is a ZIP archive, which starts with the letters PK; the header line of
            // the text export cannot match that.
            EXPECT_EQ(bytes.substr(0, 2), "PK");
            EXPECT_NE(Sheet(typeCase.written).find("<pane ySplit=\"1\""), std::string::npos);
        } else {
            EXPECT_EQ(bytes.substr(0, kHeaderLine.size()), kHeaderLine);
        }
    }
    // Nothing else was written: no file without the extension, no temporary file.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 5u);  // the song file and the four exports
}

TEST_F(DetailExport, CancellingTheDialogWritesNothing) {
    LoadFourSongs();
    ExportDetails(false, L"", kWorkbookType);
    ExportDetails(true, L"", kTextType);
    // The one file left is the song file that loading wrote, so neither format leaves an empty or
    // temporary file behind.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"songs.txt"});
}

TEST_F(DetailExport, AnExistingFileIsReplacedAfterTheDialogAsks) {
    LoadFourSongs();
    test::WriteFileBytes(folder.File(L"old.txt"), "old content");
    ExportDetails(false, L"old.txt", kTextType);  // the harness says yes to the question
    // The header has to be at the very start, which also rules out text appended behind the old
    // content.
    EXPECT_EQ(test::ReadFileBytes(folder.File(L"old.txt")).substr(0, kHeaderLine.size()),
              kHeaderLine);
}

}  // namespace
}  // namespace qordale

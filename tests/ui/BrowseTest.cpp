/*
 * Chooses files through the main window's open dialog and checks the raw text kept, its display,
 * the path label and the Analyze button. The raw text is compared as bytes and the edit box as the
 * wide text converted from GBK. Loading is separate from analysis, so the song table is expected
 * to stay as it was. A cancelled dialog or an unreadable file must leave the earlier text, path
 * and button state in place.
 */
#include <gtest/gtest.h>

#include "ScopedWin.h"
#include "SongFileFixture.h"
#include "TextView.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::SongFileTest;

class Loading : public SongFileTest {
  protected:
    // A view that owns no bytes: compare it at once, not after another load.
    std::string_view RawText() { return window.RawText().Bytes(); }
    bool AnalyzeEnabled() { return IsWindowEnabled(Control(按钮1)) != FALSE; }
};

TEST_F(Loading, ChosenFileFillsTheRawTextAndEnablesAnalyze) {
    // GBK of 周杰伦 and 東, whose second byte is that of "|".
    const std::string text =
        test::Record("20001234", "\xd6\xdc\xbd\xdc\xc2\xd7", "\x96\x7c", "Pop", "Mandarin") +
        "\r\n";
    const std::wstring path = Load(text);
    EXPECT_EQ(RawText(), text);
    EXPECT_EQ(Caption(Control(编辑框1)), GbkToWide(text));
    EXPECT_EQ(Caption(Control(标签1)), path);
    EXPECT_TRUE(AnalyzeEnabled());
    // This row was there before the load; it is not the record in the file, which has not been
    // analysed.
    EXPECT_EQ(window.Model().songs.GetRowCount(), 1) << "loading leaves the list alone";
}

TEST_F(Loading, CancellingChangesNothing) {
    // An empty path cancels the dialog. This is tried before any file is loaded and again after
    // one, since both states must survive.
    Browse(L"");
    EXPECT_EQ(Caption(Control(编辑框1)), L"无数据，请点击右边选择搜歌文件按钮导入搜歌文件");
    EXPECT_EQ(Caption(Control(标签1)), L"请选择搜歌文件");
    EXPECT_FALSE(AnalyzeEnabled());

    const std::wstring path = Load(test::Records(2));
    Browse(L"");
    EXPECT_EQ(RawText(), test::Records(2));
    EXPECT_EQ(Caption(Control(标签1)), path);
    EXPECT_TRUE(AnalyzeEnabled());
}

// The text ends at its first NUL: "before\0after" is kept as "before", which still enables
// Analyze. The path label changes even when nothing is left of the text.
TEST_F(Loading, EmptyTextsDisableAnalyze) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"", ""},
        {std::string("\0rest", 5), ""},
        {std::string("before\0after", 12), "before"},
    };
    for (const auto& c : cases) {
        const std::wstring path = Load(c.bytes, L"case.txt");
        EXPECT_EQ(RawText(), c.shown);
        EXPECT_EQ(Caption(Control(标签1)), path);
        EXPECT_EQ(AnalyzeEnabled(), !c.shown.empty());
    }
}

TEST_F(Loading, ChineseFolderNamesWork) {
    test::TempFolder chinese(L"歌库 新歌");
    const std::wstring path = chinese.File(L"搜歌文件.txt");
    test::WriteFileBytes(path, test::Records(3));
    Browse(path);
    EXPECT_EQ(RawText(), test::Records(3));
    EXPECT_EQ(Caption(Control(标签1)), path);
}

TEST_F(Loading, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    const std::wstring first = Load(test::Records(2));
    const std::wstring locked = folder.File(L"locked.txt");
    test::WriteFileBytes(locked, test::Records(5));
    // Another program holds the file open and shares it with no one.
    ScopedHandle holder(CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.Valid());
    test::MessageBoxSeen seen;
    {
        // One click brings two windows in turn, the file dialog and then the error message. The
        // driver has to answer both before Click can return.
        test::ModalDriver driver([&] {
            test::AnswerFileDialog(window.Window(), locked);
            seen = test::DismissMessageBox(window.Window());
        });
        Click(按钮2);
    }
    holder.Close();
    EXPECT_NE(seen.text.find(locked), std::wstring::npos) << "the message names the file";
    EXPECT_GT(seen.text.size(), locked.size() + 10) << "and gives the system's reason";
    // The locked file has five records and the first has two, so the contents show which one is
    // held.
    EXPECT_EQ(RawText(), test::Records(2));
    EXPECT_EQ(Caption(Control(标签1)), first);
    EXPECT_TRUE(AnalyzeEnabled());
}

}  // namespace
}  // namespace qordale

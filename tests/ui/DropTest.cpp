// Files dropped on the main window, as Explorer drops them: WM_DROPFILES with an HDROP.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SongFileFixture.h"
#include "TextView.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::MessageBoxSeen;

// A drop as the shell hands it over: DROPFILES followed by the wide paths, each ended by NUL,
// and one more NUL. The window frees it (DragFinish).
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    // For the paths `a` and `b` this builds a, NUL, b, NUL, NUL; the second NUL in a row is what
    // ends the list.
    std::wstring names;
    for (const std::wstring& path : paths) names += path + L'\0';
    names += L'\0';
    // GHND gives movable memory filled with zeros, so the DROPFILES members not set below are
    // zero. The size is in bytes, hence the factor for wide characters.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    // `drop + 1` is the first byte behind the structure, the same place that `pFiles` gives as an
    // offset from its start.
    std::memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class Dropping : public test::SongFileTest {
  protected:
    std::vector<MessageBoxSeen> Drop(const std::vector<std::wstring>& paths) {
        // The window frees the handle while handling the message, so a new drop is made for each
        // call and must not be used after the send.
        HDROP drop = MakeDrop(paths);
        return test::MessagesDuring(window.Window(), [&] {
            // SendMessageW returns once the window has handled the drop, message boxes included,
            // so callers can check the model right away.
            SendMessageW(window.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        });
    }
    // This is a view of the model's text, not a copy, so compare it before the next drop replaces
    // that text.
    std::string_view RawText() { return window.Model().rawText.Bytes(); }
    bool AnalyzeEnabled() { return IsWindowEnabled(Control(按钮1)) != FALSE; }
    std::wstring Write(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = folder.File(name);
        test::WriteFileBytes(path, bytes);
        return path;
    }
};

TEST_F(Dropping, OneFileLoadsAsBrowseWould) {
    // Explorer offers drops to windows with this style. The message sent by Drop arrives without
    // it, so the style needs its own check.
    EXPECT_TRUE(GetWindowLongPtrW(window.Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // GBK of 東, whose second byte is that of "|".
    const std::string gbk = test::Record("20001234", "\x96\x7c", "Singer", "Pop", "Mandarin");
    const std::wstring path = Write(L"点歌 列表.txt", gbk + "\r\n");
    EXPECT_TRUE(Drop({path}).empty());
    EXPECT_EQ(RawText(), gbk + "\r\n");
    EXPECT_EQ(Caption(Control(编辑框1)), GbkToWide(gbk) + L"\r\n");
    EXPECT_EQ(Caption(Control(标签1)), path);
    EXPECT_TRUE(AnalyzeEnabled());
    EXPECT_EQ(window.Model().songs.GetRowCount(), 1) << "loading leaves the list alone";

    // The same reading: a UTF-8 file is converted, an empty one disables Analyze.
    const std::wstring utf8 = Write(L"utf8.txt", "1||\xE4\xB8\xAD\r\n");
    // The three UTF-8 bytes of 中 (E4 B8 AD) become its two GBK bytes (D6 D0); the model holds GBK
    // whichever encoding the file had.
    EXPECT_TRUE(Drop({utf8}).empty());
    EXPECT_EQ(RawText(), "1||\xD6\xD0\r\n");
    const std::wstring empty = Write(L"empty.txt", "");
    EXPECT_TRUE(Drop({empty}).empty());
    EXPECT_EQ(RawText(), "");
    EXPECT_EQ(Caption(Control(标签1)), empty);
    EXPECT_FALSE(AnalyzeEnabled());
}

TEST_F(Dropping, SeveralFilesLoadTheFirstAndSaySo) {
    // The three files differ in their number of records, so the text itself tells which one was
    // loaded.
    const std::wstring first = Write(L"first.txt", test::Records(2));
    const std::wstring second = Write(L"second.txt", test::Records(5));
    const std::wstring third = Write(L"third.txt", test::Records(7));
    const std::vector<MessageBoxSeen> seen = Drop({first, second, third});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              L"一次只载入一个文件：已选第一个“" + first + L"”，其余 2 个文件没有载入。");
    EXPECT_EQ(RawText(), test::Records(2));
    EXPECT_EQ(Caption(Control(标签1)), first);
}

TEST_F(Dropping, AFolderCannotBeReadAndTheWindowKeepsItsFile) {
    const std::wstring path = Load(test::Records(3));
    const std::vector<MessageBoxSeen> seen = Drop({folder.Path()});
    ASSERT_EQ(seen.size(), 1u);
    // `rfind(..., 0) == 0` tests for a beginning. The reason behind it is the system's own wording
    // and is not compared.
    EXPECT_EQ(seen[0].text.rfind(L"无法读取文件“" + folder.Path() + L"”。\n\n", 0), 0u)
        << seen[0].text;
    // The fixed wording takes 11 characters besides the path, so a length above path + 12 leaves
    // at least two for the reason.
    EXPECT_GT(seen[0].text.size(), folder.Path().size() + 12) << "the system's reason follows";
    EXPECT_EQ(RawText(), test::Records(3));
    EXPECT_EQ(Caption(Control(标签1)), path);
    EXPECT_TRUE(AnalyzeEnabled());
}

TEST_F(Dropping, AMissingFirstFileGetsItsMessageAndTheNote) {
    const std::wstring missing = folder.File(L"gone.txt");
    const std::wstring other = Write(L"other.txt", test::Records(1));
    const std::vector<MessageBoxSeen> seen = Drop({missing, other});
    // The failure comes first and the note second. The first path is chosen by its place, so the
    // readable second file is not loaded instead.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text.rfind(L"无法读取文件“" + missing + L"”。", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[1].text.find(L"其余 1 个文件没有载入"), std::wstring::npos);
    EXPECT_FALSE(AnalyzeEnabled()) << "nothing was loaded";
}

}  // namespace
}  // namespace qordale

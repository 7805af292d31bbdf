// Song files as users bring them: saved as UTF-8 or UTF-16, far too large, or no song file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SongFileFixture.h"
#include "SongFileGenerator.h"
#include "SongFileLimit.h"
#include "TextView.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::MessageBoxSeen;

// Encodes text as UTF-16 with its byte-order mark. "A" (0x0041) becomes FF FE 41 00 in
// little-endian order and FE FF 00 41 in big-endian order. A wchar_t is one 16-bit unit on
// Windows, so a character outside the basic plane passes through as its two surrogates.
std::string Utf16(const std::wstring& wide, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t unit : wide) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

class SongFileFormats : public test::SongFileTest {
  protected:
    // Loads the bytes as a file and returns the message boxes shown meanwhile; an empty result
    // means the load went through silently.
    std::vector<MessageBoxSeen> LoadSeeing(const std::string& bytes,
                                           const std::wstring& name = L"songs.txt") {
        return test::MessagesDuring(window.Window(), [&] { Load(bytes, name); });
    }
    std::string_view RawText() { return window.Model().rawText.Bytes(); }
    bool AnalyzeEnabled() { return IsWindowEnabled(Control(按钮1)) != FALSE; }
};

TEST_F(SongFileFormats, Utf8AndUtf16AreShownAndKeptAsGbk) {
    // 周杰伦 and 東 (whose GBK second byte is that of "|").
    const std::wstring text = L"7||20001234||x||東||4||0||流行||国语||周杰伦\r\n";
    // 東 ends in the byte 7C and the separator follows it, so the GBK text has 7C three times in a
    // row. A split that ignored lead bytes would cut the field one byte early.
    const std::string gbk = WideToGbk(text);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf-8", test::Utf8(text)},
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF" + test::Utf8(text)},
        {"utf-16 little-endian", Utf16(text, false)},
        {"utf-16 big-endian", Utf16(text, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(LoadSeeing(c.bytes).empty()) << "nothing replaced, nothing to say";
        EXPECT_EQ(RawText(), gbk);
        EXPECT_EQ(Caption(Control(编辑框1)), text);
        EXPECT_TRUE(AnalyzeEnabled());
    }
    // Runs once, on the text the last case left; the loop has shown that all four cases give the
    // same bytes.
    Analyze();
    // The singer is the last field of its line, and its cell keeps the line end.
    EXPECT_EQ(window.Model().songs.GetCellText(0, 2), WideToGbk(L"周杰伦\r\n"));
}

TEST_F(SongFileFormats, CharactersWithoutGbkFormAreReplacedAndCounted) {
    // A smiling face (outside the basic plane) on line 3, Thai and a Korean syllable on line 5,
    // and a question mark of the text itself, which is no replacement.
    const std::wstring text = L"a?\r\nb\r\nc\U0001F600\r\nd\r\n\x0E01\xD55C\r\n";
    const std::vector<MessageBoxSeen> seen = LoadSeeing(test::Utf8(text));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              L"此文件为 UTF-8 编码，已转换为 GBK。其中 3 个字符在 GBK 中没有对应的字符，"
              L"已替换为“?”，第一个在第 3 行。");
    EXPECT_EQ(RawText(), "a?\r\nb\r\nc?\r\nd\r\n??\r\n");

    const std::vector<MessageBoxSeen> utf16 = LoadSeeing(Utf16(L"x\r\n\x0E01", true));
    ASSERT_EQ(utf16.size(), 1u);
    EXPECT_NE(utf16[0].text.find(L"UTF-16"), std::wstring::npos);
    EXPECT_NE(utf16[0].text.find(L"其中 1 个字符"), std::wstring::npos);
    EXPECT_NE(utf16[0].text.find(L"第 2 行"), std::wstring::npos);
}

TEST_F(SongFileFormats, Utf16EndsAtItsFirstNulCharacter) {
    // The NUL is added as a separate character because a wide literal with a NUL inside would end
    // there when made into a string.
    LoadSeeing(Utf16(std::wstring(L"AB\r\nC") + L'\0' + L"after", false));
    EXPECT_EQ(RawText(), "AB\r\nC");
    // With the NUL in front nothing is left of the text, and an empty text leaves Analyze
    // disabled.
    LoadSeeing(Utf16(std::wstring(1, L'\0') + L"after", true));
    EXPECT_EQ(RawText(), "");
    EXPECT_FALSE(AnalyzeEnabled());
}

TEST_F(SongFileFormats, GeneratedGbkFilesStayByteForByte) {
    // Text that is GBK already must be neither converted nor reported, whatever the generator puts
    // into it, so several seeds are tried.
    for (std::uint64_t seed : {1, 2, 3}) {
        const GeneratedSongFile file = GenerateSongFile(3000, seed);
        EXPECT_TRUE(LoadSeeing(file.text).empty());
        // The comparison is made inside EXPECT_TRUE so that a failure prints the seed and not two
        // texts of 3000 records.
        EXPECT_TRUE(RawText() == file.text) << "seed " << seed;
    }
}

TEST_F(SongFileFormats, ATooLargeFileIsRefusedBeforeReadingAndTheWindowKeepsItsFile) {
    const std::wstring kept = Load(test::Records(3));
    const std::wstring huge = folder.File(L"huge.txt");
    // 3 << 30 is 3,221,225,472 bytes, or 3072 MB. It does not fit an int, hence the 64-bit
    // operand, and the sparse file spares the disk from really holding that much.
    test::WriteSparseFile(huge, std::uint64_t{3} << 30);
    std::vector<MessageBoxSeen> seen = test::MessagesDuring(window.Window(), [&] { Browse(huge); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"无法载入文件“" + huge +
                                L"”：它有 3072.0 MB（3,221,225,472 字节），而本程序最多载入 "
                                L"256 MB 的搜歌文件。");
    // The refusal must leave the text, the path shown and the Analyze button as the earlier load
    // set them.
    EXPECT_EQ(RawText(), test::Records(3));
    EXPECT_EQ(Caption(Control(标签1)), kept);
    EXPECT_TRUE(AnalyzeEnabled());

    // One byte over the limit is refused; the limit itself is read (its zeros: an empty text).
    const std::wstring atLimit = folder.File(L"at-limit.txt");
    // The limit is 256 * 1,048,576 = 268,435,456 bytes, so this file has 268,435,457, the number
    // looked for in the message.
    test::WriteSparseFile(atLimit, kMaxSongFileBytes + 1);
    seen = test::MessagesDuring(window.Window(), [&] { Browse(atLimit); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"（268,435,457 字节）"), std::wstring::npos) << seen[0].text;
    // The same path is written again one byte shorter, so only the size decides between refusal
    // and loading.
    test::WriteSparseFile(atLimit, kMaxSongFileBytes);
    EXPECT_TRUE(test::MessagesDuring(window.Window(), [&] { Browse(atLimit); }).empty());
    EXPECT_EQ(Caption(Control(标签1)), atLimit);
    EXPECT_EQ(RawText(), "");
    EXPECT_FALSE(AnalyzeEnabled());
}

TEST_F(SongFileFormats, AFileWithoutSongLinesSaysSoAtAnalyzeAndStillReplacesTheList) {
    Load(test::Records(4));
    Analyze();
    // There must be rows in the list before the second file, or the later count of 0 would prove
    // nothing.
    ASSERT_EQ(window.Model().songs.GetRowCount(), 4);

    // None of the lines has nine fields: the first two are separated by commas, and the third has
    // eight fields, a to h, one too few.
    Load("code,title,singer\r\n20001234,Night Sky,Singer A\r\na||b||c||d||e||f||g||h\r\n");
    const MessageBoxSeen seen = ClickExpectingMessage(按钮1);
    EXPECT_EQ(seen.text, L"此文件不像视易搜歌文件：没有一行含有 9 个以“||”分隔的字段");
    EXPECT_EQ(window.Model().songs.GetRowCount(), 0);
    EXPECT_EQ(Caption(Control(标签4)), L"0");
}

}  // namespace
}  // namespace qordale

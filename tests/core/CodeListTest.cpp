/*
 * Checks how a list of song codes is read out of a text: which codes come out, on which lines, and
 * which inputs count as no text. Expectations are written in UTF-8, turned into GBK or UTF-16 by
 * iconv, read, and the codes turned back for comparison. One group of tests gives GBK text to
 * ReadCodeList, the other gives whole file contents to ReadCodeListFile, which also has to deal
 * with the encoding. ReadCodeList may rewrite the string it is given, and its codes point into it,
 * so a writable string is kept alive beside the list.
 */
#include "CodeList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "IconvUtf16ToGbk.h"

namespace qordale {
namespace {

using namespace std::string_literals;
using Codes = std::vector<std::pair<std::string, std::size_t>>;  // code (UTF-8), line

// Texts are written in UTF-8 (this file's encoding) and turned into what the files hold here.
std::string Converted(const char* to, std::string_view utf8) {
    std::string out;
    // Throws instead of failing an expectation, because the file cases below are converted while
    // their parameters are built, when no test is running.
    if (!Iconv(to, "UTF-8").Convert(utf8, out))
        throw std::runtime_error("iconv failed on a test text");
    return out;
}
std::string Gbk(std::string_view utf8) {
    return Converted("GBK", utf8);
}

// Takes the text by value: reading may write into it, and the codes stay views of it until they
// are copied out as UTF-8.
Codes ReadText(std::string gbk) {
    const CodeList list = ReadCodeList(gbk);
    // An ASSERT cannot stand in a function that returns a value, so after a failure here the codes
    // are still collected and compared.
    EXPECT_TRUE(list.isText);
    Codes codes;
    IconvGbkToUtf8 toUtf8;
    for (const ListedCode& listed : list.codes) {
        std::string utf8;
        EXPECT_TRUE(toUtf8.Convert(listed.code, utf8));
        codes.emplace_back(utf8, listed.line);
    }
    return codes;
}

struct ReadCase {
    const char* name;
    std::string utf8;  // the text, in GBK when read
    Codes codes;
};

// googletest finds this by the argument's type and prints the name of a failed case in place of
// the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, GiveTheCodesWithTheirLines) {
    EXPECT_EQ(ReadText(Gbk(GetParam().utf8)), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadCases,
    testing::Values(
        ReadCase{"the code export", "20000003\r\n20000006\r\n", {{"20000003", 1}, {"20000006", 2}}},
        ReadCase{"lf", "a\nb\n", {{"a", 1}, {"b", 2}}},
        ReadCase{"cr", "a\rb\rc", {{"a", 1}, {"b", 2}, {"c", 3}}},
        ReadCase{"mixed", "a\r\nb\nc\rd", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},
        ReadCase{"cr cr lf is two line ends", "a\r\r\nb", {{"a", 1}, {"b", 3}}},
        ReadCase{"lf cr is two line ends", "a\n\rb", {{"a", 1}, {"b", 3}}},
        ReadCase{"no line end after the last", "a\r\nb", {{"a", 1}, {"b", 2}}},
        ReadCase{"empty text", "", {}}, ReadCase{"only line ends", "\r\n\n\r", {}}));

// Blanks come off before a line is cut at its tabs, or "\t 20000002\t" would give an empty first
// cell instead of the code. The full-width space is a GBK character like another and belongs to
// the code.
INSTANTIATE_TEST_SUITE_P(
    SpacesAndEmptyLines, ReadCases,
    testing::Values(ReadCase{"spaces and tabs around",
                             " \t20000001 \t\r\n\t 20000002\t",
                             {{"20000001", 1}, {"20000002", 2}}},
                    ReadCase{"empty and blank lines are skipped but counted",
                             "\r\n  \r\n\t\r\nx\r\n\r\ny",
                             {{"x", 4}, {"y", 6}}},
                    ReadCase{"spaces inside stay", "2000 0001", {{"2000 0001", 1}}},
                    ReadCase{"chinese codes stay as they are", " 东風 \n", {{"东風", 1}}},
                    ReadCase{"full-width space is no blank", "　a", {{"　a", 1}}}));

// The form of a line decides its code: the first tab cell, the first comma field, or field 1,
// counted from 0, when "||" splits it into nine or more. With fewer fields the line is taken
// whole. A header is skipped just where it would be the first code; empty lines before it do not
// matter. Inside quotes a doubled quote stands for one, a comma does not split, and a missing
// closing quote is tolerated.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadCases,
    testing::Values(
        ReadCase{"tab-separated rows give their first cell",
                 "20000001\t歌名\t歌手\r\n20000002\tb",
                 {{"20000001", 1}, {"20000002", 2}}},
        ReadCase{"the detail header is skipped",
                 "编码\t歌名\t歌手\t类别\t语种\r\n20000001\tx\r\n",
                 {{"20000001", 2}}},
        ReadCase{"a header alone on its line too", "\r\n 编码 \r\n20000001", {{"20000001", 3}}},
        ReadCase{"a csv header too", "编码,歌名\r\n20000001,x", {{"20000001", 2}}},
        ReadCase{"only the first code is a header",
                 "a\r\n编码\r\n编码",
                 {{"a", 1}, {"编码", 2}, {"编码", 3}}},
        ReadCase{"a header is skipped once", "编码\r\n编码", {{"编码", 2}}},
        ReadCase{"csv first field",
                 "20000001,Song,Singer\r\n 20000002 , x",
                 {{"20000001", 1}, {"20000002", 2}}},
        ReadCase{"csv quoted field", "\"20000001\",\"Song, with comma\"", {{"20000001", 1}}},
        ReadCase{"csv quotes inside quotes",
                 "\"a\"\"b\",x\r\n\"a,b\"\r\n\"open",
                 {{"a\"b", 1}, {"a,b", 2}, {"open", 3}}},
        ReadCase{"csv quotes keep their spaces", "\" a \",x", {{" a ", 1}}},
        ReadCase{"empty spreadsheet rows give nothing",
                 ",,,\r\n\"\",x\r\n20000001,,",
                 {{"20000001", 3}}},
        ReadCase{"song-search line gives field 1",
                 "7||20000001||x||东风破||4||0||流行||国语||周杰伦\r\n",
                 {{"20000001", 1}}},
        ReadCase{"song-search field 1 is kept untrimmed",
                 "7|| 2000 ||x||t||4||0||c||l||s",
                 {{" 2000 ", 1}}},
        // 東 is 0x96 0x7C: its second byte and the separator make "|||", split after it.
        ReadCase{
            "song-search line after 東", "東||20000001||x||t||4||0||c||l||東", {{"20000001", 1}}},
        ReadCase{"song-search line of more than nine fields",
                 "7||1||x||t||4||0||c||l||s||x||y",
                 {{"1", 1}}},
        ReadCase{"fewer than nine fields is no song-search line",
                 "7||20000001||x",
                 {{"7||20000001||x", 1}}}));

// The quoted field is decoded inside the text: its opening quote is at offset 3, and b"c is
// written from there over the longer quoted form. The codes hold no characters of their own, so
// they are valid only while the text lives unchanged.
TEST(ReadCodeList, CodesPointIntoTheTextRead) {
    std::string text = "a\r\n\"b\"\"c\",x";
    const CodeList list = ReadCodeList(text);
    // Stops on a wrong count, since the indexing below would run past the end.
    ASSERT_EQ(list.codes.size(), 2u);
    EXPECT_EQ(list.codes[0].code.data(), text.data());
    EXPECT_EQ(list.codes[1].code, "b\"c");
    EXPECT_EQ(list.codes[1].code.data(), text.data() + 3) << "unquoted where it stood";
}

// One such byte spoils the whole text: the first sample begins with a good code line, yet no code
// is given.
TEST(ReadCodeList, ControlBytesMakeItNoText) {
    for (const std::string& bytes : {"20000001\r\n\x01"s, "a\x1a"s, "\x7f\x0c"s, "PK\x03\x04"s}) {
        std::string text = bytes;
        const CodeList list = ReadCodeList(text);
        EXPECT_FALSE(list.isText) << testing::PrintToString(bytes);
        EXPECT_TRUE(list.codes.empty());
    }
}

// Unlike the text of a ReadCase, these bytes are read just as a file would hold them, byte-order
// mark included.
struct FileCase {
    const char* name;
    std::string bytes;
    Codes codes;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// With the byte order named, iconv writes no byte-order mark, so it is put in front here: FF FE
// for little-endian, FE FF for the big-endian twin below.
std::string Utf16Le(std::string_view utf8) {
    return "\xFF\xFE" + Converted("UTF-16LE", utf8);
}
std::string Utf16Be(std::string_view utf8) {
    return "\xFE\xFF" + Converted("UTF-16BE", utf8);
}

class FileCases : public testing::TestWithParam<FileCase> {};

TEST_P(FileCases, AreConvertedAsSongFilesAre) {
    std::string bytes = GetParam().bytes;
    IconvUtf16ToGbk toGbk;
    const CodeList list = ReadCodeListFile(bytes, toGbk.Converter());
    ASSERT_TRUE(list.isText);
    Codes codes;
    IconvGbkToUtf8 toUtf8;
    for (const ListedCode& listed : list.codes) {
        std::string utf8;
        EXPECT_TRUE(toUtf8.Convert(listed.code, utf8));
        codes.emplace_back(utf8, listed.line);
    }
    EXPECT_EQ(codes, GetParam().codes);
}

const char kMixedList[] = "编码\r\n 20000001\n歌1\r\r\n\t东风破\t";
const Codes kMixedCodes = {{"20000001", 2}, {"歌1", 3}, {"东风破", 5}};

// The same list gives the same codes and lines in each encoding. In the nul case a zero UTF-16
// unit ends the text and the c after it is dropped; the s suffix keeps the zero bytes, at which a
// plain C string would stop. A lone byte-order mark is an empty list, which still counts as text.
INSTANTIATE_TEST_SUITE_P(Encodings, FileCases,
                         testing::Values(FileCase{"gbk", Gbk(kMixedList), kMixedCodes},
                                         FileCase{"utf8", kMixedList, kMixedCodes},
                                         FileCase{"utf8 with a byte-order mark",
                                                  "\xEF\xBB\xBF"s + kMixedList, kMixedCodes},
                                         FileCase{"utf16le", Utf16Le(kMixedList), kMixedCodes},
                                         FileCase{"utf16be", Utf16Be(kMixedList), kMixedCodes},
                                         FileCase{"utf16 ends at its nul character",
                                                  Utf16Le("a\r\nb") + "\0\0c\0"s,
                                                  {{"a", 1}, {"b", 2}}},
                                         FileCase{
                                             "utf8 byte-order mark alone", "\xEF\xBB\xBF", {}}));

// In contrast to the UTF-16 case above, a NUL in plain or UTF-8 text makes it no text, even after
// the last line end. The last sample is split into two literals because its a would otherwise be
// read as another digit of the \xBF escape.
TEST(ReadCodeListFile, PicturesAndWorkbooksAreNoText) {
    const std::string files[] = {
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s,        // a PNG picture
        "\xFF\xD8\xFF\xE0\0\x10JFIF\0"s,         // a JPEG picture
        "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0"s,  // a workbook, which is a zip
        "20000001\r\n20000002\r\n\0"s,           // text with a NUL after it
        "\xEF\xBB\xBF"
        "a\0b"s,
    };
    IconvUtf16ToGbk toGbk;
    for (const std::string& file : files) {
        std::string bytes = file;
        const CodeList list = ReadCodeListFile(bytes, toGbk.Converter());
        EXPECT_FALSE(list.isText) << testing::PrintToString(file);
        EXPECT_TRUE(list.codes.empty());
    }
}

}  // namespace
}  // namespace qordale

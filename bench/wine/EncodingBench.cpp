// Loading a song file saved as UTF-8 or UTF-16, with the system's code page 936 as the
// encoder, against parsing the same text in the same run; and a file with a character
// without a GBK form on every line against a clean one of the same size. Run by hand through
// the wine harness (see README): qordale_encoding_bench.exe [line count]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "Stopwatch.h"
#include "TextEncoding.h"
#include "WinText.h"

namespace qordale {
namespace {

using bench::Milliseconds;

std::string ToCodePage(UINT codePage, const std::wstring& wide) {
    const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

std::string Utf16Le(const std::wstring& wide) {
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    return bytes;
}

void Report(const char* what, std::size_t bytes, double milliseconds) {
    std::printf("%-44s %7.1f MB %8.1f ms %7.0f MB/s\n", what, bytes / 1048576.0, milliseconds,
                bytes / 1048576.0 / (milliseconds / 1000.0));
}

// Converts a copy of `input`, checks it against the GBK it came from, and gives the time.
double TimeConversion(const char* what, const std::string& input, const std::string& gbk,
                      std::size_t expectedReplaced, std::size_t expectedFirstLine = 0) {
    std::string bytes = input;
    TextConversion report;
    const double ms = Milliseconds([&] { report = ConvertToGbkText(bytes, ConvertUtf16ToGbk); });
    Report(what, input.size(), ms);
    if (report.replaced != expectedReplaced || report.firstReplacedLine != expectedFirstLine ||
        bytes != gbk) {
        std::printf("  WRONG RESULT: %zu replaced, the first on line %zu\n", report.replaced,
                    report.firstReplacedLine);
        std::exit(1);
    }
    return ms;
}

// `text` with `mark` after every line feed, that is at the start of every line but the first.
template <typename Text>
Text MarkEveryLine(const Text& text, const Text& mark) {
    Text marked;
    marked.reserve(text.size() + text.size() / 40 * mark.size());
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != Text::npos; lf = text.find('\n', from)) {
        marked.append(text, from, lf + 1 - from);
        marked += mark;
        from = lf + 1;
    }
    marked.append(text, from);
    return marked;
}

// The search for characters without a GBK form, at its worst: `mark`, which has none, on every
// line, against the same file with `cleanMark`, which has one, as many bytes long in the file.
// `save` gives the file's bytes for a text. The best of three runs of each, taken in turn,
// and the one's time over the other's.
void CompareReplacements(const char* what, std::string (*save)(const std::wstring&),
                         const std::wstring& wide, const std::string& gbk, const wchar_t* mark,
                         const wchar_t* cleanMark, int lines) {
    const int kRuns = 3;
    double clean = 1e300;
    double replaced = 1e300;
    const std::string cleanLabel = std::string(what) + ": clean";
    const std::string replacedLabel = std::string(what) + ": replaced";
    for (int run = 0; run < kRuns; ++run) {
        {
            const std::string input = save(MarkEveryLine<std::wstring>(wide, cleanMark));
            const std::string expected = MarkEveryLine(gbk, WideToGbk(cleanMark));
            clean = std::min(clean, TimeConversion(cleanLabel.c_str(), input, expected, 0));
        }
        {
            const std::string input = save(MarkEveryLine<std::wstring>(wide, mark));
            const std::string expected = MarkEveryLine<std::string>(gbk, "?");
            replaced = std::min(replaced, TimeConversion(replacedLabel.c_str(), input, expected,
                                                         static_cast<std::size_t>(lines), 2));
        }
    }
    std::printf("%-44s best %.1f ms against %.1f ms clean: %.2fx\n", what, replaced, clean,
                replaced / clean);
}

std::string Utf8(const std::wstring& wide) {
    return ToCodePage(CP_UTF8, wide);
}

}  // namespace
}  // namespace qordale

int wmain(int argc, wchar_t** argv) {
    using namespace qordale;
    const int lines = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 1500000;
    const std::string gbk = GenerateSongFile(lines, 1).text;
    const std::wstring wide = GbkToWide(gbk);
    const std::string utf8 = ToCodePage(CP_UTF8, wide);

    SongTable table;
    Report("parse of the GBK text", gbk.size(), Milliseconds([&] { ParseSongText(gbk, table); }));
    DetectedEncoding detected{};
    Report("detection of the GBK text", gbk.size(),
           Milliseconds([&] { detected = DetectTextEncoding(gbk); }));
    {
        const std::string ascii(gbk.size(), 'a');
        Report("detection of an ASCII-only text", ascii.size(),
               Milliseconds([&] { detected = DetectTextEncoding(ascii); }));
    }
    TimeConversion("GBK text (kept as it is)", gbk, gbk, 0);
    TimeConversion("UTF-8 text", utf8, gbk, 0);
    TimeConversion("UTF-16LE text", Utf16Le(wide), gbk, 0);

    // ก (U+0E01) and 😀 (U+1F600) have no GBK form; 中 and 中a take as many bytes in UTF-8 and
    // in UTF-16.
    CompareReplacements("UTF-8, U+0E01 / U+4E2D", Utf8, wide, gbk, L"ก", L"中", lines);
    CompareReplacements("UTF-8, U+1F600 / U+4E2D a", Utf8, wide, gbk, L"😀", L"中a", lines);
    CompareReplacements("UTF-16LE, U+0E01 / U+4E2D", Utf16Le, wide, gbk, L"ก", L"中", lines);
    CompareReplacements("UTF-16LE, U+1F600 / U+4E2D a", Utf16Le, wide, gbk, L"😀", L"中a", lines);
    return 0;
}

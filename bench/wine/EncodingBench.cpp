// Loading a song file saved as UTF-8 or UTF-16, with the system's code page 936 as the
// encoder, against parsing the same text in the same run. Run by hand through the wine
// harness (see README): qordale_encoding_bench.exe [line count]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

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

// Converts a copy of `input` and checks it against the GBK it came from.
void TimeConversion(const char* what, const std::string& input, const std::string& gbk,
                    std::size_t expectedReplaced) {
    std::string bytes = input;
    TextConversion report;
    const double ms = Milliseconds([&] { report = ConvertToGbkText(bytes, ConvertUtf16ToGbk); });
    Report(what, input.size(), ms);
    if (report.replaced != expectedReplaced || (expectedReplaced == 0 && bytes != gbk)) {
        std::printf("  WRONG RESULT: %zu replaced\n", report.replaced);
        std::exit(1);
    }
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
    const std::string ascii(gbk.size(), 'a');
    Report("detection of an ASCII-only text", ascii.size(),
           Milliseconds([&] { detected = DetectTextEncoding(ascii); }));
    TimeConversion("GBK text (kept as it is)", gbk, gbk, 0);
    TimeConversion("UTF-8 text", utf8, gbk, 0);
    TimeConversion("UTF-16LE text", Utf16Le(wide), gbk, 0);

    // The worst case for the replacement search: one character without a GBK form per line.
    std::wstring marked;
    marked.reserve(wide.size() + wide.size() / 40);
    for (wchar_t c : wide) {
        marked += c;
        if (c == L'\n')
            marked += L'\x0E01';
    }
    TimeConversion("UTF-8, one replacement on every line", ToCodePage(CP_UTF8, marked), gbk,
                   static_cast<std::size_t>(lines));
    return 0;
}

// How large a song file the 32-bit process can hold: for growing sizes, the file's bytes and
// what loading and analysing them keep (the raw-text view's line index, the song table) are
// allocated the way the program allocates them, in a process that has loaded the DLLs that
// qordale.exe loads and made windows, so wine's and Windows' own libraries take their share
// of the address space. Run by hand through the wine harness (see README):
//   qordale_load_limit_bench.exe [first MB] [step MB] [short]
// "short" fills the file with the shortest nine-field lines, the table's worst case.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "LineIndex.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"

namespace qordale {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

void LoadWhatTheProgramLoads() {
    for (const wchar_t* dll : {L"bcrypt.dll", L"comctl32.dll", L"comdlg32.dll", L"gdi32.dll",
                               L"msimg32.dll", L"ole32.dll", L"oleaut32.dll", L"user32.dll"}) {
        LoadLibraryW(dll);
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND main = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                    400, 300, main, nullptr, GetModuleHandleW(nullptr), nullptr);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

std::string FillPattern(bool shortLines) {
    if (shortLines) {
        std::string lines;
        while (lines.size() < 1 << 20) lines += "1||20001234||x||T||4||0||P||M||S\r\n";
        return lines;
    }
    return GenerateSongFile(16000, 1).text;  // about a megabyte of realistic lines
}

// One file of `bytes` held as the program holds it; the step that ran out, or nullptr.
const char* TryToHold(std::size_t bytes, const std::string& pattern, std::size_t& tableBytes,
                      std::size_t& lines) {
    const char* step = "file bytes";
    try {
        std::string raw;
        raw.resize(bytes);  // what reading the file allocates, in one block
        for (std::size_t at = 0; at < bytes; at += pattern.size())
            std::memcpy(raw.data() + at, pattern.data(), std::min(pattern.size(), bytes - at));
        step = "line index";
        LineIndex index;
        index.Extend(raw);
        lines = index.LineCount();
        step = "song table";
        SongTable table;
        ParseSongText(raw, table);
        tableBytes = table.MemoryBytes();
        return nullptr;
    } catch (const std::bad_alloc&) {
        return step;
    }
}

}  // namespace
}  // namespace qordale

int wmain(int argc, wchar_t** argv) {
    using namespace qordale;
    const long first = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 256;
    const long step = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 64;
    const bool shortLines = argc > 3 && std::wstring(argv[3]) == L"short";
    LoadWhatTheProgramLoads();
    const std::string pattern = FillPattern(shortLines);
    const auto* image = reinterpret_cast<const char*>(GetModuleHandleW(nullptr));
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        image + reinterpret_cast<const IMAGE_DOS_HEADER*>(image)->e_lfanew);
    std::printf(
        "large address aware: %s\n",
        headers->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE ? "yes" : "no");
    int failures = 0;
    for (long megabytes = first; failures < 2; megabytes += step) {
        std::size_t tableBytes = 0;
        std::size_t lines = 0;
        const char* failed =
            TryToHold(static_cast<std::size_t>(megabytes) << 20, pattern, tableBytes, lines);
        if (failed) {
            ++failures;
            std::printf("%5ld MB: out of memory at the %s\n", megabytes, failed);
        } else {
            std::printf("%5ld MB: held; %zu lines, table %.0f MB\n", megabytes, lines,
                        static_cast<double>(tableBytes) / kMegabyte);
        }
        std::fflush(stdout);
    }
    return 0;
}

/*
 * Brings a file from disk into the raw-text box in stages: size check, read, conversion to GBK,
 * handover to the model, then the controls that reflect it. A file refused in the first two stages
 * leaves model and window untouched. ReadChosenFile covers just those two, so a caller with
 * another kind of file does its own conversion.
 */
#include "SongFileLoader.h"

#include <cwchar>

#include "FileIo.h"
#include "GbkWide.h"
#include "MainWindow.h"
#include "Messages.h"
#include "NumberText.h"
#include "SongFileLimit.h"
#include "TextEncoding.h"
#include "WinText.h"

namespace qordale {

namespace {

// One decimal, in units of 1,048,576 bytes: 1,572,864 bytes give “1.5 MB”.
std::wstring Megabytes(std::uint64_t bytes) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

std::wstring TooLargeMessage(const std::wstring& path, std::uint64_t size) {
    return L"无法载入文件“" + path + L"”：它有 " + Megabytes(size) + L"（" +
           GbkToWide(GroupedDigits(size)) + L" 字节），而本程序最多载入 " +
           std::to_wstring(kMaxSongFileBytes >> 20) + L" MB 的搜歌文件。";
}

// Any encoding but UTF-8 is named UTF-16 here, so this suits only text that was converted;
// LoadSongFile calls it only when characters were replaced.
std::wstring ReplacedMessage(const TextConversion& conversion) {
    const wchar_t* encoding = conversion.encoding == TextEncoding::kUtf8 ? L"UTF-8" : L"UTF-16";
    return L"此文件为 " + std::wstring(encoding) + L" 编码，已转换为 GBK。其中 " +
           std::to_wstring(conversion.replaced) + L" 个字符在 GBK 中没有对应的字符，已替换为“?”，" +
           L"第一个在第 " + std::to_wstring(conversion.firstReplacedLine) + L" 行。";
}

}  // namespace

bool ReadChosenFile(MainWindow& window, const std::wstring& path, TrivialBuffer<char>& bytes) {
    // A size that cannot be had is left to the read, which names the reason.
    std::uint64_t size = 0;
    // A file of exactly the limit still passes.
    if (FileSizeOf(path, size) == 0 && size > kMaxSongFileBytes) {
        ShowError(window.Window(), TooLargeMessage(path, size), 0);
        return false;
    }
    if (const DWORD error = ReadWholeFile(path, bytes)) {
        ShowError(window.Window(), L"无法读取文件“" + path + L"”。", error);
        return false;
    }
    return true;
}

bool LoadSongFile(MainWindow& window, const std::wstring& path) {
    TrivialBuffer<char> bytes;
    if (!ReadChosenFile(window, path, bytes))
        return false;
    // Converts within `bytes`, while the model still holds the old text.
    const TextConversion conversion = ConvertToGbkText(bytes, ConvertUtf16ToGbk);

    SongModel& model = window.Model();
    try {
        model.rawText.Set(std::move(bytes));
    } catch (...) {
        window.RawText().Replaced();  // the text is empty now; the box must not show the old
        throw;
    }
    model.loadedPath = path;
    model.StartNewHistory();
    window.RawText().Replaced();
    SetWindowTextW(window.PathLabel(), path.c_str());
    // Follows the model's text, so an empty file loads but leaves nothing to analyse.
    EnableWindow(window.AnalyzeButton(), !model.rawText.Empty());
    if (conversion.replaced > 0) {
        UpdateWindow(window.Window());  // the text shows behind the message
        ShowWarning(window.Window(), ReplacedMessage(conversion));
    }
    return true;
}

void LoadFirstSongFile(MainWindow& window, const std::vector<std::wstring>& paths) {
    if (paths.empty())
        return;
    LoadSongFile(window, paths.front());
    if (paths.size() > 1) {
        ShowWarning(window.Window(), L"一次只载入一个文件：已选第一个“" + paths.front() +
                                         L"”，其余 " + std::to_wstring(paths.size() - 1) +
                                         L" 个文件没有载入。");
    }
}

}  // namespace qordale

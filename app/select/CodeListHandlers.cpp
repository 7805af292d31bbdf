/*
 * Marks songs by a list of codes, from a file or the clipboard, and copies selected songs out as
 * text. Both sources are reduced to a CodeList and a CodeSource, which carries the wording, so
 * MarkListedSongs can match, count, mark and report the same way for either. Every early exit
 * comes before the marks change, and all of them but a cancelled dialog or an empty selection tell
 * the user why.
 */
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ClickHandlers.h"
#include "Clipboard.h"
#include "CodeList.h"
#include "CodeMatch.h"
#include "DetailRows.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "Messages.h"
#include "SongFileLoader.h"
#include "WinText.h"

namespace qordale {

namespace {

constexpr wchar_t kCodeListFilter[] = L"编码列表(*.txt;*.csv)|*.txt;*.csv|所有文件(*.*)|*.*";

// Where the codes came from, in the words of the messages.
struct CodeSource {
    // Also decides which kind of step the undo history records.
    bool pasted;         // the clipboard, not a file
    std::wstring by;     // 已按…勾选
    std::wstring in;     // …有 3 个编码
    std::wstring whole;  // …中没有编码
    std::wstring notText;
};

CodeSource FileSource(const std::wstring& path) {
    return {false, L"编码列表", L"列表中", L"文件“" + path + L"”中",
            L"文件“" + path +
                L"”不是文本文件，无法从中读取编码。编码列表应是每行一个编码的"
                L"文本文件；表格可先另存为文本文件或 CSV 文件。"};
}

CodeSource ClipboardSource() {
    return {true, L"剪贴板上的编码", L"剪贴板上", L"剪贴板上的文字中",
            L"剪贴板上的文字中有文本不该有的控制字符，无法从中读取编码。"};
}

const wchar_t* Verb(int mark) {
    return mark == 1 ? L"勾选" : L"取消勾选";
}

std::wstring Count(std::size_t count) {
    return std::to_wstring(count);
}

// Has meaning only when at least one code went unmatched, so Report tests that count first. The
// code is kept as GBK and widened for the message.
std::wstring FirstUnmatched(const CodeMatch& match) {
    return L"第 " + Count(match.firstUnmatchedLine) + L" 行的“" + GbkToWide(match.firstUnmatched) +
           L"”";
}

// The songs already in the wanted state are part of the total: 5 songs with 2 checked before give
// “已按编码列表勾选 5 首歌曲，其中 2 首原已勾选。”, so 3 marks really changed.
std::wstring Report(const CodeSource& source, int mark, const CodeMarkCounts& counts,
                    const CodeMatch& match) {
    std::wstring text = L"已按" + source.by + Verb(mark) + L" " + Count(counts.songs) +
                        L" 首歌曲，其中 " + Count(counts.alreadySo) +
                        (mark == 1 ? L" 首原已勾选。" : L" 首原本就未勾选。");
    if (counts.hidden > 0) {
        text +=
            L"\n这些歌曲中有 " + Count(counts.hidden) + L" 首被当前的查找条件隐藏，列表中看不到。";
    }
    if (match.unmatched == 0) {
        text += L"\n" + source.in + L"的编码都有对应的歌曲。";
    } else {
        text += L"\n" + source.in + L"有 " + Count(match.unmatched) +
                L" 个编码没有对应的歌曲，第一个是" + FirstUnmatched(match) + L"。";
    }
    return text;
}

// A single code gets its own sentence, because “the first one is” would read oddly when there is
// no second.
std::wstring NothingFound(const CodeSource& source, int mark, const CodeMatch& match) {
    const std::wstring what =
        match.unmatched == 1
            ? source.in + L"唯一的编码（" + FirstUnmatched(match) + L"）没有对应的歌曲。"
            : source.in + L"的 " + Count(match.unmatched) + L" 个编码都没有对应的歌曲，第一个是" +
                  FirstUnmatched(match) + L"。";
    return what + L"没有" + Verb(mark) + L"任何歌曲。";
}

// Checks (mark 1) or clears (0) every song whose code the list holds, shown or not, and
// reports what was done. When none has, nothing changes.
void MarkListedSongs(MainWindow& window, const CodeList& list, const CodeSource& source, int mark) {
    // Tested before the empty list, so that a file which is not text is reported as such and not
    // as one without codes.
    if (!list.isText) {
        ShowError(window.Window(), source.notText, 0);
        return;
    }
    if (list.codes.empty()) {
        ShowWarning(window.Window(), source.whole + L"没有编码。没有" + Verb(mark) + L"任何歌曲。");
        return;
    }
    SongModel& model = window.Model();
    const CodeMatch match = MatchCodes(model.songs, list.codes);
    if (match.rows.empty()) {
        ShowWarning(window.Window(), NothingFound(source, mark, match));
        return;
    }
    // Must come before MarkRows: the count of songs already so depends on the old marks, and
    // afterwards every matched song would be in the wanted state.
    const CodeMarkCounts counts = CountCodeMarking(model.songs, model.shown, match.rows, mark);
    // The source is tested before the mark. Pasting only ever checks songs, so it needs no kind
    // for clearing.
    const MarkStepKind step = source.pasted ? MarkStepKind::kCheckPasted
                              : mark == 1   ? MarkStepKind::kCheckByCodes
                                            : MarkStepKind::kClearByCodes;
    // All rows go in one call with one kind, which the list menu turns into the name of the step
    // to undo.
    model.MarkRows(match.rows, mark, step);
    UpdateWindow(window.SongList().Window());  // the marks show behind the report
    ShowNote(window.Window(), Report(source, mark, counts, match));
}

void MarkByCodeFile(MainWindow& window, int mark) {
    const std::optional<std::wstring> path = AskOpenFile(window.Window(), kCodeListFilter);
    if (!path)
        return;
    TrivialBuffer<char> bytes;
    // The refusal has already been shown by ReadChosenFile.
    if (!ReadChosenFile(window, *path, bytes))
        return;
    const CodeList list = ReadCodeListFile({bytes.data(), bytes.size()}, ConvertUtf16ToGbk);
    MarkListedSongs(window, list, FileSource(*path), mark);
}

}  // namespace

void OnCheckByCodeListChosen(MainWindow& window) {
    MarkByCodeFile(window, 1);
}

void OnUncheckByCodeListChosen(MainWindow& window) {
    MarkByCodeFile(window, 0);
}

void CheckPastedCodes(MainWindow& window) {
    std::string text;
    // The two failures need different advice: copy something first, or simply try again later.
    switch (ReadClipboardGbk(window.Window(), text)) {
        case ClipboardRead::kNoText:
            ShowWarning(
                window.Window(),
                L"剪贴板上没有文字。请先复制编码（每行一个，或表格中的一列），再按 Ctrl+V。");
            return;
        case ClipboardRead::kBusy:
            ShowWarning(window.Window(), L"剪贴板正被其他程序占用，无法粘贴。请稍后再试。");
            return;
        case ClipboardRead::kText:
            break;
    }
    MarkListedSongs(window, ReadCodeList(text), ClipboardSource(), 1);
}

void CopySelectedSongs(MainWindow& window) {
    const std::vector<int> rows = window.SongList().SelectedRows();
    // Leaves before the clipboard is touched, so with nothing selected its present content
    // survives.
    if (rows.empty())
        return;
    const ClipboardResult result = CopyGbkToClipboard(
        window.Window(), DetailLines(window.Model().songs, rows), ClipboardForms::kUnicodeAndGbk);
    if (result != ClipboardResult::Copied)
        ShowError(window.Window(), CopyFailureText(result), 0);
}

}  // namespace qordale

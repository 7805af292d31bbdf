#include "SongListFixture.h"

#include <commctrl.h>

#include <atomic>
#include <iterator>

#include "UserInput.h"
#include "WinText.h"

namespace qordale::test {

void SongListTest::LoadSongs(const std::vector<Song>& songs) {
    std::string text;
    for (const Song& song : songs) {
        text += Record(song.code, WideToGbk(song.title), WideToGbk(song.singer),
                       WideToGbk(song.category), WideToGbk(song.language)) +
                "\r\n";
    }
    Load(text);
    Analyze();
    // Input goes to the active window; under wine a window made after another one was
    // destroyed is not active until told, and a right click on it opens no menu.
    FocusList();
}

std::vector<std::wstring> SongListTest::Shown(int column) const {
    std::vector<std::wstring> texts;
    const int count = ListView_GetItemCount(List());
    for (int index = 0; index < count; ++index) {
        wchar_t text[256] = L"";
        ListView_GetItemText(List(), index, column, text, 256);
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<int> SongListTest::ShownSongs() const {
    std::vector<int> songs;
    for (const std::wstring& code : Shown(0)) songs.push_back(std::stoi(code) - 20000000);
    return songs;
}

std::vector<int> SongListTest::CheckedSongs() {
    std::vector<int> songs;
    const SongTable& table = window.Model().songs;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (table.GetRowChecked(row) == 1)
            songs.push_back(std::stoi(std::string(table.GetCellText(row, 0))) - 20000000);
    }
    return songs;
}

void SongListTest::FocusList() {
    SetForegroundWindow(window.Window());
    SetActiveWindow(window.Window());
    SetFocus(List());
    PumpPending();
}

bool SongListTest::OpenFindWithKeys() {
    FocusList();
    PressKeys({VK_CONTROL, 'F'});
    return PumpProgramUntil(window, [&] {
        HWND find = FindWindowHandle();
        return find && GetFocus() == GetDlgItem(find, 查找文本);
    });
}

void SongListTest::SetFindText(const std::wstring& text) {
    SendMessageW(GetDlgItem(FindWindowHandle(), 查找文本), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(text.c_str()));
    PumpUntilFound();
}

void SongListTest::ChooseScope(int position) {
    HWND scopes = GetDlgItem(FindWindowHandle(), 查找范围);
    SendMessageW(scopes, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // CB_SETCURSEL does not notify; the user's choice does.
    SendMessageW(FindWindowHandle(), WM_COMMAND, MAKEWPARAM(查找范围, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(scopes));
    PumpUntilFound();
}

// The find runs on a thread of its own; its result comes back as a message.
void SongListTest::PumpUntilFound() {
    PumpProgramUntil(window, [&] { return !window.Model().finds.Unfinished(); });
    PumpPending();
}

std::wstring SongListTest::CountLine() {
    return Caption(GetDlgItem(FindWindowHandle(), 显示数量));
}

POINT SongListTest::CellPoint(int index, int column) const {
    RECT cell{};
    ListView_GetSubItemRect(List(), index, column, LVIR_LABEL, &cell);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

POINT SongListTest::CheckBoxPoint(int index) const {
    RECT icon{};
    ListView_GetItemRect(List(), index, &icon, LVIR_ICON);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(ListView_GetImageList(List(), LVSIL_STATE), &width, &height);
    return {icon.left - width / 2, (icon.top + icon.bottom) / 2};
}

void SongListTest::ClickHeader(int column) {
    HWND header = ListView_GetHeader(List());
    RECT item{};
    Header_GetItemRect(header, column, &item);
    // A second click on the same spot soon after the first is a double click, which sorts
    // nothing (as in Explorer); a user clicking again moves a little, and so do these.
    static int nudge = 0;
    nudge = (nudge + 1) % 3;
    const int x = item.left + (item.right - item.left) * (1 + nudge) / 4;
    ClickAt(header, {x, (item.top + item.bottom) / 2});
    const std::wstring before = HeaderText(column);
    PumpUntil([&] { return HeaderText(column) != before; }, 3000);
}

std::wstring SongListTest::HeaderText(int column) const {
    wchar_t text[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    Header_GetItem(ListView_GetHeader(List()), column, &item);
    return text;
}

bool SongListTest::DriveMenu(const std::function<void()>& open, const std::wstring& choice,
                             std::vector<std::wstring>* items, std::vector<bool>* enabled) {
    std::atomic<bool> done{false};
    bool found = false;
    std::vector<std::wstring> texts;
    std::vector<bool> states;
    {
        ModalDriver driver([&] {
            HWND menu = WaitForWindow(nullptr, L"#32768", 5000);
            if (menu) {
                found = true;
                HMENU handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                int downs = 0;
                bool chosen = false;
                for (int position = 0; position < GetMenuItemCount(handle); ++position) {
                    wchar_t text[128] = L"";
                    GetMenuStringW(handle, position, text, 128, MF_BYPOSITION);
                    texts.emplace_back(text);
                    states.push_back((GetMenuState(handle, position, MF_BYPOSITION) &
                                      (MF_GRAYED | MF_DISABLED)) == 0);
                    if (!chosen && !choice.empty() && !texts.back().empty()) {
                        ++downs;  // the keys pass over separators
                        chosen = texts.back() == choice;
                    }
                }
                // The keys that opened the menu may still be on their way up; let the menu
                // take them first.
                Sleep(100);
                if (chosen) {
                    for (int i = 0; i < downs; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
                }
                PostMessageW(menu, WM_KEYDOWN, chosen ? VK_RETURN : VK_ESCAPE, 0);
                for (int wait = 0; wait < 50 && IsWindowVisible(menu); ++wait) Sleep(20);
                while (IsWindowVisible(menu)) {  // a menu left open would block the test
                    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                    Sleep(200);
                }
            }
            done = true;
        });
        open();
        PumpProgramUntil(window, [&] { return done.load(); });
    }
    PumpPending();
    if (items)
        *items = texts;
    if (enabled)
        *enabled = states;
    return found;
}

}  // namespace qordale::test

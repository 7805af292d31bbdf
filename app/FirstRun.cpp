#include "FirstRun.h"

#include <vector>

#include "ClickHandlers.h"
#include "MainWindow.h"
#include "WinText.h"

namespace qordale {

namespace {
constexpr wchar_t kSection[] = L"data";
constexpr wchar_t kKey[] = L"open";
constexpr wchar_t kNoticeShown[] = L"no one";
constexpr DWORD kValueCapacity = 1024;
}  // namespace

std::wstring ProgramDirectory() {
    // The path can be longer than MAX_PATH; grow until it fits.
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size())
            break;
        path.resize(path.size() * 2);
    }
    std::wstring directory(path.data());
    const size_t slash = directory.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"." : directory.substr(0, slash);
}

void RunFirstRunTest(MainWindow& window) {
    const std::wstring settings = ProgramDirectory() + L"\\config.ini";
    wchar_t value[kValueCapacity] = L"";
    GetPrivateProfileStringW(kSection, kKey, L"", value, kValueCapacity, settings.c_str());
    window.Model().settingsValue = WideToGbk(value);
    SetWindowTextGbk(window.SettingsBox(), window.Model().settingsValue);
    if (!window.Model().settingsValue.empty())
        return;
    // A folder that cannot be written only means the notice comes again next time.
    WritePrivateProfileStringW(kSection, kKey, kNoticeShown, settings.c_str());
    OnAboutClicked(window);  // the notice is the About window, shown as by its button
}

}  // namespace qordale

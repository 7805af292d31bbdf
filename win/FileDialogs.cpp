#include "FileDialogs.h"

#include <commdlg.h>

#include <vector>

namespace qordale {

namespace {

// Room for long paths: the dialogs can return names beyond MAX_PATH.
constexpr DWORD kPathCapacity = 32768;

// The dialog asks about replacing the name it returns, extension included.
constexpr DWORD kSaveFlags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

std::optional<std::wstring> RunDialog(OPENFILENAMEW& dialog, bool save) {
    std::vector<wchar_t> path(kPathCapacity, L'\0');
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathCapacity;
    const BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!confirmed)
        return std::nullopt;
    return std::wstring(path.data());
}

}  // namespace

std::wstring Win32Filter(std::wstring_view barFilter) {
    std::wstring filter(barFilter);
    for (wchar_t& c : filter) {
        if (c == L'|')
            c = L'\0';
    }
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

std::optional<std::wstring> AskOpenFile(HWND owner, std::wstring_view barFilter) {
    const std::wstring filter = Win32Filter(barFilter);
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return RunDialog(dialog, false);
}

std::optional<std::wstring> AskSaveFile(HWND owner, const SaveDialogOptions& options) {
    const std::wstring filter = options.barFilter.empty() ? L"" : Win32Filter(options.barFilter);
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrDefExt = options.defaultExtension;
    // No path checks of the dialog's own: a folder that cannot be written is reported by
    // the write, with the system's reason.
    dialog.Flags = kSaveFlags;
    return RunDialog(dialog, true);
}

std::optional<TypedPath> AskSaveFileOfType(HWND owner, std::span<const FileType> types) {
    std::wstring filter;
    for (const FileType& type : types) {
        filter += type.description;
        filter += L'\0';
        filter += std::wstring(L"*.") + type.extension;
        filter += L'\0';
    }
    filter += L'\0';
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    // A default extension makes the dialog add the extension of the type chosen at the
    // time, not this one, to a name typed without any.
    dialog.lpstrDefExt = types.front().extension;
    dialog.Flags = kSaveFlags;
    std::optional<std::wstring> path = RunDialog(dialog, true);
    if (!path)
        return std::nullopt;
    const std::size_t type = dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= types.size()
                                 ? dialog.nFilterIndex - 1
                                 : 0;
    return TypedPath{std::move(*path), type};
}

}  // namespace qordale

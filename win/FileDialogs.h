#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qordale {

// A filter written as the designs write it, "description|pattern|description|pattern",
// in the form the common dialogs take: each part ended by NUL, the whole by one more.
std::wstring Win32Filter(std::wstring_view barFilter);

// The path the user confirmed, or nothing when the dialog was cancelled.
std::optional<std::wstring> AskOpenFile(HWND owner, std::wstring_view barFilter);

struct SaveDialogOptions {
    std::wstring_view barFilter;      // empty: no filter
    const wchar_t* defaultExtension;  // nullptr: the name is used as typed
};
// Asks before replacing an existing file.
std::optional<std::wstring> AskSaveFile(HWND owner, const SaveDialogOptions& options);

struct FileType {
    const wchar_t* description;  // as the filter list shows it
    const wchar_t* extension;    // without the dot
};
struct TypedPath {
    std::wstring path;
    std::size_t type;  // the index of the type chosen
};
// Asks for a file of one of `types`, the first preset. The type chosen decides: its
// extension is added to a name without one, before the dialog asks about replacing a file.
std::optional<TypedPath> AskSaveFileOfType(HWND owner, std::span<const FileType> types);

}  // namespace qordale

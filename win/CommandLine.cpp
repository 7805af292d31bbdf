#include "CommandLine.h"

#include <windows.h>

#include <shellapi.h>

namespace qordale {

namespace {

// A path given relative to the current folder, made full as the path label shows it.
std::wstring FullPath(const wchar_t* path) {
    const DWORD length = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path, length, full.data(), nullptr));
    return full;
}

}  // namespace

std::vector<std::wstring> CommandLineFiles() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::wstring> files;
    for (int i = 1; i < count; ++i) files.push_back(FullPath(arguments[i]));
    LocalFree(arguments);
    return files;
}

}  // namespace qordale

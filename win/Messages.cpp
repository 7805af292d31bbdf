/*
 * Builds message texts and shows them in modal boxes under the program's title. A failed save
 * passes through CannotSaveText to ShowError, which adds the wording from SystemReason.
 */
#include "Messages.h"

#include "ProgramTitle.h"

namespace qordale {

std::wstring SystemReason(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // A length of 0 means the system has no text for the code, so its number is shown instead;
    // buffer is then still null, which LocalFree accepts.
    std::wstring reason =
        length ? std::wstring(buffer, length) : L"错误代码 " + std::to_wstring(error);
    LocalFree(buffer);
    while (!reason.empty() &&
           (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return reason;
}

void ShowError(HWND owner, const std::wstring& what, DWORD error) {
    // An error of 0 means there is no system reason to give, so `what` stands alone.
    const std::wstring text = error ? what + L"\n\n" + SystemReason(error) : what;
    MessageBoxW(owner, text.c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
}

std::wstring CannotSaveText(const std::wstring& path) {
    return L"无法保存文件“" + path + L"”。";
}

void ShowSaveError(HWND owner, const std::wstring& path, DWORD error) {
    ShowError(owner, CannotSaveText(path), error);
}

void ShowWarning(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kProgramTitle, MB_OK | MB_ICONWARNING);
}

void ShowNote(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kProgramTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace qordale

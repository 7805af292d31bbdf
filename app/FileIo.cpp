/*
 * Reads whole files, and replaces files so that the target keeps its old content until the new one
 * is complete. ReplacingFile makes a temp file in the target's folder; WriteFileReplacing() fills
 * it with bytes, or Adopt() moves a finished file onto it. Commit() then renames it over the
 * target, and without a commit the destructor deletes it. Outcomes are Windows error codes, 0 for
 * success.
 */
#include "FileIo.h"

#include <algorithm>
#include <new>

namespace qordale {

namespace {

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (Valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now and reports the outcome, since a deferred write error can surface here.
    bool Close() {
        const bool closed = CloseHandle(handle_) != 0;
        // Keeps the destructor from closing the same handle a second time.
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

// ReadFile and WriteFile take a DWORD count, so larger contents go in pieces: 40 MiB as 16, 16 and
// 8.
constexpr DWORD kChunk = 16 * 1024 * 1024;

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    // A root keeps its slash: “C:\a.txt” gives “C:\”, because “C:” alone means the current folder
    // of that drive.
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

}  // namespace

DWORD ReadWholeFile(const std::wstring& path, std::string& bytes) {
    // Others may keep the file open for writing (the song-adding tool often does).
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return GetLastError();
    std::string content;
    try {
        // Above this limit resize() would throw std::length_error, which the catch below does not
        // take.
        if (static_cast<unsigned long long>(size.QuadPart) > content.max_size()) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        content.resize(static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    size_t done = 0;
    while (done < content.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, content.size() - done));
        DWORD got = 0;
        if (!ReadFile(file.Get(), content.data() + done, want, &got, nullptr))
            return GetLastError();
        if (got == 0)
            break;  // the file shrank while we read it
        done += got;
    }
    content.resize(done);
    // The caller's bytes change only here, so a failed read leaves them as they were.
    bytes = std::move(content);
    return 0;
}

ReplacingFile::~ReplacingFile() {
    if (!temp_.empty() && !committed_)
        DeleteFileW(temp_.c_str());
}

DWORD ReplacingFile::Create() {
    wchar_t temp[MAX_PATH];
    // Given 0 as its number, Windows picks an unused name and creates the file, which is why
    // Adopt() has to replace an existing one.
    if (!GetTempFileNameW(FolderOf(target_).c_str(), L"qdl", 0, temp))
        return GetLastError();
    temp_ = temp;
    return 0;
}

DWORD ReplacingFile::Adopt(const std::wstring& finished) {
    if (temp_.empty()) {
        if (DWORD error = Create())
            return error;
    }
    // The finished file may lie on another volume, so a copy is allowed here. Commit() does
    // without, as temp_ is in the target's own folder.
    if (!MoveFileExW(finished.c_str(), temp_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        return GetLastError();
    }
    return 0;
}

DWORD ReplacingFile::Commit() {
    if (!MoveFileExW(temp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return GetLastError();
    }
    committed_ = true;
    return 0;
}

DWORD WriteFileReplacing(const std::wstring& path, std::string_view bytes) {
    ReplacingFile replacing(path);
    if (DWORD error = replacing.Create())
        return error;
    // Declared after `replacing`, so an early return closes this unshared handle before the temp
    // file is deleted.
    Handle file(CreateFileW(replacing.TempPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return GetLastError();
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - done));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, want, &written, nullptr))
            return GetLastError();
        done += written;
    }
    if (!FlushFileBuffers(file.Get()))
        return GetLastError();
    // Closed before Commit(), since the handle shares nothing and would block the rename while
    // open.
    if (!file.Close())
        return GetLastError();
    return replacing.Commit();
}

}  // namespace qordale

#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "TrivialBuffer.h"

namespace qordale {

// Paths are taken as the dialogs give them, of any length.

// Reads a whole file, byte for byte, straight into the buffer that will hold it. On failure
// `bytes` is untouched and the system's error code is returned; 0 on success.
DWORD ReadWholeFile(const std::wstring& path, TrivialBuffer<char>& bytes);

// The size of a file (or 0 for a folder) without opening it, so that a file too large to
// read is refused before anything is read. 0 on success, else the system's error code.
DWORD FileSizeOf(const std::wstring& path, std::uint64_t& size);

// A temporary file in the target's folder that takes the place of the target only when
// Commit is called, so an existing file is never left half-written. Unless committed, the
// temporary file is removed when this object goes. A read-only target is refused with
// ERROR_ACCESS_DENIED before anything is written, as Windows refuses to replace it.
class ReplacingFile {
  public:
    explicit ReplacingFile(std::wstring target) : target_(std::move(target)) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    DWORD Create();  // makes the (empty) temporary file; 0 on success
    // Takes a finished file made elsewhere (moved, or copied across volumes) as the
    // temporary file; 0 on success.
    DWORD Adopt(const std::wstring& finished);
    const std::wstring& TempPath() const { return temp_; }
    DWORD Commit();  // replaces the target with the temporary file; 0 on success

  private:
    std::wstring target_;
    std::wstring temp_;
    bool committed_ = false;
};

// Writes `bytes` to `path` through a ReplacingFile. 0 on success, else the error code.
DWORD WriteFileReplacing(const std::wstring& path, std::string_view bytes);

// The folder Windows keeps temporary files in (GetTempPathW, which takes TMP, then TEMP, as
// they stand), as the user knows it: without the trailing backslash, unless it is a drive's
// root. Empty when the system gives none.
std::wstring TemporaryFolder();

// Whether `folder` can take new files of `bytes` in all, told before they are written: 0
// when it can; else ERROR_PATH_NOT_FOUND when it does not exist, ERROR_DIRECTORY when it is
// no folder, the error of making a file there (ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT, ...),
// or ERROR_DISK_FULL when it has less room free for this user. Leaves nothing in it.
DWORD CheckFolderRoom(const std::wstring& folder, std::uint64_t bytes);

}  // namespace qordale

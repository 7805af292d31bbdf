#include "FileIo.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "ScopedWin.h"
#include "WorkerPool.h"

namespace qordale {

namespace {

constexpr DWORD kChunk = 16 * 1024 * 1024;
constexpr int kNameAttempts = 0x10000;

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    const bool separated = folder.ends_with(L'\\') || folder.ends_with(L'/');
    return separated ? folder + name : folder + L"\\" + name;
}

// Beyond MAX_PATH, Windows opens a path only in its \\?\ form, and the dialogs return such
// paths; shorter ones are passed as given.
std::wstring SystemForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\"))
        return path;
    if (path.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + path.substr(2);
    if (path.size() > 2 && path[1] == L':' && path[2] == L'\\')
        return L"\\\\?\\" + path;
    return path;
}

std::wstring HexDigits(DWORD value) {
    constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
    return text;
}

// Makes a new file of a name no other file in `folder` has, opened for writing with the
// given attributes and flags. Named here, not by GetTempFileNameW: its MAX_PATH buffer cuts
// names in a long folder. 0 on success, else the system's error code.
DWORD CreateUniqueFile(const std::wstring& folder, DWORD flags, std::wstring& name,
                       ScopedHandle& file) {
    DWORD unique = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++unique) {
        std::wstring candidate = InFolder(folder, L"qdl" + HexDigits(unique) + L".tmp");
        file = ScopedHandle(CreateFileW(SystemForm(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, flags, nullptr));
        if (file.Valid()) {
            name = std::move(candidate);
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

}  // namespace

namespace {

// A file this large is read in parts on several threads, each into its own stretch of the
// buffer: their page faults and copies then overlap.
constexpr unsigned long long kPartedReadBytes = 8 << 20;
constexpr int kMostReadParts = 4;
constexpr std::size_t kPageBytes = 4096;

ScopedHandle OpenForReading(const std::wstring& path) {
    // Others may keep the file open for writing (the song-adding tool often does).
    return ScopedHandle(CreateFileW(SystemForm(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

struct ReadPart {
    std::size_t begin;
    std::size_t end;
    std::size_t done = 0;  // bytes read from begin
    DWORD error = 0;
};

// Reads [begin, end) of the file through a handle of its own, from that offset on.
void ReadPartOf(HANDLE file, char* buffer, ReadPart& part) {
    // Under wine a read into pages never touched takes a slow path, about half again as long
    // as the same read into touched ones; touching a byte of each page first costs nothing
    // anywhere, since the read would fault the pages in anyway.
    for (std::size_t at = part.begin; at < part.end; at += kPageBytes) buffer[at] = 0;
    while (part.begin + part.done < part.end) {
        const std::size_t at = part.begin + part.done;
        OVERLAPPED offset{};
        offset.Offset = static_cast<DWORD>(at);
        offset.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(at) >> 32);
        const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, part.end - at));
        DWORD got = 0;
        if (!ReadFile(file, buffer + at, want, &got, &offset)) {
            part.error = GetLastError();
            return;
        }
        if (got == 0)
            return;  // the file shrank while we read it
        part.done += got;
    }
}

}  // namespace

DWORD ReadWholeFile(const std::wstring& path, TrivialBuffer<char>& bytes) {
    ScopedHandle file = OpenForReading(path);
    if (!file.Valid())
        return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return GetLastError();
    const auto fileSize = static_cast<unsigned long long>(size.QuadPart);
    TrivialBuffer<char> content;
    std::vector<ReadPart> parts;
    try {
        if (fileSize > std::numeric_limits<std::size_t>::max())
            return ERROR_NOT_ENOUGH_MEMORY;
        // Not zero-filled: the read writes every byte.
        content.extend(static_cast<std::size_t>(fileSize));
        const int count = fileSize >= kPartedReadBytes ? kMostReadParts : 1;
        for (int part = 0; part < count; ++part) {
            parts.push_back(
                {content.size() / count * part,
                 part + 1 == count ? content.size() : content.size() / count * (part + 1)});
        }
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const std::function<void(int)> readPart = [&](int index) {
        ReadPart& part = parts[static_cast<std::size_t>(index)];
        if (index == 0) {
            ReadPartOf(file.Get(), content.data(), part);
            return;
        }
        ScopedHandle own = OpenForReading(path);
        if (!own.Valid()) {
            part.error = GetLastError();
            return;
        }
        ReadPartOf(own.Get(), content.data(), part);
    };
    RunOnWorkers(static_cast<int>(parts.size()), readPart);
    // What was read up to the first part that came short, as one read from the start gives.
    std::size_t length = 0;
    for (const ReadPart& part : parts) {
        if (part.error != 0)
            return part.error;
        length = part.begin + part.done;
        if (part.begin + part.done < part.end)
            break;
    }
    content.resize(length);
    bytes = std::move(content);
    return 0;
}

DWORD FileSizeOf(const std::wstring& path, std::uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(SystemForm(path).c_str(), GetFileExInfoStandard, &attributes))
        return GetLastError();
    size = std::uint64_t{attributes.nFileSizeHigh} << 32 | attributes.nFileSizeLow;
    return 0;
}

ReplacingFile::~ReplacingFile() {
    if (!temp_.empty() && !committed_)
        DeleteFileW(SystemForm(temp_).c_str());
}

DWORD ReplacingFile::Create() {
    // Windows refuses to replace a read-only file, where wine replaces it: refused here
    // before anything is written, so the outcome is the same on both.
    const DWORD attributes = GetFileAttributesW(SystemForm(target_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_ACCESS_DENIED;
    ScopedHandle file;
    return CreateUniqueFile(FolderOf(target_), FILE_ATTRIBUTE_NORMAL, temp_, file);
}

DWORD ReplacingFile::Adopt(const std::wstring& finished) {
    if (temp_.empty()) {
        if (DWORD error = Create())
            return error;
    }
    if (!MoveFileExW(SystemForm(finished).c_str(), SystemForm(temp_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        return GetLastError();
    }
    return 0;
}

DWORD ReplacingFile::Commit() {
    if (!MoveFileExW(SystemForm(temp_).c_str(), SystemForm(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return GetLastError();
    }
    committed_ = true;
    return 0;
}

std::wstring TemporaryFolder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
        folder.resize(length);
        length = GetTempPathW(length, folder.data());
    }
    folder.resize(length <= folder.size() ? length : 0);
    const bool driveRoot = folder.size() == 3 && folder[1] == L':';
    if (folder.size() > 1 && folder.ends_with(L'\\') && !driveRoot)
        folder.pop_back();
    return folder;
}

DWORD CheckFolderRoom(const std::wstring& folder, std::uint64_t bytes) {
    const DWORD attributes = GetFileAttributesW(SystemForm(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    // A folder may be there and still refuse new files; the probe goes when its handle does.
    std::wstring probe;
    ScopedHandle file;
    if (const DWORD error = CreateUniqueFile(
            folder, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, probe, file)) {
        return error;
    }
    file.Close();
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(SystemForm(InFolder(folder, L"")).c_str(), &available, nullptr,
                             nullptr)) {
        return GetLastError();
    }
    return available.QuadPart < bytes ? ERROR_DISK_FULL : 0;
}

DWORD WriteFileReplacing(const std::wstring& path, std::string_view bytes) {
    ReplacingFile replacing(path);
    if (DWORD error = replacing.Create())
        return error;
    ScopedHandle file(CreateFileW(SystemForm(replacing.TempPath()).c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return GetLastError();
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - done));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, want, &written, nullptr))
            return GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;  // a write that moves on no further would never end
        done += written;
    }
    if (!FlushFileBuffers(file.Get()))
        return GetLastError();
    if (!file.Close())
        return GetLastError();
    return replacing.Commit();
}

}  // namespace qordale

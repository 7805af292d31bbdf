#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FileIo.h"
#include "UiHarness.h"

namespace qordale {
namespace {

std::wstring Extended(const std::wstring& path) {
    return L"\\\\?\\" + path;
}

int EntriesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Extended(folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    do {
        const std::wstring name = found.cFileName;
        count += name != L"." && name != L"..";
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

std::string Read(const std::wstring& path) {
    TrivialBuffer<char> bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), 0u);
    return std::string(bytes.data(), bytes.size());
}

// A large file is read in parts on several threads, each at its own offset: every byte must
// land where it belongs, the parts' edges included.
TEST(FileIo, ALargeFileReadsBackByteForByte) {
    test::TempFolder folder;
    std::string bytes((9u << 20) + 12345, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    const std::wstring path = folder.File(L"large.txt");
    test::WriteFileBytes(path, bytes);
    EXPECT_TRUE(Read(path) == bytes);
    TrivialBuffer<char> missing;
    EXPECT_EQ(ReadWholeFile(folder.File(L"missing.txt"), missing), ERROR_FILE_NOT_FOUND);
}

// Nested folders under `folder` until the path is longer than MAX_PATH; removed with the
// object (the files in them first, by the test).
class FolderBeyondMaxPath {
  public:
    explicit FolderBeyondMaxPath(const test::TempFolder& folder)
        : root_(folder.Path()), path_(root_) {
        while (path_.size() <= MAX_PATH) {
            path_ += L"\\" + std::wstring(50, L'深');
            EXPECT_TRUE(CreateDirectoryW(Extended(path_).c_str(), nullptr));
        }
    }
    ~FolderBeyondMaxPath() {
        for (std::wstring deep = path_; deep.size() > root_.size(); deep.resize(deep.rfind(L'\\')))
            RemoveDirectoryW(Extended(deep).c_str());
    }
    const std::wstring& Path() const { return path_; }

  private:
    std::wstring root_;
    std::wstring path_;
};

// On Windows the save dialog returns paths beyond MAX_PATH (wine's dialog cannot take
// them); the file, its replacement and the temporary file beside it all go there.
TEST(FileIo, AFolderBeyondMaxPathTakesWritesAndReplacements) {
    test::TempFolder folder;
    const FolderBeyondMaxPath beyond(folder);
    const std::wstring& deep = beyond.Path();
    const std::wstring codes = deep + L"\\codes.txt";
    ASSERT_EQ(WriteFileReplacing(codes, "first\r\n"), 0u);
    ASSERT_EQ(WriteFileReplacing(codes, "second\r\n"), 0u);
    EXPECT_EQ(Read(codes), "second\r\n");

    // A file finished elsewhere, as the workbook is, taken over the target.
    const std::wstring finished = folder.File(L"finished.bin");
    test::WriteFileBytes(finished, "PK");
    const std::wstring workbook = deep + L"\\songs.xlsx";
    {
        ReplacingFile replacing(workbook);
        ASSERT_EQ(replacing.Adopt(finished), 0u);
        EXPECT_GT(replacing.TempPath().size(), static_cast<size_t>(MAX_PATH));
        ASSERT_EQ(replacing.Commit(), 0u);
    }
    EXPECT_EQ(Read(workbook), "PK");
    {
        ReplacingFile abandoned(workbook);
        ASSERT_EQ(abandoned.Create(), 0u);
        EXPECT_EQ(EntriesIn(deep), 3);
    }
    EXPECT_EQ(Read(workbook), "PK");
    EXPECT_EQ(EntriesIn(deep), 2) << "no temporary file left behind";
    DeleteFileW(Extended(codes).c_str());
    DeleteFileW(Extended(workbook).c_str());
}

// The size is had without reading: a sparse file beyond 4 GB, also at a path beyond MAX_PATH
// (which wine takes in either form, Windows only in its \\?\ form).
TEST(FileIo, FileSizeWithoutReading) {
    test::TempFolder folder;
    const FolderBeyondMaxPath beyond(folder);
    const std::wstring& deep = beyond.Path();
    const std::uint64_t fiveGigabytes = std::uint64_t{5} << 30;
    for (const std::wstring& path : {folder.File(L"huge.txt"), deep + L"\\huge.txt"}) {
        test::WriteSparseFile(Extended(path), fiveGigabytes);
        std::uint64_t size = 0;
        EXPECT_EQ(FileSizeOf(path, size), 0u);
        EXPECT_EQ(size, fiveGigabytes);
        DeleteFileW(Extended(path).c_str());
    }
    std::uint64_t size = 1;
    EXPECT_EQ(FileSizeOf(folder.Path(), size), 0u);
    EXPECT_EQ(size, 0u) << "a folder";
    EXPECT_EQ(FileSizeOf(folder.File(L"missing.txt"), size),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace qordale

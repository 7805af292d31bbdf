/*
 * Looks up one entry's size by reading a zip file from its end. ZipEntrySize loads the tail, scans
 * it backwards for the end record and takes from it the place and size of the central directory,
 * which FindEntry then walks record by record. Those numbers come from the file itself, so they
 * are checked against the bytes at hand before use, and a failed read or check gives nullopt.
 */
#include "ZipDirectory.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace qordale {

namespace {

// Record layouts from PKWARE's APPNOTE.TXT, sections 4.3.12 and 4.3.16.
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEntryFixedSize = 46;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr long kEndFixedSize = 22;
constexpr long kLongestComment = 0xffff;

using Bytes = std::vector<unsigned char>;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint32_t Little(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    // From the last byte down, as the lowest comes first: 50 4b 01 02 gives 0x02014b50.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// The size of `bytes` says how much to read; a short read counts as failure.
bool ReadAt(std::FILE* file, long offset, Bytes& bytes) {
    return std::fseek(file, offset, SEEK_SET) == 0 &&
           std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

std::optional<std::uint32_t> FindEntry(const Bytes& directory, std::string_view name) {
    std::size_t at = 0;
    while (directory.size() - at >= kEntryFixedSize &&
           Little(directory, at, 4) == kEntrySignature) {
        const std::size_t nameSize = Little(directory, at + 28, 2);
        const std::size_t next = at + kEntryFixedSize + nameSize + Little(directory, at + 30, 2) +
                                 Little(directory, at + 32, 2);
        // Checked before the name is viewed; it also keeps `at` within the directory, so the
        // unsigned subtraction in the loop condition cannot wrap.
        if (next > directory.size())
            return std::nullopt;
        const std::string_view entryName(
            reinterpret_cast<const char*>(directory.data() + at + kEntryFixedSize), nameSize);
        if (entryName == name)
            return Little(directory, at + 24, 4);
        at = next;
    }
    return std::nullopt;
}

// Windows opens names in its ANSI code page unless asked in UTF-16.
std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

std::optional<std::uint32_t> ZipEntrySize(const std::filesystem::path& path,
                                          std::string_view name) {
    const std::unique_ptr<std::FILE, CloseFile> file(OpenForReading(path));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < kEndFixedSize)
        return std::nullopt;

    // The end record closes the file, followed only by an archive comment, whose length it
    // gives: a signature elsewhere is part of a comment.
    Bytes tail(static_cast<std::size_t>(std::min(size, kEndFixedSize + kLongestComment)));
    const long tailStart = size - static_cast<long>(tail.size());
    if (!ReadAt(file.get(), tailStart, tail))
        return std::nullopt;
    // Backwards from the last place a whole record fits; `at` is signed so that the loop can end
    // below 0. In a 100-byte file with a 10-byte comment the record is found at 68, as 68 + 22 +
    // 10 = 100.
    for (long at = static_cast<long>(tail.size()) - kEndFixedSize; at >= 0; --at) {
        const auto end = static_cast<std::size_t>(at);
        if (Little(tail, end, 4) != kEndSignature ||
            end + kEndFixedSize + Little(tail, end + 20, 2) != tail.size()) {
            continue;
        }
        const std::uint32_t directorySize = Little(tail, end + 12, 4);
        const std::uint32_t directoryOffset = Little(tail, end + 16, 4);
        const auto endOffset = static_cast<std::uint32_t>(tailStart + at);
        // The directory must end at or before the end record, which also bounds the allocation
        // below. Subtracting avoids a sum that could wrap in 32 bits: offset 10 plus size
        // 0xffffffff would give 9.
        if (directoryOffset > endOffset || directorySize > endOffset - directoryOffset) {
            return std::nullopt;
        }
        Bytes directory(directorySize);
        if (!ReadAt(file.get(), static_cast<long>(directoryOffset), directory)) {
            return std::nullopt;
        }
        return FindEntry(directory, name);
    }
    return std::nullopt;
}

}  // namespace qordale

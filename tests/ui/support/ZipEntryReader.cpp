/*
 * Reads a whole zip file into memory and extracts one entry by name. It finds the end record,
 * walks the central directory to the matching name, then follows that entry to its local header
 * and data, which are copied or inflated.
 */
#include "ZipEntryReader.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "UiHarness.h"

namespace qordale::test {

namespace {

// Reads a little-endian number from its highest byte down: bytes 34 12 with width 2 give 0x1234.
// The caller checks the range.
std::uint32_t Le(const std::string& bytes, size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

std::optional<std::string> Inflate(const std::string& bytes, size_t at, size_t packed,
                                   size_t size) {
    std::string out(size, '\0');
    // Negative window bits select raw deflate, since zip entries carry no zlib header.
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
    stream.avail_in = static_cast<uInt>(packed);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(size);
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The output buffer has exactly the size the directory states, so a stream that is cut short
    // or needs more room fails here.
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> ReadZipEntry(const std::wstring& path, const std::string& name) {
    const std::string zip = ReadFileBytes(path);
    // Searched from the back, as the end record closes the file; its fixed part is 22 bytes.
    const size_t end = zip.rfind("PK\x05\x06");
    if (end == std::string::npos || end + 22 > zip.size())
        return std::nullopt;
    size_t entry = Le(zip, end + 16, 4);
    const std::uint32_t entries = Le(zip, end + 10, 2);
    for (std::uint32_t i = 0; i < entries && entry + 46 <= zip.size(); ++i) {
        const std::uint32_t method = Le(zip, entry + 10, 2);
        const std::uint32_t packed = Le(zip, entry + 20, 4);
        const std::uint32_t size = Le(zip, entry + 24, 4);
        const std::uint32_t nameLength = Le(zip, entry + 28, 2);
        const std::uint32_t extra = Le(zip, entry + 30, 2);
        const std::uint32_t comment = Le(zip, entry + 32, 2);
        const std::uint32_t local = Le(zip, entry + 42, 4);
        if (zip.compare(entry + 46, nameLength, name) == 0) {
            // The local header's own name and extra lengths are used, because its extra field can
            // differ from the directory's.
            const size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
            if (data + packed > zip.size())
                return std::nullopt;
            if (method == 0)
                return zip.substr(data, size);
            return Inflate(zip, data, packed, size);
        }
        entry += 46 + nameLength + extra + comment;
    }
    return std::nullopt;
}

}  // namespace qordale::test

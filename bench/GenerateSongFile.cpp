// Writes a generated song-search file: qordale_gensongs <line count> <seed> <output path>.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "SongFileGenerator.h"

namespace {

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is checked too: "12x" would otherwise pass as 12. Empty text is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Through a temporary file and a replace, so a failed write never leaves half a file.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a disk that fills up at the last moment shows
        // in the stream's state tested next.
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", temporary.string().c_str());
            return false;
        }
    }
    std::error_code error;
    // The temporary file lies beside the target, so the rename stays within one directory and
    // takes the place of an existing file.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "cannot replace %s: %s\n", path.string().c_str(),
                     error.message().c_str());
        // This call overwrites the error, so the message has to be printed before it.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int lineCount = 0;
    std::uint64_t seed = 0;
    // The argument count is tested first, so the parsing never reads a missing argument. Zero
    // lines are accepted and give an empty file.
    if (argc != 4 || !ParseNumber(argv[1], lineCount) || lineCount < 0 ||
        !ParseNumber(argv[2], seed)) {
        std::fprintf(stderr, "usage: %s <line count> <seed> <output path>\n", argv[0]);
        return 2;
    }
    const qordale::GeneratedSongFile file = qordale::GenerateSongFile(lineCount, seed);
    if (!WriteWhole(argv[3], file.text))
        return 1;
    std::printf("%d lines, %zu bytes: %d records, %zu short lines (first: line %zu)\n", lineCount,
                file.text.size(), file.records, file.shortLines, file.firstShortLine);
    return 0;
}

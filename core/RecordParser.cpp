#include "RecordParser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "GbkCharacters.h"

namespace qordale {

namespace {

constexpr int kUsedFieldCount = 9;
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kTypicalLineBytes = 48;
using Fields = std::array<std::string_view, kUsedFieldCount>;

// Byte-wise: no GBK character contains CR or LF, so CR LF always ends a line.
std::size_t FindLineBreak(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const void* cr = std::memchr(text.data() + from, '\r', text.size() - from);
        if (cr == nullptr)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
        if (at + 1 < text.size() && text[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return text.size();
}

struct SplitLine {
    int fieldCount;        // at most nine: later fields are not looked at
    std::size_t nextLine;  // past the end of the text after the last line
};

// Splits the line that starts at `from` into its first nine fields. A "||" counts only where
// a character starts, so a double-byte character whose second byte is 0x7C (東 is 0x96 0x7C)
// stays whole at a field's end. One pass finds the line's end too.
SplitLine SplitFields(std::string_view text, std::size_t from, Fields& fields) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    int count = 0;
    std::size_t fieldStart = from;
    std::size_t i = from;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsGbkLeadByte(byte)) {
            // A lead byte never takes the CR of a line break. Stepping one byte is right for a
            // lone CR as well, which is then an ordinary byte like any second byte.
            i += i + 1 < size && bytes[i + 1] == '\r' ? 1 : 2;
        } else if (byte == '|' && i + 1 < size && bytes[i + 1] == '|') {
            fields[count++] = std::string_view(bytes + fieldStart, i - fieldStart);
            i += 2;
            fieldStart = i;
            if (count == kUsedFieldCount) {
                return {count, FindLineBreak(text, i) + kLineBreak.size()};
            }
        } else if (byte == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
            break;
        } else {
            ++i;
        }
    }
    const std::size_t lineEnd = std::min(i, size);
    // The last piece counts even when empty: a line ending in "||" has an empty last field.
    fields[count++] = std::string_view(bytes + fieldStart, lineEnd - fieldStart);
    return {count, lineEnd + kLineBreak.size()};
}

}  // namespace

SongTextSummary ParseSongText(std::string_view text, SongTable& table) {
    table.Clear();
    // A record's cells never outgrow its line: the eight separators it drops are longer
    // than the five CR LF it adds. So the text's size bounds the arena. The row count is
    // a guess from a typical line's length; the table grows past it if need be, and gives
    // back what is left over at the end, both without copying.
    table.Reserve(text.size() / kTypicalLineBytes + 1, text.size());

    SongTextSummary summary;
    Fields fields;
    std::size_t lineNumber = 0;
    for (std::size_t lineStart = 0; lineStart < text.size();) {
        ++lineNumber;
        const SplitLine line = SplitFields(text, lineStart, fields);
        lineStart = line.nextLine;
        if (line.fieldCount < kUsedFieldCount) {
            if (summary.skippedLines++ == 0)
                summary.firstSkippedLine = lineNumber;
            continue;
        }
        if (!table.AppendRecord({fields[1], fields[3], fields[8], fields[6], fields[7]},
                                kLineBreak)) {
            summary.tableFull = true;
            break;
        }
        ++summary.records;
    }
    table.ShrinkToFit();
    return summary;
}

}  // namespace qordale

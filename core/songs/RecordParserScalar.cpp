// The byte-by-byte split, for CPUs without SSE2 and as the reference the SSE2 split must match.
#include <cstring>

#include "GbkCharacters.h"
#include "RecordParserLines.h"

namespace qordale::parser {

namespace {

// Byte-wise: no GBK character contains CR or LF, so CR LF always ends a line.
const char* FindLineBreak(const char* from, const char* end) {
    while (from < end) {
        const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(end - from));
        if (cr == nullptr)
            break;
        const char* at = static_cast<const char*>(cr);
        if (at + 1 < end && at[1] == '\n')
            return at;
        from = at + 1;
    }
    return end;
}

struct SplitLine {
    int fieldCount;  // at most nine: later fields are not looked at
    const char* nextLine;
};

// Where the line after the one whose content ends at `lineEnd` starts.
const char* NextLine(const char* lineEnd, const char* end) {
    return lineEnd == end ? end : lineEnd + kCellEnd.size();
}

// Splits the line that starts at `from` into its first nine fields. A "||" counts only where
// a character starts, so a double-byte character whose second byte is 0x7C (東 is 0x96 0x7C)
// stays whole at a field's end. One pass finds the line's end too.
SplitLine SplitFields(const char* from, const char* end, Fields& fields) {
    int count = 0;
    const char* fieldStart = from;
    const char* i = from;
    while (i < end) {
        const auto byte = static_cast<unsigned char>(*i);
        if (IsGbkLeadByte(byte)) {
            // A lead byte never takes the CR of a line break. Stepping one byte is right for a
            // lone CR as well, which is then an ordinary byte like any second byte.
            i += end - i >= 2 && i[1] != '\r' ? 2 : 1;
        } else if (byte == '|' && i + 1 < end && i[1] == '|') {
            fields[count++] =
                std::string_view(fieldStart, static_cast<std::size_t>(i - fieldStart));
            i += 2;
            fieldStart = i;
            if (count == kUsedFieldCount)
                return {count, NextLine(FindLineBreak(i, end), end)};
        } else if (byte == '\r' && i + 1 < end && i[1] == '\n') {
            break;
        } else {
            ++i;
        }
    }
    // The last piece counts even when empty: a line ending in "||" has an empty last field.
    fields[count++] = std::string_view(fieldStart, static_cast<std::size_t>(i - fieldStart));
    return {count, NextLine(i, end)};
}

}  // namespace

template <class Sink>
void SplitLinesScalar(const char* begin, const char* end, Sink& sink) {
    Fields fields;
    for (const char* line = begin; line < end;) {
        const SplitLine split = SplitFields(line, end, fields);
        if (!sink.Line(fields, split.fieldCount))
            return;
        line = split.nextLine;
    }
}

template void SplitLinesScalar(const char*, const char*, RecordCounter&);
template void SplitLinesScalar(const char*, const char*, RecordWriter&);
template void SplitLinesScalar(const char*, const char*, FirstLineFields&);

}  // namespace qordale::parser

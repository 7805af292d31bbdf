#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

namespace qordale {

// One code of a list, and the line it stands on (1-based; CR LF, LF and CR each end a line).
struct ListedCode {
    std::string_view code;
    std::size_t line;
};

struct CodeList {
    // False for bytes that no text holds (a NUL, or a control character other than tab, CR
    // and LF): a picture, a workbook. No code is read from them.
    bool isText = true;
    std::vector<ListedCode> codes;  // in the order of the list
};

// Reads the codes of a GBK text, one a line, in whichever form the user brings them: the
// program's code export or a list typed by hand (the line is the code), a tab-separated text
// such as the detail export or a spreadsheet's rows, a CSV (the first field, unquoted), or a
// song-search text (field 1 of a line of nine fields, as Analyze takes it, untrimmed). Spaces
// and tabs around a line and around a first field are dropped; lines that give no code are
// skipped. A first code "编码" is the header of a detail export, and skipped too.
// The codes point into `text`, which a quoted field is unquoted in (it only gets shorter).
CodeList ReadCodeList(std::span<char> text);

// The same for a file's bytes, found and converted to GBK as a song file's are, in place:
// the codes point into `bytes`. A NUL in a GBK or UTF-8 file makes it no text.
CodeList ReadCodeListFile(std::span<char> bytes, const Utf16ToGbk& toGbk);

}  // namespace qordale

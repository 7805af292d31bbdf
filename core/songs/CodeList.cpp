#include "CodeList.h"

#include "DetailRows.h"
#include "RecordParser.h"

namespace qordale {

namespace {

// Tab, comma, quote and space are below 0x40, so no GBK character holds them as its second
// byte: they can be looked for byte by byte. "|" can be a second byte, so song-search lines
// are split by the parser's own rules.

bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A field in CSV quotes, which start `field`: what stands between them, a doubled quote
// standing for one, written over the field's own bytes. What follows the closing quote is
// not looked at; an unclosed field runs to the end of the line.
std::string_view Unquoted(std::span<char> field) {
    char* out = field.data();
    for (std::size_t at = 1; at < field.size(); ++at) {
        if (field[at] == '"') {
            if (at + 1 >= field.size() || field[at + 1] != '"')
                break;
            ++at;
        }
        *out++ = field[at];
    }
    return {field.data(), static_cast<std::size_t>(out - field.data())};
}

// The code a line gives; empty when it gives none.
std::string_view CodeOfLine(std::span<char> line) {
    const std::string_view text = Trimmed({line.data(), line.size()});
    if (text.empty())
        return {};
    if (text.find("||") != std::string_view::npos) {
        if (const std::optional<std::string_view> code = RecordCode(text))
            return *code;
    }
    if (text.front() == '"') {
        const auto start = static_cast<std::size_t>(text.data() - line.data());
        return Unquoted(line.subspan(start, text.size()));
    }
    return Trimmed(text.substr(0, text.find_first_of("\t,")));
}

bool IsControl(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n';
}

}  // namespace

CodeList ReadCodeList(std::span<char> text) {
    CodeList list;
    const std::string_view header = kSongColumnNamesGbk[kCodeColumn];
    bool first = true;
    std::size_t line = 0;
    std::size_t begin = 0;
    const std::size_t size = text.size();
    for (std::size_t at = 0; at <= size; ++at) {
        if (at < size) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte >= 0x20 || byte == '\t')
                continue;
            if (IsControl(byte))
                return {.isText = false, .codes = {}};
        }
        ++line;
        const std::string_view code = CodeOfLine(text.subspan(begin, at - begin));
        if (!code.empty()) {
            if (!first || code != header)
                list.codes.push_back({code, line});
            first = false;
        }
        if (at + 1 < size && text[at] == '\r' && text[at + 1] == '\n')
            ++at;
        begin = at + 1;
    }
    return list;
}

CodeList ReadCodeListFile(std::span<char> bytes, const Utf16ToGbk& toGbk) {
    const DetectedEncoding detected = DetectTextEncoding({bytes.data(), bytes.size()});
    // A song file's text quietly ends at a NUL; a NUL in a list says the file is no text.
    const bool utf16 =
        detected.encoding == TextEncoding::kUtf16Le || detected.encoding == TextEncoding::kUtf16Be;
    if (!utf16 && detected.textEnd < bytes.size())
        return {.isText = false, .codes = {}};
    const TextConversion conversion = ConvertToGbkText(bytes, toGbk);
    return ReadCodeList(bytes.first(conversion.size));
}

}  // namespace qordale

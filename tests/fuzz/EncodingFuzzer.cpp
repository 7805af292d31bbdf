// libFuzzer entry point: any bytes, taken as a loaded file, must convert to GBK without a fault,
// within their own buffer. Where glibc's iconv can decode the text too, the chunked conversion
// must give what converting one character at a time gives.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace {

using qordale::TextEncoding;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A stand-in for code page 936 that keeps its contract: ASCII stays, other characters of the
// basic plane take two bytes, and every fifth one has no form.
bool EncodeUnit(char16_t unit, std::string& gbk) {
    if (unit < 0x80) {
        gbk += static_cast<char>(unit);
        return true;
    }
    if (unit % 5 == 0 || (unit >= 0xD800 && unit <= 0xDFFF))
        return false;
    gbk += static_cast<char>(0x81 + unit % 126);
    gbk += static_cast<char>(0x40 + unit % 190);
    return true;
}

bool Encode(std::u16string_view text, std::string& gbk) {
    bool complete = true;
    for (char16_t unit : text) {
        if (!EncodeUnit(unit, gbk)) {
            gbk += '?';
            complete = false;
        }
    }
    return complete;
}

// The text as UTF-16, up to its first NUL character; false where iconv finds it malformed.
bool DecodeWithIconv(const char* from, std::string_view text, std::u16string& units) {
    iconv_t descriptor = iconv_open("UTF-16LE", from);
    Require(descriptor != reinterpret_cast<iconv_t>(-1));
    std::string out(text.size() * 2 + 2, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* cursor = out.data();
    std::size_t outLeft = out.size();
    const bool decoded = iconv(descriptor, &in, &inLeft, &cursor, &outLeft) != std::size_t(-1);
    iconv_close(descriptor);
    units.assign(reinterpret_cast<const char16_t*>(out.data()), (out.size() - outLeft) / 2);
    units = units.substr(0, units.find(u'\0'));
    return decoded;
}

struct Reference {
    std::string gbk;
    std::size_t replaced = 0;
    std::size_t firstReplacedLine = 0;
};

Reference OneCharacterAtATime(std::u16string_view units) {
    Reference reference;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size();
        if (pair || !EncodeUnit(units[i], reference.gbk)) {
            if (reference.replaced++ == 0) {
                std::size_t line = 1;
                for (std::size_t at = reference.gbk.find("\r\n"); at != std::string::npos;
                     at = reference.gbk.find("\r\n", at + 2)) {
                    ++line;
                }
                reference.firstReplacedLine = line;
            }
            reference.gbk += '?';
            i += pair ? 1 : 0;
        }
    }
    return reference;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks a byte-order mark, so that every decoder is reached often.
    if (size == 0)
        return 0;
    const std::string_view boms[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    const std::string input = std::string(boms[data[0] % 4]) +
                              std::string(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string bytes = input;
    const qordale::TextConversion report = qordale::ConvertToGbkText(bytes, Encode);

    Require(bytes.size() <= input.size());
    Require(bytes.find('\0') == std::string::npos);
    Require((report.replaced == 0) == (report.firstReplacedLine == 0));
    if (report.encoding == TextEncoding::kGbk) {
        Require(input.compare(0, bytes.size(), bytes) == 0);
        Require(bytes.size() == input.size() || input[bytes.size()] == '\0');
        return 0;
    }
    const std::string_view text =
        std::string_view(input).substr(qordale::DetectTextEncoding(input).textBegin);
    std::u16string units;
    const bool decoded =
        report.encoding == TextEncoding::kUtf8
            ? DecodeWithIconv("UTF-8", text.substr(0, text.find('\0')), units)
            : text.size() % 2 == 0 &&
                  DecodeWithIconv(
                      report.encoding == TextEncoding::kUtf16Le ? "UTF-16LE" : "UTF-16BE", text,
                      units);
    if (!decoded)
        return 0;  // malformed somewhere: iconv gives up where the conversion replaces
    const Reference reference = OneCharacterAtATime(units);
    Require(bytes == reference.gbk);
    Require(report.replaced == reference.replaced);
    Require(report.firstReplacedLine == reference.firstReplacedLine);
    return 0;
}

#include "GbkDecode.h"

#include "GbkCharacters.h"
#include "WinText.h"

namespace qordale {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
// Converted in chunks so that one bad byte costs its chunk the slow way, not the whole text.
constexpr std::size_t kChunkBytes = 64 * 1024;

wchar_t DecodeOne(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1 && first < 0x80)
        return first;
    wchar_t wide = 0;
    const int converted = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, character.data(),
                                              static_cast<int>(character.size()), &wide, 1);
    return converted == 1 ? wide : kReplacement;
}

}  // namespace

void DecodeGbk(std::string_view gbk, wchar_t* out) {
    std::size_t begin = 0;
    while (begin < gbk.size()) {
        std::size_t end = begin;
        int chars = 0;
        while (end < gbk.size() && end - begin < kChunkBytes) {
            end += GbkCharLength(gbk, end);
            ++chars;
        }
        // The whole chunk at once when every character is valid and gives one unit;
        // otherwise (the call fails or counts differently) character by character.
        const int converted =
            MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data() + begin,
                                static_cast<int>(end - begin), out, chars);
        if (converted == chars) {
            out += chars;
        } else {
            for (std::size_t at = begin; at < end;) {
                const std::size_t length = GbkCharLength(gbk, at);
                *out++ = DecodeOne(gbk.substr(at, length));
                at += length;
            }
        }
        begin = end;
    }
}

std::wstring DecodeGbk(std::string_view gbk) {
    std::wstring wide(GbkCharCount(gbk), L'\0');
    DecodeGbk(gbk, wide.data());
    return wide;
}

}  // namespace qordale

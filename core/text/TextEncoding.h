#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qordale {

enum class TextEncoding { kGbk, kUtf8, kUtf16Le, kUtf16Be };

struct DetectedEncoding {
    TextEncoding encoding;
    std::size_t textBegin;  // past the byte-order mark
    // Where the text ends: at the first NUL byte for GBK and UTF-8 (no multi-byte character of
    // either holds one); the end of the bytes for UTF-16, whose NUL is judged once decoded.
    std::size_t textEnd;
};

// A byte-order mark decides; without one, a text that is valid UTF-8 and holds at least one
// multi-byte sequence is UTF-8, and anything else is GBK. Real GBK text is almost never valid
// UTF-8: its lead bytes 0x81-0xC1 and 0xF5-0xFE can never start a UTF-8 sequence. One pass,
// which for GBK usually stops at the first Chinese character, and then a search for NUL.
DetectedEncoding DetectTextEncoding(std::string_view bytes);

// Appends the GBK form of `text` (UTF-16, never a split surrogate pair) to `gbk`. False when a
// character has no GBK form; what was appended then does not matter. The core has no code page
// tables of its own, so the platform supplies this (code page 936 on Windows).
using Utf16ToGbk = std::function<bool(std::u16string_view text, std::string& gbk)>;

struct TextConversion {
    TextEncoding encoding = TextEncoding::kGbk;
    std::size_t size = 0;               // the text's bytes, at the start of the buffer
    std::size_t replaced = 0;           // characters that became "?"
    std::size_t firstReplacedLine = 0;  // 1-based, lines ending at CR LF; 0 when none
};

// Turns a file's bytes into the program's text, in place, and gives its size: the caller cuts
// the buffer there. GBK bytes are only cut at their first NUL, never copied or moved; UTF-8
// and UTF-16 are converted to GBK, and end at their first NUL character. A character without
// a GBK form and a byte sequence that is no character each become "?". The GBK goes over the
// bytes it comes from, so memory beyond `bytes` stays small (the work goes in chunks of a few
// thousand characters); a character whose GBK form would run into the bytes not yet read
// becomes "?" too, which code page 936 never causes: its forms are never longer than the
// UTF-8 or UTF-16 they come from.
TextConversion ConvertToGbkText(std::span<char> bytes, const Utf16ToGbk& toGbk);

// The same for a whole buffer (a std::string, a TrivialBuffer<char>), which is then cut to the
// text; the capacity stays, nothing moves.
template <typename Buffer>
TextConversion ConvertToGbkText(Buffer& bytes, const Utf16ToGbk& toGbk) {
    const TextConversion conversion =
        ConvertToGbkText(std::span<char>(bytes.data(), bytes.size()), toGbk);
    bytes.resize(conversion.size);
    return conversion;
}

}  // namespace qordale

#include "TextEncoding.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteScan.h"

namespace qordale {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::size_t kChunkUnits = 16384;

struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;  // for an invalid sequence, its longest valid start (at least 1 byte)
    bool valid;
};

// The sequence at `at`, whose lead byte is 0x80 or above, checked as strictly as the Unicode
// standard's table of well-formed sequences: no overlong forms, no surrogates, nothing past
// U+10FFFF.
Utf8Sequence DecodeUtf8(std::string_view text, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char lead = bytes[at];
    // Chinese characters take three bytes: their common case in one test.
    if ((lead & 0xF0) == 0xE0 && text.size() - at >= 3 && (bytes[at + 1] & 0xC0) == 0x80 &&
        (bytes[at + 2] & 0xC0) == 0x80) {
        const char32_t codePoint =
            (lead & 0x0F) << 12 | (bytes[at + 1] & 0x3F) << 6 | (bytes[at + 2] & 0x3F);
        if (codePoint >= 0x800 && (codePoint & 0xF800) != 0xD800)
            return {codePoint, 3, true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size() || bytes[at + i] < low || bytes[at + i] > high)
            return {0, i, false};
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (bytes[at + i] & 0x3F);
    }
    return {codePoint, length, true};
}

// Eight ASCII bytes, none of them NUL, are the common case of every song file.
bool PlainAscii(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    const std::uint64_t zeroBytes = (word - 0x0101010101010101) & ~word & kHighBits;
    return ((word & kHighBits) | zeroBytes) == 0;
}

std::size_t FindNul(std::string_view bytes, std::size_t from) {
    const std::size_t nul = FindByte(bytes, from, '\0');
    return nul == std::string_view::npos ? bytes.size() : nul;
}

std::size_t CountLineBreaks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
        const void* cr = std::memchr(text.data() + from, '\r', text.size() - from);
        if (cr == nullptr)
            return count;
        from = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) + 1;
        if (from < text.size() && text[from] == '\n')
            ++count;
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr std::size_t kCodePoints = 0x110000;

char32_t CodePointOf(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Puts `codePoint` at `out` as one unit or a surrogate pair; returns how many units.
std::size_t PutUnits(char32_t codePoint, char16_t* out) {
    if (codePoint < 0x10000) {
        out[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    codePoint -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

// Writes GBK over the source bytes it comes from. Every character's output is at most as long
// as its source, so the write position never passes the bytes still to be decoded.
//
// A chunk the encoder refuses is halved until the refused character stands alone, which costs
// a few calls per character. Each character found so is remembered, and the decoders put "?"
// in its place from then on (Refused, ReplaceRefused), so that a file with the same missing
// character on every line converts its chunks in one call each, like a clean file: only the
// first of each distinct character is searched for. The result is the same, since the
// encoder answers for each character alone (code page 936 keeps no state), and "?" is what a
// refused character became. SourceBytes counts one byte for such a "?", fewer than it stands
// for, which can only make the room it finds for a halved chunk smaller than it is; an encoder
// that never outgrows its source, as code page 936, never meets that bound.
class InPlaceGbkWriter {
  public:
    InPlaceGbkWriter(std::span<char> bytes, std::size_t sourceBegin, bool utf16Source,
                     const Utf16ToGbk& toGbk, TextConversion& report)
        : bytes_(bytes),
          toGbk_(toGbk),
          report_(report),
          utf16Source_(utf16Source),
          chunkBegin_(sourceBegin) {}

    // Units decoded from the source bytes up to `sourceEnd`, never half a surrogate pair.
    void Write(std::u16string_view units, std::size_t sourceEnd) {
        if (!units.empty())
            Encode(units, chunkBegin_, sourceEnd);
        chunkBegin_ = sourceEnd;
    }

    // Source bytes up to `sourceEnd` that form no character.
    void WriteInvalid(std::size_t sourceEnd) {
        WriteReplacement();
        chunkBegin_ = sourceEnd;
    }

    void Finish() { report_.size = written_; }

    // Whether the encoder has refused `codePoint` before. Always false until it refuses one,
    // at the cost of one test per character.
    bool Refused(char32_t codePoint) const {
        return !refused_.empty() && (refused_[codePoint >> 3] >> (codePoint & 7) & 1) != 0;
    }

    // Counts a refused character that a decoder has put into its units as "?". The first
    // replacement, which gives the line, was written before any character could be known.
    void ReplaceRefused() { ++report_.replaced; }

  private:
    // How many source bytes `units` came from: the units tell, so no offsets need keeping.
    std::size_t SourceBytes(std::u16string_view units) const {
        if (utf16Source_)
            return 2 * units.size();
        std::size_t bytes = 0;
        for (const char16_t unit : units) {
            bytes += unit < 0x80                                     ? 1
                     : unit < 0x800                                  ? 2
                     : IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 2
                                                                     : 3;
        }
        return bytes;
    }

    // A chunk with a character the encoder cannot take is halved until that character stands
    // alone, so a clean chunk costs one call and each character not yet known a few more.
    void Encode(std::u16string_view units, std::size_t sourceBegin, std::size_t sourceEnd) {
        scratch_.clear();
        const bool encoded = toGbk_(units, scratch_);
        if (encoded && written_ + scratch_.size() <= sourceEnd) {
            std::memcpy(bytes_.data() + written_, scratch_.data(), scratch_.size());
            written_ += scratch_.size();
            return;
        }
        if (units.size() == 1 || (units.size() == 2 && IsHighSurrogate(units[0]))) {
            // One that only outgrew its source is no refusal: it may fit elsewhere.
            if (!encoded)
                Remember(units.size() == 1 ? units[0] : CodePointOf(units[0], units[1]));
            WriteReplacement();
            return;
        }
        std::size_t middle = units.size() / 2;
        if (IsLowSurrogate(units[middle]))
            ++middle;
        const std::size_t split = sourceBegin + SourceBytes(units.substr(0, middle));
        Encode(units.substr(0, middle), sourceBegin, split);
        Encode(units.substr(middle), split, sourceEnd);
    }

    void Remember(char32_t codePoint) {
        if (refused_.empty())
            refused_.assign(kCodePoints / 8, 0);  // 136 KB, once
        refused_[codePoint >> 3] |= static_cast<std::uint8_t>(1u << (codePoint & 7));
    }

    void WriteReplacement() {
        if (report_.replaced++ == 0) {
            report_.firstReplacedLine =
                1 + CountLineBreaks(std::string_view(bytes_.data(), written_));
        }
        bytes_[written_++] = '?';
    }

    std::span<char> bytes_;
    const Utf16ToGbk& toGbk_;
    TextConversion& report_;
    const bool utf16Source_;
    std::size_t chunkBegin_;  // where the source of the next units begins
    std::size_t written_ = 0;
    std::string scratch_;
    std::vector<std::uint8_t> refused_;  // a bit per code point, empty until the first refusal
};

// The decoders keep their chunk in locals: a unit at a time, that is most of their work.
void DecodeUtf8Text(std::string_view text, std::size_t from, InPlaceGbkWriter& writer) {
    std::vector<char16_t> chunk(kChunkUnits + 1);
    std::size_t count = 0;
    std::size_t i = from;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            chunk[count++] = byte;
            ++i;
        } else if (const Utf8Sequence sequence = DecodeUtf8(text, i); sequence.valid) {
            if (writer.Refused(sequence.codePoint)) {
                chunk[count++] = u'?';
                writer.ReplaceRefused();
            } else {
                count += PutUnits(sequence.codePoint, chunk.data() + count);
            }
            i += sequence.length;
        } else {
            writer.Write({chunk.data(), count}, i);
            count = 0;
            i += sequence.length;
            writer.WriteInvalid(i);
        }
        if (count >= kChunkUnits) {
            writer.Write({chunk.data(), count}, i);
            count = 0;
        }
    }
    writer.Write({chunk.data(), count}, i);
}

void DecodeUtf16Text(std::string_view bytes, std::size_t from, bool bigEndian,
                     InPlaceGbkWriter& writer) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto unitAt = [&](std::size_t at) -> char32_t {
        return bigEndian ? (data[at] << 8 | data[at + 1]) : (data[at] | data[at + 1] << 8);
    };
    std::vector<char16_t> chunk(kChunkUnits + 1);
    std::size_t count = 0;
    std::size_t i = from;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit == 0)
            break;  // the text ends at its first NUL character
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            const char32_t low = unitAt(i + 2);
            if (writer.Refused(CodePointOf(unit, low))) {
                chunk[count++] = u'?';
                writer.ReplaceRefused();
            } else {
                chunk[count++] = static_cast<char16_t>(unit);
                chunk[count++] = static_cast<char16_t>(low);
            }
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            writer.Write({chunk.data(), count}, i);
            count = 0;
            writer.WriteInvalid(i + 2);
            continue;
        } else if (writer.Refused(unit)) {
            chunk[count++] = u'?';
            writer.ReplaceRefused();
        } else {
            chunk[count++] = static_cast<char16_t>(unit);
        }
        if (count >= kChunkUnits) {
            writer.Write({chunk.data(), count}, i + 2);
            count = 0;
        }
    }
    writer.Write({chunk.data(), count}, i);
    if (i + 1 == bytes.size())
        writer.WriteInvalid(bytes.size());  // half a code unit at the end
}

}  // namespace

DetectedEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return {TextEncoding::kUtf8, kUtf8Bom.size(), FindNul(bytes, kUtf8Bom.size())};
    if (bytes.starts_with(kUtf16LeBom))
        return {TextEncoding::kUtf16Le, kUtf16LeBom.size(), bytes.size()};
    if (bytes.starts_with(kUtf16BeBom))
        return {TextEncoding::kUtf16Be, kUtf16BeBom.size(), bytes.size()};

    bool multiByte = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.size() - i >= 8 && PlainAscii(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0)
            break;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const Utf8Sequence sequence = DecodeUtf8(bytes, i);
        if (!sequence.valid)
            return {TextEncoding::kGbk, 0, FindNul(bytes, i)};
        multiByte = true;
        i += sequence.length;
    }
    return {multiByte ? TextEncoding::kUtf8 : TextEncoding::kGbk, 0, i};
}

TextConversion ConvertToGbkText(std::span<char> bytes, const Utf16ToGbk& toGbk) {
    const std::string_view text(bytes.data(), bytes.size());
    const DetectedEncoding detected = DetectTextEncoding(text);
    TextConversion report;
    report.encoding = detected.encoding;
    if (detected.encoding == TextEncoding::kGbk) {
        report.size = detected.textEnd;
        return report;
    }
    const bool utf16 = detected.encoding != TextEncoding::kUtf8;
    InPlaceGbkWriter writer(bytes, detected.textBegin, utf16, toGbk, report);
    if (!utf16) {
        DecodeUtf8Text(text.substr(0, detected.textEnd), detected.textBegin, writer);
    } else {
        DecodeUtf16Text(text, detected.textBegin, detected.encoding == TextEncoding::kUtf16Be,
                        writer);
    }
    writer.Finish();
    return report;
}

}  // namespace qordale

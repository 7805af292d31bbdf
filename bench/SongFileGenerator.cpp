#include "SongFileGenerator.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace qordale {

namespace {

// GBK bytes, written out so that the source stays UTF-8.
constexpr std::array<std::string_view, 7> kCategories = {
    "\xc1\xf7\xd0\xd0",  // 流行
    "\xbb\xb3\xbe\xc9",  // 怀旧
    "\xb6\xf9\xb8\xe8",  // 儿歌
    "\xcf\xb7\xc7\xfa",  // 戏曲
    "\xd2\xa1\xb9\xf6",  // 摇滚
    "\xc3\xf1\xb8\xe8",  // 民歌
    "DJ",
};
constexpr std::array<std::string_view, 7> kLanguages = {
    "\xb9\xfa\xd3\xef",          // 国语
    "\xb9\xfa\xd3\xef",          // 国语, the most common by far
    "\xd4\xc1\xd3\xef",          // 粤语
    "\xc3\xf6\xc4\xcf\xd3\xef",  // 闽南语
    "\xd3\xa2\xd3\xef",          // 英语
    "\xc8\xd5\xd3\xef",          // 日语
    "\xba\xab\xd3\xef",          // 韩语
};
constexpr std::array<std::string_view, 8> kEnglishWords = {"Love", "Night", "Sky",  "Baby",
                                                           "My",   "Heart", "Rain", "Dream"};
constexpr std::array<std::string_view, 4> kExtraFields = {"MTV", "VCD", "KTV", ""};

class LineWriter {
  public:
    LineWriter(std::uint64_t seed, int singerCount) : random_(seed) {
        for (int i = 0; i < singerCount; ++i) singers_.push_back(Singer());
    }

    // The nine fields of one song, plus any extra ones.
    std::vector<std::string> Song(int id) {
        std::vector<std::string> fields(9);
        fields[0] = std::to_string(id);
        fields[1] = Code();
        int titleChars = 0;
        fields[3] = Title(titleChars);
        fields[2] = Initials(titleChars);
        fields[4] = std::to_string(titleChars);
        fields[5] = Chance(10) ? '1' : '0';
        fields[6] = Chance(3) ? "" : std::string(Pick(kCategories));
        fields[7] = std::string(Pick(kLanguages));
        fields[8] = singers_.empty() ? Singer() : PooledSinger();
        if (Chance(60)) {
            for (std::uint64_t n = 1 + Below(3); n > 0; --n) {
                fields.push_back(Chance(50) ? std::to_string(Below(100))
                                            : std::string(Pick(kExtraFields)));
            }
        }
        return fields;
    }

    bool Chance(std::uint64_t percent) { return Below(1000) < percent * 10; }
    bool ChancePerMille(std::uint64_t perMille) { return Below(1000) < perMille; }
    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

  private:
    template <std::size_t N>
    std::string_view Pick(const std::array<std::string_view, N>& items) {
        return items[Below(N)];
    }

    std::string Code() {
        std::string code(8, '0');
        code[0] = static_cast<char>('1' + Below(9));
        for (std::size_t i = 1; i < code.size(); ++i) code[i] = static_cast<char>('0' + Below(10));
        return code;
    }

    // A GB2312 level-one hanzi: both bytes in 0xA1..0xFE, so neither can be a bar.
    void AppendHanzi(std::string& text) {
        text += static_cast<char>(0xB0 + Below(0xD7 - 0xB0));
        text += static_cast<char>(0xA1 + Below(0xFF - 0xA1));
    }

    // One of the 32 characters with lead 0x81..0xA0 and second byte 0x7C, such as 東.
    void AppendBarTrailChar(std::string& text) {
        text += static_cast<char>(0x81 + Below(0xA1 - 0x81));
        text += '|';
    }

    std::string Title(int& chars) {
        std::string title;
        chars = 0;
        if (Chance(2))
            return title;
        const bool english = Chance(10);
        chars = static_cast<int>(english ? 1 + Below(3) : 2 + Below(9));
        // A single bar inside a title, never at its end: a field cannot end in "|".
        const int barBefore = Chance(3) ? chars / 2 : -1;
        for (int i = 0; i < chars; ++i) {
            if (i == barBefore)
                title += '|';
            if (english) {
                if (i > 0)
                    title += ' ';
                title += Pick(kEnglishWords);
            } else {
                AppendHanzi(title);
            }
        }
        if (Chance(4))
            AppendBarTrailChar(title);
        return title;
    }

    std::string Initials(int chars) {
        std::string initials;
        for (int i = 0; i < chars; ++i) initials += static_cast<char>('A' + Below(26));
        return initials;
    }

    std::string Singer() {
        std::string singer;
        if (Chance(5))
            return singer;
        const std::uint64_t chars = 2 + Below(3);
        for (std::uint64_t i = 0; i < chars; ++i) AppendHanzi(singer);
        if (Chance(5)) {
            singer += '&';
            AppendHanzi(singer);
            AppendHanzi(singer);
        }
        if (Chance(4))
            AppendBarTrailChar(singer);
        return singer;
    }

    // The cube of a uniform draw: the first singers of the pool are by far the most common.
    const std::string& PooledSinger() {
        const double uniform = static_cast<double>(Below(1u << 30)) / (1u << 30);
        return singers_[static_cast<std::size_t>(uniform * uniform * uniform *
                                                 static_cast<double>(singers_.size()))];
    }

    std::vector<std::string> singers_;
    std::mt19937_64 random_;  // its output is fixed by the standard, unlike the distributions'
};

void AppendLine(const std::vector<std::string>& fields, std::size_t fieldCount, std::string& text) {
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (i > 0)
            text += "||";
        text += fields[i];
    }
    text += "\r\n";
}

}  // namespace

GeneratedSongFile GenerateSongFile(int lineCount, std::uint64_t seed) {
    return GenerateSongFile(lineCount, seed, 0);
}

GeneratedSongFile GenerateSongFile(int lineCount, std::uint64_t seed, int singerCount) {
    GeneratedSongFile file;
    LineWriter writer(seed, singerCount);
    file.text.reserve(static_cast<std::size_t>(lineCount > 0 ? lineCount : 0) * 72);
    for (int line = 1; line <= lineCount; ++line) {
        std::vector<std::string> fields = writer.Song(line);
        std::size_t fieldCount = fields.size();
        if (writer.ChancePerMille(5)) {
            fieldCount = writer.ChancePerMille(200) ? 0 : 1 + writer.Below(8);
        }
        AppendLine(fields, fieldCount, file.text);
        if (fieldCount >= 9) {
            ++file.records;
        } else if (file.shortLines++ == 0) {
            file.firstShortLine = static_cast<std::size_t>(line);
        }
    }
    return file;
}

std::string GenerateEdgeText(std::size_t bytes, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto below = [&](std::uint64_t bound) { return random() % bound; };
    const auto lead = [&] { return static_cast<char>(0x81 + below(0xFE - 0x81 + 1)); };
    constexpr std::array<std::string_view, 12> kPieces = {
        "||", "||", "||", "|", "|||", "\r\n", "\r", "\n", "\n\r", "\x80", "\xff", "a"};
    std::string text;
    while (text.size() < bytes) {
        switch (below(8)) {
            case 0:  // a run of lead bytes, often before bars
                for (std::uint64_t n = 1 + below(40); n > 0; --n) text += lead();
                text.append(below(4), '|');
                break;
            case 1:  // a character whose second byte is a bar, or a lead before a line break
                text += lead();
                text += below(4) == 0 ? "\r\n" : "|";
                break;
            case 2:  // plain field text
                text.append(below(20), static_cast<char>('a' + below(26)));
                break;
            default:
                text += kPieces[below(kPieces.size())];
                break;
        }
    }
    return text;
}

}  // namespace qordale

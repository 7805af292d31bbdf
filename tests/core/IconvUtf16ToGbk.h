#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

#include "IconvGbkToUtf8.h"
#include "TextEncoding.h"

namespace qordale {

// UTF-16 to GBK through glibc's iconv, for the native tests and benchmarks; the program itself
// converts with the system's code page 936. A character without a GBK form becomes "?", as
// Windows' default character does, and the call reports it.
class IconvUtf16ToGbk {
  public:
    bool Convert(std::u16string_view text, std::string& gbk) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
        std::size_t inLeft = text.size() * sizeof(char16_t);
        bool complete = true;
        while (inLeft > 0) {
            const std::size_t start = gbk.size();
            gbk.resize(start + inLeft);  // a GBK character is never longer than its UTF-16
            char* out = gbk.data() + start;
            std::size_t outLeft = inLeft;
            const bool converted = iconv_.ConvertSome(in, inLeft, out, outLeft);
            gbk.resize(gbk.size() - outLeft);
            if (converted)
                break;
            if (errno != EILSEQ)
                throw std::runtime_error("iconv stopped short (a split surrogate pair?)");
            const auto unit = *reinterpret_cast<const char16_t*>(in);
            const std::size_t skip = unit >= 0xD800 && unit <= 0xDBFF ? 4 : 2;
            in += skip;
            inLeft -= skip;
            gbk += '?';
            complete = false;
        }
        return complete;
    }

    Utf16ToGbk Converter() {
        return [this](std::u16string_view text, std::string& gbk) { return Convert(text, gbk); };
    }

  private:
    Iconv iconv_{"GBK", "UTF-16LE"};
};

}  // namespace qordale

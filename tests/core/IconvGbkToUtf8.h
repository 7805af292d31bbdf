#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "WorkbookWriter.h"

namespace qordale {

// GBK to UTF-8 through glibc's iconv, for the native tests and benchmarks; the program itself
// converts with the system's code page 936.
class IconvGbkToUtf8 {
  public:
    IconvGbkToUtf8() : descriptor_(iconv_open("UTF-8", "GBK")) {
        if (descriptor_ == kInvalid)
            throw std::runtime_error("iconv has no GBK");
    }
    IconvGbkToUtf8(const IconvGbkToUtf8&) = delete;
    IconvGbkToUtf8& operator=(const IconvGbkToUtf8&) = delete;
    ~IconvGbkToUtf8() { iconv_close(descriptor_); }

    bool Convert(std::string_view gbk, std::string& utf8) {
        // A GBK byte or pair never takes more than three UTF-8 bytes.
        utf8.resize(gbk.size() * 3);
        char* in = const_cast<char*>(gbk.data());
        std::size_t inLeft = gbk.size();
        char* out = utf8.data();
        std::size_t outLeft = utf8.size();
        const bool converted = iconv(descriptor_, &in, &inLeft, &out, &outLeft) != kFailed;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // reset after a failure
        utf8.resize(utf8.size() - outLeft);
        return converted;
    }

    GbkToUtf8 Converter() {
        return [this](std::string_view gbk, std::string& utf8) { return Convert(gbk, utf8); };
    }

  private:
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    iconv_t descriptor_;
};

}  // namespace qordale

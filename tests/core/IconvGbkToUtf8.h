#pragma once

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

#include "WorkbookWriter.h"

namespace qordale {

// Conversions through glibc's iconv, for the native tests and benchmarks; the program itself
// converts with the system's code page 936.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        if (descriptor_ == kInvalid)
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    ~Iconv() { iconv_close(descriptor_); }

    bool Convert(std::string_view in, std::string& out) {
        // Between GBK and UTF-8 a character never grows beyond three times its bytes.
        out.resize(in.size() * 3);
        char* inBytes = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outBytes = out.data();
        std::size_t outLeft = out.size();
        const bool converted =
            iconv(descriptor_, &inBytes, &inLeft, &outBytes, &outLeft) != kFailed;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // reset after a failure
        out.resize(out.size() - outLeft);
        return converted;
    }

    // Converts what it can of the bytes at `in` into the room at `out`, moving both on; false
    // when iconv stopped early (errno says why). Either way the state is reset.
    bool ConvertSome(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        const bool converted = iconv(descriptor_, &in, &inLeft, &out, &outLeft) != kFailed;
        const int reason = errno;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        errno = reason;
        return converted;
    }

  private:
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    iconv_t descriptor_;
};

class IconvGbkToUtf8 : public Iconv {
  public:
    IconvGbkToUtf8() : Iconv("UTF-8", "GBK") {}

    GbkToUtf8 Converter() {
        return [this](std::string_view gbk, std::string& utf8) { return Convert(gbk, utf8); };
    }
};

// The GBK bytes of a UTF-8 literal, so that tests can be written in readable Chinese.
inline std::string Gbk(std::string_view utf8) {
    static Iconv toGbk("GBK", "UTF-8");
    std::string gbk;
    if (!toGbk.Convert(utf8, gbk))
        throw std::runtime_error("no GBK form: " + std::string(utf8));
    return gbk;
}

}  // namespace qordale

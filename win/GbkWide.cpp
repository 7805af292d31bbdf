/*
 * Converts text between code page 936 and UTF-16 in two passes each way: a call without an output
 * buffer measures the result, then a second fills a string of that length.
 */
#include "GbkWide.h"

#include <climits>

namespace qordale {

std::wstring GbkToWide(std::string_view gbk) {
    // The API fails on length 0 and takes int lengths, so empty and oversized input both give an
    // empty string.
    if (gbk.empty() || gbk.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(gbk.size());
    const int wideLength = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, wide.data(), wideLength);
    return wide;
}

std::string WideToGbk(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int length = static_cast<int>(wide.size());
    const int gbkLength =
        WideCharToMultiByte(kGbkCodePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<size_t>(gbkLength), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), length, gbk.data(), gbkLength, nullptr,
                        nullptr);
    return gbk;
}

}  // namespace qordale

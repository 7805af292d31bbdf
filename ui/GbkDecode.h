#pragma once

#include <string>
#include <string_view>

namespace qordale {

// The screen's form of GBK bytes: one UTF-16 unit for each character as GbkCharLength counts
// them, so character i of the wide text is character i of the bytes, and a selection maps
// back to exact bytes. A character that code page 936 cannot convert shows as U+FFFD; the
// bytes themselves are never changed.
// `out` must have room for GbkCharCount(gbk) units.
void DecodeGbk(std::string_view gbk, wchar_t* out);
std::wstring DecodeGbk(std::string_view gbk);

}  // namespace qordale

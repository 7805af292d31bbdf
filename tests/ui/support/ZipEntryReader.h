#pragma once

#include <optional>
#include <string>

namespace qordale::test {

// The inflated content of one entry of a zip file (a workbook), found through the central
// directory; nothing when the file is no zip or has no such entry.
std::optional<std::string> ReadZipEntry(const std::wstring& path, const std::string& name);

}  // namespace qordale::test

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace qordale {

// The uncompressed size that the central directory of the zip file at `path` records for
// the entry `name`; nullopt when the file cannot be read as a zip file or has no such entry.
// Reads only the directory at the file's end. ZIP64 archives are not understood.
std::optional<std::uint32_t> ZipEntrySize(const std::filesystem::path& path, std::string_view name);

}  // namespace qordale

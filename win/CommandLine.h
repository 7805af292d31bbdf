#pragma once

#include <string>
#include <vector>

namespace qordale {

// The files named on the program's command line, as "Open with" and a drop on the exe give
// them: full paths, Unicode and quoted ones included.
std::vector<std::wstring> CommandLineFiles();

}  // namespace qordale

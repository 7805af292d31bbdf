#pragma once

namespace qordale {

// The program's name as the main window's caption shows it, and the title of every
// message box the program titles itself (those left untitled show the system's).
inline constexpr wchar_t kProgramTitle[] = L"QordaleV1.0";

}  // namespace qordale

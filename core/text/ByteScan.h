#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace qordale {

// Searches for one byte value through large texts. The C runtime of Windows looks at one
// byte at a time; these look at sixteen where the CPU has SSE2.

// Offset of the first `byte` at or after `from`, or npos. A long search runs on the worker
// threads.
std::size_t FindByte(std::string_view text, std::size_t from, char byte);

// Stores the offsets of the `byte`s at or after `from`, in order, as many as `found` holds;
// returns how many it stored and moves `from` past the last byte it looked at, to the
// text's size once the search is through.
std::size_t FindBytes(std::string_view text, std::size_t& from, char byte,
                      std::span<std::size_t> found);

}  // namespace qordale

/*
 * Steps through whole characters until either limit is reached, so a double byte is never split.
 */
#include "GbkCharacters.h"

namespace qordale {

GbkPrefix MeasureGbkPrefix(std::string_view text, std::size_t maxChars) {
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at < text.size() && chars < maxChars) {
        at += GbkCharLength(text, at);
        ++chars;
    }
    return {at, chars};
}

}  // namespace qordale

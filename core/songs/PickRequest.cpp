/*
 * Parses the text, then checks the limit, then truncates.
 */
#include "PickRequest.h"

#include "NumberText.h"

namespace qordale {

PickRequest ReadPickRequest(std::string_view boxText, int songCount) {
    const std::optional<double> count = ParseDecimal(boxText);
    if (!count)
        return {PickVerdict::kNotANumber};
    // Compared with its fraction, so 25.5 for 25 songs is refused.
    if (*count > songCount)
        return {PickVerdict::kTooLarge};
    return {PickVerdict::kPick, TruncateToInt(*count)};
}

}  // namespace qordale

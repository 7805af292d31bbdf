#pragma once

#include <string_view>

namespace qordale {

enum class PickVerdict {
    kNotANumber,  // the box holds no number: ask for one
    kTooLarge,    // more than there are songs: refused
    kPick,        // pick `count` rows (none when it is zero or below)
};

struct PickRequest {
    PickVerdict verdict;
    int count = 0;
};

// What confirming the pick does with the pick-count box's text, given the song count. The
// fraction is dropped: the box proposes 12.5 for 25 songs, which picks 12.
PickRequest ReadPickRequest(std::string_view boxText, int songCount);

}  // namespace qordale

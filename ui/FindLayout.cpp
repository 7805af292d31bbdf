#include "FindLayout.h"

#include <algorithm>
#include <iterator>

namespace qordale {

namespace {

using enum ControlKind;
using enum InitialState;

constexpr int kMargin = 8;
constexpr int kListsTop = 88;

// The lists' places are those of a window of kFindClientSize; a resize moves them.
// clang-format off
constexpr ControlSpec kFindLayout[] = {
    // id       name        kind        parent left top width height caption       state    tab
    {查找标签, L"查找标签", Label,      0,     8,   11,  64,   16,    L"查找内容：", Visible, false},
    {查找文本, L"查找文本", Edit,       0,     76,  8,   216,  22,    nullptr,       Visible, true},
    {范围标签, L"范围标签", Label,      0,     8,   39,  64,   16,    L"查找范围：", Visible, false},
    {查找范围, L"查找范围", ChoiceList, 0,     76,  36,  120,  160,   nullptr,       Visible, true},
    {显示数量, L"显示数量", Label,      0,     8,   66,  284,  16,    nullptr,       Visible, false},
    {语种列表, L"语种列表", ValueList,  0,     8,   88,  189,  304,   nullptr,       Visible, true},
    {类别列表, L"类别列表", ValueList,  0,     205, 88,  189,  304,   nullptr,       Visible, true},
    {歌手列表, L"歌手列表", ValueList,  0,     402, 88,  190,  304,   nullptr,       Visible, true},
};  // clang-format on

}  // namespace

std::span<const ControlSpec> FindLayout() {
    return kFindLayout;
}

RECT ValueListPlace(int list, SIZE client) {
    constexpr int kLists = static_cast<int>(std::size(kValueListIds));
    const int room = std::max(0, static_cast<int>(client.cx) - kMargin * (kLists + 1));
    const int left = kMargin + list * (room / kLists + kMargin);
    // The last list takes what the division leaves over.
    const int width = list == kLists - 1 ? room - (kLists - 1) * (room / kLists) : room / kLists;
    const int bottom = std::max(kListsTop, static_cast<int>(client.cy) - kMargin);
    return {left, kListsTop, left + width, bottom};
}

}  // namespace qordale

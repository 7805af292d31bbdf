/*
 * Holds the main window's controls as two constant tables, one for the design and one for what is
 * added over it, and hands each out as a span. A row whose parent is another control gives its
 * position from that parent's corner: 选择框1 at top 297 in 分组框2 at 276 lands at 573, level with 按钮3
 * at 571. Parents stand above their children in the table, so code that goes through it in order
 * meets the parent first; keep that order when adding rows.
 */
#include "MainLayout.h"

namespace qordale {

namespace {

using enum ControlKind;
using enum InitialState;
using enum TextColour;

// The six controls past x = 602 are text holders and buttons kept out of sight; they take
// no keyboard focus, so Tab never wanders off the visible window.
// clang-format off
constexpr ControlSpec kMainLayout[] = {
    // id          name           kind         parent   left top  width height caption                                          state   tab
    {分组框1,      L"分组框1",    GroupBox,    0,       3,   1,   595,  249,   L" 搜歌文件源码 ",                                Visible, false},
    {编辑框1,      L"编辑框1",    TextView,    0,       6,   13,  586,  232,   L"无数据，请点击右边选择搜歌文件按钮导入搜歌文件", Visible, true},
    {标签2,        L"标签2",      Label,       0,       13,  251, 83,   24,    L"搜歌文件路径：",                                Visible, false, Red},
    {标签1,        L"标签1",      Label,       0,       98,  252, 382,  22,    L"请选择搜歌文件",                                Visible, false, Red},
    {按钮2,        L"按钮2",      Button,      0,       487, 251, 54,   22,    L"浏览",                                          Visible, true},
    {按钮1,        L"按钮1",      Button,      0,       543, 251, 54,   22,    L"分析",                                          Disabled, true},
    {分组框2,      L"分组框2",    GroupBox,    0,       2,   276, 595,  316,   L" 分析 ",                                        Visible, false},
    {超级列表框1,  L"超级列表框1", SongList,   0,       5,   288, 586,  279,   nullptr,                                          Visible, true},
    {渐变进度条1,  L"渐变进度条1", GradientBar, 0,      152, 448, 312,  24,    nullptr,                                          Hidden,  true},
    {选择框1,      L"选择框1",    CheckBox,    分组框2, 5,   297, 56,   16,    L"全选",                                          Visible, true},
    {分组框3,      L"分组框3",    GroupBox,    分组框2, 109, 288, 304,  26,    nullptr,                                          Visible, false},
    {标签3,        L"标签3",      Label,       分组框3, 4,   8,   124,  16,    L"随机机率       个",                             Visible, false},
    {编辑框3,      L"编辑框3",    Edit,        分组框3, 53,  8,   40,   16,    nullptr,                                          Visible, true},
    {标签5,        L"标签5",      Label,       分组框3, 107, 8,   149,  16,    L"注：不能超过当前歌曲数量",                      Visible, false, Grey},
    {标签4,        L"标签4",      Label,       分组框3, 256, 8,   41,   16,    nullptr,                                          Visible, false, Red},
    {按钮6,        L"按钮6",      Button,      分组框2, 425, 295, 32,   18,    L"确定",                                          Visible, true},
    {按钮3,        L"按钮3",      Button,      0,       463, 571, 80,   18,    L"导出所选编码",                                  Visible, true},
    {按钮8,        L"按钮8",      Button,      0,       550, 571, 32,   18,    L"关于",                                          Visible, true},
    {编辑框5,      L"编辑框5",    Edit,        0,       608, 448, 48,   24,    nullptr,                                          Visible, false},
    {按钮5,        L"按钮5",      Button,      0,       632, 112, 120,  32,    nullptr,                                          Visible, false},
    {编辑框2,      L"编辑框2",    TextView,    0,       664, 168, 80,   320,   nullptr,                                          Visible, false},
    {编辑框4,      L"编辑框4",    TextView,    0,       688, 320, 440,  320,   nullptr,                                          Visible, false},
    {按钮4,        L"按钮4",      Button,      0,       755, 523, 128,  18,    L"导出全部明细到Excel",                           Visible, false},
    {按钮7,        L"按钮7",      Button,      0,       776, 113, 104,  32,    nullptr,                                          Visible, false},
};  // clang-format on

// Beside the bar, over the song list as the bar is.
// clang-format off
constexpr ControlSpec kAdditions[] = {
    // id                 name      kind    parent left top  width height caption  state   tab
    {kCancelExportButton, L"取消",  Button, 0,     470, 448, 60,   24,    L"取消", Hidden, true},
};  // clang-format on

}  // namespace

// The span points straight at a constant array with static lifetime, so it can be kept without a
// copy. Captions may be null, as for the lists, the bar and several edit boxes, so a reader must
// allow for that. 按钮1 starts disabled and 渐变进度条1 starts hidden; the controls past the right edge
// are marked visible and are out of sight only because of their position, so widening the window
// would bring them into view.
std::span<const ControlSpec> MainLayout() {
    return kMainLayout;
}

// Kept apart from MainLayout so that the design's table stays as designed. The button's place
// follows from the bar's: the bar ends at 152 + 312 = 464 and the button starts at 470 with the
// same top and height, so moving one means moving the other. Its id is IDCANCEL, not one of the
// run that starts at 1001, and it starts hidden just like the bar.
std::span<const ControlSpec> MainWindowAdditions() {
    return kAdditions;
}

}  // namespace qordale

/*
 * Holds the About window's texts and a constant table with one row per control, giving its
 * position, size, caption and colour. AboutLayout hands the table out as a read-only span, so
 * changing the window's content means editing the rows here.
 */
#include "AboutLayout.h"

namespace qordale {

namespace {

using enum ControlKind;
using enum InitialState;
using enum TextColour;

constexpr wchar_t kFirstRunHint[] =
    L"    本提示仅示在您第一次使用显示\r\n如以后查阅本提示请在程序上点击 关于";

constexpr wchar_t kInputNote[] =
    L"注意：在使用本程序时请确认您使用的是视易加歌的搜歌文件，并且采用的是8位编码。"
    L"否则可能将不能正常使用！";

// Its row starts at top 136, just where the input note's row ends (80 + 56), so a taller note has
// to push this one down.
constexpr wchar_t kDisclaimer[] =
    L"免责声明：如在使用本程序时出现任何问题与作者无关\r\n"
    L"\r\n"
    L"本程序由C++编写，部分杀毒软件可能会误报\r\n"
    L"     作者声明本程序未添加任何恶意脚本与病毒\r\n"
    L"\r\n"
    L"支持操作系统：\r\n"
    L"Windows 98    Windows 2000  Windows 2003\r\n"
    L"Windows 2008  Windows XP    Windows 7";

constexpr wchar_t kMakerLine[] = L"晨音工作室 www.example.org";

// clang-format off
constexpr ControlSpec kAboutLayout[] = {
    // id        name        kind     parent left top  width height caption        state    tab
    {关于标签1, L"标签1",    WrappedLabel, 0,     57,  15,  224,  56,    kFirstRunHint, Visible, false},
    {关于标签2, L"标签2",    WrappedLabel, 0,     0,   80,  320,  56,    kInputNote,    Visible, false, Red},
    {关于标签3, L"标签3",    WrappedLabel, 0,     0,   136, 320,  104,   kDisclaimer,   Visible, false, Red},
    {图片框1,   L"图片框1",  Picture, 0,     280, 246, 41,   54,    nullptr,       Visible, false},
    {关于标签4, L"标签4",    Label,   0,     3,   280, 216,  24,    kMakerLine,    Visible, false},
};  // clang-format on

}  // namespace

// The table has static lifetime, so the span stays valid for the whole run.
std::span<const ControlSpec> AboutLayout() {
    return kAboutLayout;
}

}  // namespace qordale

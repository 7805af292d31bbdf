/*
 * Checks the main window as it starts against its design: frame, control positions, captions,
 * stacking, label colours, the song list's preset row and the start state. kDesign is the
 * reference table, and one test walks it control by control; the others look up single controls by
 * id through the fixture. Positions are compared relative to the parent, while the hit tests turn
 * screen points into the coordinates of the window they ask. No test here clicks a control or
 * loads a file, so the start state is what they see.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "ScopedWin.h"
#include "UiHarness.h"
#include "WinText.h"

namespace qordale {
namespace {

using test::Caption;
using test::MainWindowTest;

// Disabled still means visible, and a Hidden control is expected to be enabled.
enum class Shown { Visible, Disabled, Hidden };

// The main window's design, restated independently of the layout table the program uses.
struct Expected {
    int id;
    int parent;  // 0: the window
    // For a control inside a group box these count from that box: 标签3 at 4, 8 lies in 分组框3 at 109,
    // 288, itself in 分组框2 at 2, 276, so it stands at 115, 572 in the window.
    int left, top, width, height;
    const wchar_t* caption;
    Shown shown;
};

// clang-format off
constexpr Expected kDesign[] = {
    {分组框1, 0, 3, 1, 595, 249, L" 搜歌文件源码 ", Shown::Visible},
    {编辑框1, 0, 6, 13, 586, 232, L"无数据，请点击右边选择搜歌文件按钮导入搜歌文件", Shown::Visible},
    {标签2, 0, 13, 251, 83, 24, L"搜歌文件路径：", Shown::Visible},
    {标签1, 0, 98, 252, 382, 22, L"请选择搜歌文件", Shown::Visible},
    {按钮2, 0, 487, 251, 54, 22, L"浏览", Shown::Visible},
    {按钮1, 0, 543, 251, 54, 22, L"分析", Shown::Disabled},
    {分组框2, 0, 2, 276, 595, 316, L" 分析 ", Shown::Visible},
    {超级列表框1, 0, 5, 288, 586, 279, L"", Shown::Visible},
    {渐变进度条1, 0, 152, 448, 312, 24, L"", Shown::Hidden},
    {选择框1, 分组框2, 5, 297, 56, 16, L"全选", Shown::Visible},
    {分组框3, 分组框2, 109, 288, 304, 26, L"", Shown::Visible},
    {标签3, 分组框3, 4, 8, 124, 16, L"随机机率       个", Shown::Visible},
    {编辑框3, 分组框3, 53, 8, 40, 16, L"", Shown::Visible},
    {标签5, 分组框3, 107, 8, 149, 16, L"注：不能超过当前歌曲数量", Shown::Visible},
    {标签4, 分组框3, 256, 8, 41, 16, L"", Shown::Visible},
    {按钮6, 分组框2, 425, 295, 32, 18, L"确定", Shown::Visible},
    {按钮3, 0, 463, 571, 80, 18, L"导出所选编码", Shown::Visible},
    {按钮8, 0, 550, 571, 32, 18, L"关于", Shown::Visible},
    {编辑框5, 0, 608, 448, 48, 24, L"", Shown::Visible},
    {按钮5, 0, 632, 112, 120, 32, L"", Shown::Visible},
    {编辑框2, 0, 664, 168, 80, 320, L"", Shown::Visible},
    {编辑框4, 0, 688, 320, 440, 320, L"", Shown::Visible},
    {按钮4, 0, 755, 523, 128, 18, L"导出全部明细到Excel", Shown::Visible},
    {按钮7, 0, 776, 113, 104, 32, L"", Shown::Visible},
};  // clang-format on

// Their left edges start at 608, while the whole window is 602 wide.
constexpr int kBeyondTheEdge[] = {编辑框5, 按钮5, 编辑框2, 编辑框4, 按钮4, 按钮7};

TEST_F(MainWindowTest, WindowHasItsCaptionPlaceAndFixedFrame) {
    EXPECT_EQ(Caption(window.Window()), L"QordaleV1.0");
    RECT outer;
    GetWindowRect(window.Window(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 602);
    EXPECT_EQ(outer.bottom - outer.top, 626);
    const LONG style = GetWindowLongW(window.Window(), GWL_STYLE);
    // Without a sizing border or maximize box the user cannot drag the window to another size, but
    // can still minimize it.
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_NE(GetClassLongPtrW(window.Window(), GCLP_HICON), 0u);
}

TEST_F(MainWindowTest, EveryControlStandsWhereTheDesignPutsIt) {
    for (const Expected& e : kDesign) {
        SCOPED_TRACE(testing::Message() << "control " << e.id);
        HWND control = Control(e.id);
        // The remaining checks need a real handle, so a missing control ends the test here.
        ASSERT_NE(control, nullptr);
        HWND expectedParent = e.parent == 0 ? window.Window() : Control(e.parent);
        EXPECT_EQ(GetParent(control), expectedParent);
        const RECT rect = test::RectInParent(control);
        EXPECT_EQ(rect.left, e.left);
        EXPECT_EQ(rect.top, e.top);
        EXPECT_EQ(rect.right - rect.left, e.width);
        EXPECT_EQ(rect.bottom - rect.top, e.height);
        EXPECT_EQ(Caption(control), e.caption);
        // IsWindowVisible also looks at the parents, so a visible control requires its group boxes
        // and the main window to be shown.
        EXPECT_EQ(IsWindowVisible(control) != FALSE, e.shown != Shown::Hidden);
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, e.shown != Shown::Disabled);
    }
}

TEST_F(MainWindowTest, ControlsBeyondTheRightEdgeCannotBeSeenOrFocused) {
    RECT client;
    GetClientRect(window.Window(), &client);
    for (int id : kBeyondTheEdge) {
        const RECT rect = test::RectInParent(Control(id));
        EXPECT_GE(rect.left, client.right) << id;
        EXPECT_FALSE(GetWindowLongW(Control(id), GWL_STYLE) & WS_TABSTOP) << id;
    }
    // Tabbing all the way round never lands beyond the edge.
    HWND focus = Control(按钮2);
    // GetNextDlgTabItem just finds the next control and leaves the focus alone, so each result is
    // fed back in.
    for (int i = 0; i < 20; ++i) {
        focus = GetNextDlgTabItem(window.Window(), focus, FALSE);
        for (int id : kBeyondTheEdge) EXPECT_NE(focus, Control(id));
    }
}

TEST_F(MainWindowTest, StackingKeepsOverlappingControlsUsable) {
    // A point inside the pick-count box, over its caption's gap, belongs to the box.
    RECT box;
    GetWindowRect(Control(编辑框3), &box);
    // The box spans 53 to 93 and the caption label 4 to 128, so this point at 58 lies in both and
    // the stacking order decides.
    POINT inBox{box.left + 5, box.top + 5};
    ScreenToClient(Control(分组框3), &inBox);
    EXPECT_EQ(ChildWindowFromPointEx(Control(分组框3), inBox, CWP_SKIPINVISIBLE), Control(编辑框3));
    // The note's first characters lie over the caption label; the note must be above it.
    RECT note;
    GetWindowRect(Control(标签5), &note);
    // The note begins at 107 and the caption label ends at 128, so this point at 110 lies in both.
    POINT inNote{note.left + 3, note.top + 5};
    ScreenToClient(Control(分组框3), &inNote);
    EXPECT_EQ(ChildWindowFromPointEx(Control(分组框3), inNote, CWP_SKIPINVISIBLE), Control(标签5));
    // Controls that lie on a group box without being its children take the clicks there.
    for (int onBox : {编辑框1, 超级列表框1, 按钮3, 按钮8}) {
        const RECT rect = test::RectInParent(Control(onBox));
        POINT inside{rect.left + 4, rect.top + 4};
        // 编辑框1, for example, is asked at 10, 17, which also lies inside 分组框1.
        EXPECT_EQ(ChildWindowFromPointEx(window.Window(), inside, CWP_SKIPINVISIBLE),
                  Control(onBox))
            << onBox;
    }
}

TEST_F(MainWindowTest, LabelsTakeTheirDesignedColours) {
    const struct {
        int id;
        COLORREF colour;
    } labels[] = {{标签1, RGB(255, 0, 0)},
                  {标签2, RGB(255, 0, 0)},
                  {标签4, RGB(255, 0, 0)},
                  {标签5, RGB(128, 128, 128)},
                  {标签3, GetSysColor(COLOR_WINDOWTEXT)}};
    const ScopedMemoryDC memory(nullptr);
    HDC dc = memory.Get();
    for (const auto& label : labels) {
        // A colour unlike the designed ones, so a parent that sets none is noticed.
        SetTextColor(dc, RGB(1, 2, 3));
        // Windows sends this message to a label's direct parent, which for three of the five is
        // 分组框3.
        SendMessageW(GetParent(Control(label.id)), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Control(label.id)));
        EXPECT_EQ(GetTextColor(dc), label.colour) << label.id;
    }
}

TEST_F(MainWindowTest, SongListStartsWithItsColumnsAndPresetRow) {
    HWND list = Control(超级列表框1);
    const struct {
        const wchar_t* title;
        int width;
    } columns[] = {{L"编码", 80}, {L"歌名", 220}, {L"歌手", 110}, {L"类别", 90}, {L"语种", 80}};
    HWND header = ListView_GetHeader(list);
    ASSERT_EQ(Header_GetItemCount(header), 5);
    for (int i = 0; i < 5; ++i) {
        wchar_t title[32] = L"";
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = title;
        column.cchTextMax = 32;
        ASSERT_TRUE(ListView_GetColumn(list, i, &column));
        EXPECT_STREQ(title, columns[i].title);
        EXPECT_EQ(column.cx, columns[i].width);
    }
    // An owner-data list keeps no cell text itself but asks its parent for it, so the texts below
    // come from the program's own data.
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & LVS_OWNERDATA);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_CHECKBOXES);
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    wchar_t text[64];
    ListView_GetItemText(list, 0, 0, text, 64);
    EXPECT_STREQ(text, L"无内容：");
    ListView_GetItemText(list, 0, 1, text, 64);
    EXPECT_STREQ(text, L"请浏览搜歌文件后点分析！");
    // Singer, category and language stay empty in the preset row.
    for (int c = 2; c < 5; ++c) {
        ListView_GetItemText(list, 0, c, text, 64);
        EXPECT_STREQ(text, L"") << c;
    }
    EXPECT_EQ(ListView_GetCheckState(list, 0), FALSE);
    // The cells hold GBK bytes, with no line end of their own.
    const SongTable& songs = window.Model().songs;
    EXPECT_EQ(songs.GetCellText(0, 0), WideToGbk(L"无内容："));
    EXPECT_EQ(songs.GetCellText(0, 1), WideToGbk(L"请浏览搜歌文件后点分析！"));
    // The model's check mark has to agree with the one the list shows.
    EXPECT_EQ(songs.GetRowChecked(0), 0);
}

TEST_F(MainWindowTest, StartStateIsTheDesignedOne) {
    EXPECT_EQ(SendMessageW(Control(选择框1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Caption(Control(标签4)), L"");
    EXPECT_EQ(Caption(Control(编辑框3)), L"");
    EXPECT_EQ(Caption(Control(编辑框5)), L"");
    EXPECT_FALSE(IsWindowVisible(Control(渐变进度条1)));
}

}  // namespace
}  // namespace qordale

#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "Narrowing.h"

namespace qordale {

// One of the find window's value lists over a virtual list view: "（全部）" with the total,
// then each value with its song count, its checked count and a bar of both. The user
// chooses values by selecting them (Ctrl and Shift for several); the header switches
// between the order by count and GBK order; typing jumps to a value that starts with what
// was typed, or whose pinyin initials do.
class ValueList {
  public:
    ValueList(HWND list, std::wstring_view name);
    ValueList(const ValueList&) = delete;
    ValueList& operator=(const ValueList&) = delete;

    HWND Window() const { return window_; }
    // Shows the values of `column` (numbered for the table's `revision`) as `tally` counts
    // them, the chosen ones selected (or "（全部）" when none is). `column` must outlive the
    // next Show.
    void Show(const ColumnValues& column, std::uint64_t revision, ListTally tally,
              const NarrowingMask& mask, int list);
    // Fits the bars' column to the list's width, which leaves no room for a horizontal
    // scroll bar.
    void Fit();
    // Selects the chosen values again (or "（全部）"), where the user left the selection
    // otherwise without changing the choice.
    void ShowChoice();
    // The values selected now; none when "（全部）" is, or nothing.
    std::vector<std::string> Chosen() const;

    // The list's notifications; true when it was one of them. A change of what is selected
    // sets `choiceChanged`.
    bool HandleNotify(const NMHDR& header, LRESULT& result, bool& choiceChanged);

  private:
    void ListValues();
    void RedrawChecked(const ListTally& tally) const;
    std::vector<int> WantedSelection() const;
    void ShowOrder();
    void FillDisplayInfo(LVITEMW& item);
    LRESULT OnCustomDraw(const NMLVCUSTOMDRAW& draw) const;
    void DrawBar(HDC dc, int index) const;
    int FindTyped(const LVFINDINFOW& find) const;
    bool OnItemChanged(const NMLISTVIEW& change);
    ValueTally TallyAt(int index) const;

    HWND window_;
    const ColumnValues* column_ = nullptr;
    std::uint64_t revision_ = 0;
    ListTally tally_;
    std::vector<std::uint8_t> chosen_;  // by value number; empty when none is chosen
    ValueOrder order_ = ValueOrder::kByCount;
    std::vector<int> listed_;  // value numbers, in list order after "（全部）"
    int largest_ = 0;          // the largest song count of a value, the bars' full width
    int fittedWidth_ = -1;     // the client width the columns were last fitted to
    bool selecting_ = false;   // the selection is being set here, not by the user
    bool allClicked_ = false;  // "（全部）" was selected by the user
    std::wstring name_;
    std::wstring text_;  // the cell text the control is given
};

}  // namespace qordale

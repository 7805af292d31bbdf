#include "ValueList.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "GbkWide.h"
#include "ListViewPainting.h"
#include "ListViewSelection.h"
#include "PinyinInitials.h"
#include "ScopedWin.h"

namespace qordale {

namespace {

enum Column : int { kValueColumn, kSongsColumn, kCheckedColumn, kBarColumn };
// The counts take up to seven digits: a million songs.
constexpr int kFixedWidths[] = {56, 52, 50};
// At the window's first size a list with a vertical scroll bar leaves the bars some 10 px:
// less than that, and a horizontal scroll bar would come.
constexpr int kLeastBarWidth = 8;
constexpr COLORREF kBarColour = RGB(170, 198, 236);
constexpr COLORREF kCheckedBarColour = RGB(46, 96, 176);

void AddColumn(HWND list, int column, const wchar_t* title, int width, int format) {
    LVCOLUMNW spec{};
    spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    spec.fmt = format;
    spec.cx = width;
    spec.pszText = const_cast<wchar_t*>(title);
    ListView_InsertColumn(list, column, &spec);
}

void SetColumnTitle(HWND list, int column, std::wstring title) {
    LVCOLUMNW spec{};
    spec.mask = LVCF_TEXT;
    spec.pszText = title.data();
    ListView_SetColumn(list, column, &spec);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithFolded(std::string_view text, std::string_view typed) {
    if (typed.size() > text.size())
        return false;
    // Case is folded for ASCII only; bytes of a GBK character compare exactly, since a
    // trail byte may look like a letter.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            if (text.substr(i, 2) != typed.substr(i, 2))
                return false;
            ++i;
        } else if (LowerAscii(text[i]) != LowerAscii(typed[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

ValueList::ValueList(HWND list, std::wstring_view name) : window_(list), name_(name) {
    ListView_SetExtendedListViewStyle(window_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    ClipListViewHeader(window_);
    AddColumn(window_, kValueColumn, name_.c_str(), kFixedWidths[kValueColumn], LVCFMT_LEFT);
    AddColumn(window_, kSongsColumn, L"首数", kFixedWidths[kSongsColumn], LVCFMT_RIGHT);
    AddColumn(window_, kCheckedColumn, L"已选", kFixedWidths[kCheckedColumn], LVCFMT_RIGHT);
    AddColumn(window_, kBarColumn, L"", kLeastBarWidth, LVCFMT_LEFT);
    ShowOrder();
    Fit();
}

void ValueList::Fit() {
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right - client.left == fittedWidth_)
        return;
    fittedWidth_ = client.right - client.left;
    int rest = fittedWidth_;
    for (int width : kFixedWidths) rest -= width;
    ListView_SetColumnWidth(window_, kBarColumn, std::max(kLeastBarWidth, rest));
}

// The header says when the values are in GBK order, as the song list's says its order: its
// comctl32 draws no arrows.
void ValueList::ShowOrder() {
    SetColumnTitle(window_, kValueColumn, order_ == ValueOrder::kByCount ? name_ : name_ + L" ▲");
}

void ValueList::Show(const ColumnValues& column, std::uint64_t revision, ListTally tally,
                     const NarrowingMask& mask, int list) {
    const std::span<const std::uint8_t> chosen = mask.Chosen(list);
    // A change of marks alone leaves the same values with the same song counts, and so the
    // same order: only the checked counts and bars are drawn anew, which spares listing and
    // sorting a hundred thousand singers at every click on a check box.
    const bool sameSongs =
        column_ == &column && revision_ == revision &&
        std::equal(tally.values.begin(), tally.values.end(), tally_.values.begin(),
                   tally_.values.end(),
                   [](const ValueTally& a, const ValueTally& b) { return a.songs == b.songs; }) &&
        tally.total.songs == tally_.total.songs;
    bool sameListing =
        sameSongs && std::equal(chosen.begin(), chosen.end(), chosen_.begin(), chosen_.end());
    column_ = &column;
    revision_ = revision;
    // A choice in this list leaves its own counts as they were, the other lists' choices
    // deciding them, and mostly its rows too: the user's click has drawn the selection.
    if (sameSongs && !sameListing && ListedValues(column, tally, chosen, order_) == listed_) {
        chosen_.assign(chosen.begin(), chosen.end());
        ShowChoice();
        sameListing = true;
    }
    if (sameListing) {
        RedrawChecked(tally);
        tally_ = std::move(tally);
        return;
    }
    tally_ = std::move(tally);
    chosen_.assign(chosen.begin(), chosen.end());
    ListValues();
}

// Each list's repaint takes some 10 ms under wine: only the rows in sight whose checked count
// changed are drawn anew.
void ValueList::RedrawChecked(const ListTally& tally) const {
    const int top = ListView_GetTopIndex(window_);
    const int end =
        std::min(static_cast<int>(listed_.size()) + 1, top + ListView_GetCountPerPage(window_) + 1);
    for (int index = top; index < end; ++index) {
        const bool changed = index == 0
                                 ? tally.total.checked != tally_.total.checked
                                 : tally.values[static_cast<std::size_t>(
                                                    listed_[static_cast<std::size_t>(index) - 1])]
                                           .checked != TallyAt(index).checked;
        if (changed)
            ListView_RedrawItems(window_, index, index);
    }
}

void ValueList::ListValues() {
    const std::size_t before = listed_.size();
    listed_ = ListedValues(*column_, tally_, chosen_, order_);
    largest_ = 0;
    for (int value : listed_)
        largest_ = std::max(largest_, tally_.values[static_cast<std::size_t>(value)].songs);
    // Under wine setting the count takes 30 to 90 ms, and the selection more: with drawing
    // held back, the two take some 10 ms together. The same count is not set again.
    const bool recount = listed_.size() != before || ListView_GetItemCount(window_) == 0;
    std::optional<ListViewDrawingHeld> held;
    if (recount) {
        held.emplace(window_);
        ListView_SetItemCountEx(window_, static_cast<int>(listed_.size()) + 1,
                                LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        Fit();  // to the room the vertical scroll bar, come or gone, leaves
    }
    ShowChoice();
    if (!held)
        InvalidateRect(window_, nullptr, FALSE);
}

void ValueList::ShowChoice() {
    allClicked_ = false;
    const std::vector<int> wanted = WantedSelection();
    const std::vector<int> selected = SelectedIndexes(window_);
    if (selected == wanted)
        return;
    // Row by row, both ascending: under wine a change of every item's state walks them all,
    // and a list may hold a million singers.
    selecting_ = true;
    for (int index : selected) {
        if (!std::binary_search(wanted.begin(), wanted.end(), index))
            ListView_SetItemState(window_, index, 0, LVIS_SELECTED);
    }
    for (int index : wanted) {
        if (!std::binary_search(selected.begin(), selected.end(), index))
            ListView_SetItemState(window_, index, LVIS_SELECTED, LVIS_SELECTED);
    }
    selecting_ = false;
}

std::vector<int> ValueList::WantedSelection() const {
    std::vector<int> wanted;
    if (!chosen_.empty()) {
        for (std::size_t i = 0; i < listed_.size(); ++i) {
            if (chosen_[static_cast<std::size_t>(listed_[i])] != 0)
                wanted.push_back(static_cast<int>(i) + 1);
        }
    }
    if (wanted.empty())
        wanted.push_back(0);
    return wanted;
}

std::vector<std::string> ValueList::Chosen() const {
    std::vector<std::string> chosen;
    if (allClicked_ || !column_)
        return chosen;
    for (int index : SelectedIndexes(window_)) {
        if (index >= 1 && index <= static_cast<int>(listed_.size()))
            chosen.emplace_back(column_->Text(listed_[static_cast<std::size_t>(index) - 1]));
    }
    return chosen;
}

ValueTally ValueList::TallyAt(int index) const {
    if (index == 0)
        return tally_.total;
    if (index < 1 || index > static_cast<int>(listed_.size()))
        return {};
    return tally_.values[static_cast<std::size_t>(listed_[static_cast<std::size_t>(index) - 1])];
}

void ValueList::FillDisplayInfo(LVITEMW& item) {
    if (!(item.mask & LVIF_TEXT) || !column_)
        return;
    const int index = item.iItem;
    if (index < 0 || index > static_cast<int>(listed_.size()))
        return;
    const ValueTally tally = TallyAt(index);
    switch (item.iSubItem) {
        case kValueColumn:
            if (index == 0) {
                text_ = L"（全部）";
            } else {
                const std::string_view value =
                    column_->Text(listed_[static_cast<std::size_t>(index) - 1]);
                text_ = value.empty() ? L"（空）" : GbkToWide(value);
            }
            break;
        case kSongsColumn:
            text_ = std::to_wstring(tally.songs);
            break;
        case kCheckedColumn:
            text_ = std::to_wstring(tally.checked);
            break;
        default:
            text_.clear();
            break;
    }
    // The control copies the text before it asks again, so pointing at our buffer is safe.
    item.pszText = text_.data();
}

// The bar is drawn over its empty cell once the row is painted: the song count in a light
// shade, the checked part of it darker. "（全部）" fills its cell; the values are measured
// against the largest of them.
void ValueList::DrawBar(HDC dc, int index) const {
    RECT cell{};
    if (!ListView_GetSubItemRect(window_, index, kBarColumn, LVIR_BOUNDS, &cell))
        return;
    InflateRect(&cell, -3, -3);
    const ValueTally tally = TallyAt(index);
    const int scale = index == 0 ? tally.songs : largest_;
    if (scale <= 0 || cell.right <= cell.left || cell.bottom <= cell.top)
        return;
    const long long width = cell.right - cell.left;
    RECT part = cell;
    part.right = cell.left + static_cast<LONG>(width * tally.songs / scale);
    ScopedGdiObject<HBRUSH> light(CreateSolidBrush(kBarColour));
    FillRect(dc, &part, light.Get());
    part.right = cell.left + static_cast<LONG>(width * tally.checked / scale);
    ScopedGdiObject<HBRUSH> dark(CreateSolidBrush(kCheckedBarColour));
    FillRect(dc, &part, dark.Get());
}

LRESULT ValueList::OnCustomDraw(const NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPOSTPAINT:
            DrawBar(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec));
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
    }
}

// The first value in list order whose text starts with what was typed, or, for letters, whose
// pinyin initials do.
int ValueList::FindTyped(const LVFINDINFOW& find) const {
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz || !column_)
        return -1;
    const std::string typed = WideToGbk(find.psz);
    if (typed.empty())
        return -1;
    std::string letters;
    for (char c : typed) {
        const char lower = LowerAscii(c);
        if (lower < 'a' || lower > 'z') {
            letters.clear();
            break;
        }
        letters += lower;
    }
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const std::string_view value = column_->Text(listed_[i]);
        if (StartsWithFolded(value, typed) || (!letters.empty() && MatchesInitials(value, letters)))
            return static_cast<int>(i) + 1;
    }
    return -1;
}

bool ValueList::OnItemChanged(const NMLISTVIEW& change) {
    if (selecting_ || !(change.uChanged & LVIF_STATE) ||
        ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) == 0) {
        return false;
    }
    if (change.iItem == 0 && (change.uNewState & LVIS_SELECTED))
        allClicked_ = true;
    else if (change.iItem > 0 && (change.uNewState & LVIS_SELECTED))
        allClicked_ = false;
    return true;
}

bool ValueList::HandleNotify(const NMHDR& header, LRESULT& result, bool& choiceChanged) {
    if (header.hwndFrom != window_)
        return false;
    result = 0;
    switch (header.code) {
        case LVN_GETDISPINFOW:
            FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
            return true;
        case NM_CUSTOMDRAW:
            result = OnCustomDraw(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
            return true;
        case LVN_ODFINDITEMW:
            result = FindTyped(reinterpret_cast<const NMLVFINDITEMW&>(header).lvfi);
            return true;
        case LVN_COLUMNCLICK:
            order_ = order_ == ValueOrder::kByCount ? ValueOrder::kGbk : ValueOrder::kByCount;
            ShowOrder();
            if (column_)
                ListValues();
            return true;
        case LVN_ITEMCHANGED:
            choiceChanged =
                OnItemChanged(reinterpret_cast<const NMLISTVIEW&>(header)) || choiceChanged;
            return true;
        case LVN_ODSTATECHANGED: {
            const auto& range = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
            if (!selecting_ && ((range.uNewState ^ range.uOldState) & LVIS_SELECTED) != 0)
                choiceChanged = true;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace qordale

#include "MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "AboutWindow.h"
#include "AppMessages.h"
#include "ClickHandlers.h"
#include "FindHandlers.h"
#include "ListStatus.h"
#include "SortHandler.h"
#include "DropHandler.h"
#include "EntropySeed.h"
#include "GradientBar.h"
#include "SongListMenu.h"
#include "WinText.h"
#include "WindowBinding.h"
#include "WindowClass.h"
#include "WorkbookExport.h"

namespace qordale {

namespace {

constexpr wchar_t kMainClass[] = L"QordaleMain";

// What of the find window may wait for an action to end, each kind once.
enum FindChange : int { kFindText, kFindValues, kFindClosing };

// An auto check box turns its mark before it tells of the click; a click that is dropped
// must not leave the box saying otherwise than the songs.
void TurnBackAutoCheckBox(HWND control) {
    if ((GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) != BS_AUTOCHECKBOX)
        return;
    const LRESULT state = SendMessageW(control, BM_GETCHECK, 0, 0);
    SendMessageW(control, BM_SETCHECK, state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
}

// What the list shows until the first Analyze.
SongTable PresetSongs() {
    SongTable songs;
    songs.AppendRow();
    songs.SetCellText(0, 0, WideToGbk(L"无内容："));
    songs.SetCellText(0, 1, WideToGbk(L"请浏览搜歌文件后点分析！"));
    return songs;
}

}  // namespace

bool MainWindow::Register(HINSTANCE instance) {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&common))
        return false;
    return TextView::Register(instance) && RegisterGradientBar(instance) &&
           RegisterAboutWindow(instance) && FindSongsWindow::Register(instance) &&
           RegisterWindowClass(instance, {.name = kMainClass,
                                          .procedure = WindowBinding<MainWindow>::GivenProc,
                                          .dialogBackground = true,
                                          .programIcon = true});
}

std::vector<HWND> MainWindow::ActionControls() const {
    std::vector<HWND> controls;
    for (const ControlSpec& spec : MainLayout()) {
        if (spec.kind == ControlKind::Button || spec.kind == ControlKind::CheckBox)
            controls.push_back(controls_[spec.id]);
    }
    return controls;
}

std::vector<HWND> MainWindow::Actions() const {
    std::vector<HWND> actions = ActionControls();
    if (HWND find = find_.Window())
        actions.push_back(find);
    return actions;
}

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    if (window_)
        DestroyWindow(window_);
}

bool MainWindow::Create(HINSTANCE instance) {
    model_.random.seed(EntropySeed());
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'F', kOpenFindCommand},
                    {FCONTROL | FVIRTKEY, 'Z', kUndoMarksCommand},
                    {FCONTROL | FVIRTKEY, 'Y', kRedoMarksCommand},
                    {FCONTROL | FSHIFT | FVIRTKEY, 'Z', kRedoMarksCommand}};
    accelerators_ =
        ScopedAccelerators(CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys))));
    font_ = CreateUiFont();
    glyphs_ = GlyphWarmer(font_.Get());
    // No WS_CLIPCHILDREN: group boxes paint only their frame and caption, and the window's
    // own background must show through the rest of them.
    createError_ = 0;
    if (CreateWindowExW(0, kMainClass, kMainWindow.caption, kFixedFrameStyle, kMainWindow.left,
                        kMainWindow.top, kMainWindow.width, kMainWindow.height, nullptr, nullptr,
                        instance, this)) {
        return true;
    }
    // The reason a control could not be made, which destroying the window overwrites.
    if (createError_)
        SetLastError(createError_);
    return false;
}

void MainWindow::Attach(HWND window) {
    window_ = window;
    actions_ = ActionGate(window);
}

void MainWindow::Detach() {
    window_ = nullptr;
}

bool MainWindow::RunAction(void (*handler)(MainWindow&)) {
    return actions_.Run([this, handler] { RunGuarded(*this, handler); });
}

// Found songs are shown between actions, never under one that works on the shown songs:
// one that runs meanwhile has the result wait until its end.
void MainWindow::ShowSongsFound() {
    if (!actions_.Busy())
        RunGuarded(*this, OnSongsFound);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            if (OnCommand(wParam, lParam))
                return 0;
            break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (OnNotify(*reinterpret_cast<NMHDR*>(lParam), result))
                return result;
            break;
        }
        case WM_CONTEXTMENU:
            // The list passes right clicks, Shift+F10 and the menu key on to its parent.
            if (songList_ && reinterpret_cast<HWND>(wParam) == songList_->Window()) {
                OnContextMenu(lParam);
                return 0;
            }
            break;
        case WM_DROPFILES:
            OnDropFiles(wParam);
            return 0;
        case kActionMarkMessage:
            actions_.Marked(wParam, static_cast<DWORD>(GetMessageTime()));
            if (wParam == kActionEnded)
                ShowSongsFound();
            return 0;
        case kSongsFoundMessage:
            ShowSongsFound();
            return 0;
        case WM_TIMER:
            if (wParam != kGlyphTimer)
                break;
            OnGlyphTimer();
            return 0;
        case kWorkbookProgressMessage:
            exports_->OnProgressMessage();
            return 0;
        case kWorkbookDoneMessage:
            exports_->OnDoneMessage();
            actions_.RunWaiting();
            ShowSongsFound();
            return 0;
        case WM_SETCURSOR:
            if (exports_ && exports_->OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)))
                return TRUE;
            break;
        case WM_CLOSE:
            if (exports_ && !exports_->MayClose())
                return 0;
            break;
        case WM_CTLCOLORSTATIC:
            return ColourStatic(MainLayout(), reinterpret_cast<HDC>(wParam),
                                reinterpret_cast<HWND>(lParam));
        case WM_DESTROY:
            // The write reads the songs, which go with this window.
            if (exports_)
                exports_->Abandon();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::WarmGlyphsSoon() {
    glyphs_.Take({});
    SetTimer(window_, kGlyphTimer, USER_TIMER_MINIMUM, nullptr);
}

// The characters come once the background work after Analyze has counted them.
void MainWindow::OnGlyphTimer() {
    if (!glyphs_.Pending()) {
        std::optional<std::vector<std::uint16_t>> characters =
            model_.shown.Preparation().CharactersByUse();
        if (!characters)
            return;
        glyphs_.Take(std::move(*characters));
    }
    if (!glyphs_.DrawSome())
        KillTimer(window_, kGlyphTimer);
}

bool MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Esc comes as IDCANCEL without a control when the window has none of that id. The one
    // command that must get through while a workbook is written is its stop.
    if (LOWORD(wParam) == kCancelExportButton && HIWORD(wParam) == BN_CLICKED) {
        if (exports_)
            exports_->Cancel();
        return true;
    }
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const CommandHandler handler = ClickHandlerOf(LOWORD(wParam));
        if (handler && !RunAction(handler))
            TurnBackAutoCheckBox(reinterpret_cast<HWND>(lParam));
        return true;
    }
    // A menu (0) or an accelerator (1) sends no window.
    if (lParam == 0) {
        if (const CommandHandler handler = SongListCommandHandler(LOWORD(wParam))) {
            RunAction(handler);
            return true;
        }
    }
    return false;
}

// The list still scrolls and shows while an action runs, but no click or key of it changes
// a check mark or the order under the action.
bool MainWindow::OnNotify(const NMHDR& header, LRESULT& result) {
    if (!songList_)
        return false;
    if (header.hwndFrom != songList_->Window())
        return songList_->HandleNotify(header, result);
    switch (header.code) {
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
            actions_.Run([this, column] {
                RunGuarded(*this,
                           [column](MainWindow& window) { OnSongColumnClicked(window, column); });
            });
            result = 0;
            return true;
        }
        case LVN_KEYDOWN:
            if (const CommandHandler handler =
                    SongListKeyHandler(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey)) {
                RunAction(handler);
                result = 0;
                return true;
            }
            [[fallthrough]];
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: {
            bool handled = true;
            if (!actions_.Run([&] { handled = songList_->HandleNotify(header, result); }))
                result = 0;
            return handled;
        }
        default:
            return songList_->HandleNotify(header, result);
    }
}

void MainWindow::OnContextMenu(LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The chosen command runs as part of this action, before the menu's call returns.
    actions_.Run([this, at] { ShowSongListMenu(*this, at); });
}

void MainWindow::OnDropFiles(WPARAM wParam) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    // A file dropped during another action is not taken: it would replace the text under it.
    if (!actions_.Run([this, drop] {
            RunGuarded(*this, [drop](MainWindow& window) { OnFilesDropped(window, drop); });
        })) {
        DragFinish(drop);
    }
}

bool MainWindow::OnCreate() {
    std::optional<ControlSet> controls = CreateControls(window_, MainLayout(), font_.Get());
    std::optional<ControlSet> additions =
        controls ? CreateControls(window_, MainWindowAdditions(), font_.Get()) : std::nullopt;
    if (!additions) {
        createError_ = GetLastError();
        return false;
    }
    controls_ = std::move(*controls);
    controls_.windows.merge(additions->windows);
    // The random-pick caption runs under the pick-count box and the note beside it; it goes
    // beneath both so its background hides neither.
    SetWindowPos(controls_[标签3], HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (const int id : {static_cast<int>(渐变进度条1), kCancelExportButton}) {
        SetWindowPos(controls_[id], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The boxes show the model's texts from here on; the raw-text box starts from its
    // designed caption.
    model_.rawText.Set(RawText().Bytes());
    RawText().Show(model_.rawText);
    CodeBuffer().Show(model_.codeBuffer);
    DetailBuffer().Show(model_.detailBuffer);
    songList_ = std::make_unique<SongListView>(controls_[超级列表框1], model_);
    // Whatever changed the songs or their marks, the list, 标签4, the caption and the find
    // window's counts follow.
    model_.SetOnSongsChanged([this] {
        if (const FlippedRows* flipped = model_.FlippedMarks())
            songList_->RefreshMarks(*flipped);
        else
            songList_->Refresh();
        ShowSongCount(*this);
        ShowCheckedCount(*this);
        ShowValueCounts(*this);
    });
    model_.ReplaceSongs(PresetSongs());
    model_.finds.SetOnFound([window = window_] { PostMessageW(window, kSongsFoundMessage, 0, 0); });
    // The find window's text has changed already; the list follows it once it may.
    find_.SetOnQueryChanged([this] {
        actions_.RunWhenFree(kFindText, [this] { RunGuarded(*this, OnFindQueryChanged); });
    });
    find_.SetOnNarrowingChanged([this] {
        actions_.RunWhenFree(kFindValues, [this] { RunGuarded(*this, OnFindNarrowingChanged); });
    });
    find_.SetOnClosed([this] {
        actions_.RunWhenFree(kFindClosing, [this] { RunGuarded(*this, OnFindClosed); });
    });
    DragAcceptFiles(window_, TRUE);
    exports_ = std::make_unique<WorkbookExport>(static_cast<const WorkbookExportWindow&>(*this));
    actions_.SetBackgroundWork([this] { return exports_->Running(); });
    return true;
}

}  // namespace qordale

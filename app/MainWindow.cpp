#include "MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <iterator>

#include "AboutWindow.h"
#include "AppMessages.h"
#include "ClickHandlers.h"
#include "DropHandler.h"
#include "EntropySeed.h"
#include "GradientBar.h"
#include "SongListMenu.h"
#include "WinText.h"
#include "WindowBinding.h"
#include "WindowClass.h"

namespace qordale {

namespace {

constexpr wchar_t kMainClass[] = L"QordaleMain";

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
}

void MainWindow::Detach() {
    window_ = nullptr;
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_COMMAND:
            // Esc comes as IDCANCEL without a control when the window has none of that id.
            if (LOWORD(wParam) == kCancelExportButton && HIWORD(wParam) == BN_CLICKED) {
                if (exports_)
                    exports_->Cancel();
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                RunClickHandler(*this, LOWORD(wParam));
                return 0;
            }
            // A menu (0) or an accelerator (1) sends no window. None runs while a workbook is
            // written: they change the songs or open the find window.
            if (lParam == 0 && !(exports_ && exports_->Running()) &&
                RunSongListCommand(*this, LOWORD(wParam)))
                return 0;
            break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (OnNotify(*reinterpret_cast<NMHDR*>(lParam), result))
                return result;
            break;
        }
        case WM_CONTEXTMENU:
            // The list passes right clicks, Shift+F10 and the menu key on to its parent; while
            // a workbook is written its menu is not offered.
            if (songList_ && reinterpret_cast<HWND>(wParam) == songList_->Window()) {
                if (!exports_ || !exports_->Running())
                    ShowSongListMenu(*this, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                return 0;
            }
            break;
        case WM_DROPFILES:
            // A file dropped during a workbook write is not taken: its load could end in a
            // message while the write's own end wants the window.
            if (exports_ && exports_->Running()) {
                DragFinish(reinterpret_cast<HDROP>(wParam));
                return 0;
            }
            RunGuarded(*this, [wParam](MainWindow& window) {
                OnFilesDropped(window, reinterpret_cast<HDROP>(wParam));
            });
            return 0;
        case kWorkbookProgressMessage:
            exports_->OnProgressMessage();
            return 0;
        case kWorkbookDoneMessage:
            exports_->OnDoneMessage();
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

// While a workbook is written, the list still scrolls and shows, but no click or key of it
// changes a check mark or the order under the write.
bool MainWindow::OnNotify(const NMHDR& header, LRESULT& result) {
    if (!songList_)
        return false;
    if (exports_ && exports_->Running() && header.hwndFrom == songList_->Window()) {
        switch (header.code) {
            case NM_CLICK:
            case NM_DBLCLK:
            case NM_RCLICK:
            case LVN_KEYDOWN:
            case LVN_COLUMNCLICK:
                return true;
            default:
                break;
        }
    }
    if (header.hwndFrom == songList_->Window() && header.code == LVN_COLUMNCLICK) {
        OnSongColumnClicked(*this, reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        result = 0;
        return true;
    }
    return songList_->HandleNotify(header, result);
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
    // Whatever changed the songs or their marks, the list, 标签4 and the caption follow.
    model_.SetOnSongsChanged([this] {
        songList_->Refresh();
        ShowSongCount(*this);
        ShowCheckedCount(*this);
    });
    model_.ReplaceSongs(PresetSongs());
    find_.SetOnQueryChanged([this] { RunGuarded(*this, OnFindQueryChanged); });
    find_.SetOnClosed([this] { RunGuarded(*this, OnFindClosed); });
    DragAcceptFiles(window_, TRUE);
    exports_ = std::make_unique<WorkbookExport>(*this);
    return true;
}

}  // namespace qordale

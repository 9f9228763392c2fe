#include "main_window.h"

#include <commctrl.h>

#include <exception>
#include <string_view>
#include <utility>

#include "brindlemark_version.h"
#include "catalogue.h"
#include "child_control.h"
#include "clipboard_cells.h"
#include "clipboard_text.h"
#include "messages.h"
#include "dropped_files.h"
#include "dropped_paths.h"
#include "layout.h"
#include "lv_grid.h"
#include "window_text.h"
#include "win32_failure.h"
#include "window_dpi.h"
#include "window_layout.h"

namespace {

constexpr wchar_t windowClass[] = L"BrindlemarkMainWindow";
constexpr wchar_t baseTitle[] = L"Brakvell-招式编辑器";
constexpr wchar_t version[] = L"v0.1";
// The caption shows the version as a fixed text; it is the project's
// version, which the version resources and the package's name carry. A new
// version changes both, or the build stops here.
static_assert(std::wstring_view(version) == std::wstring_view(L"v" BRINDLEMARK_VERSION_TEXT),
              "the caption's version differs from project(... VERSION ...) in CMakeLists.txt");
constexpr wchar_t credit[] = L" by tessaly";
constexpr wchar_t gameVersion[] = L"168031";
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
constexpr int firstControlId = 101;

// The program's icon (resource 1) at the system's size `widthMetric` by
// `heightMetric` for `dpi`, from the image of that size in the icon rather
// than another one scaled; null in a module without the icon.
IconHandle programIcon(HINSTANCE instance, int widthMetric, int heightMetric, int dpi) {
    return IconHandle(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    systemMetricForDpi(widthMetric, dpi),
                                                    systemMetricForDpi(heightMetric, dpi), LR_DEFAULTCOLOR)));
}

// The class has no icons: the window sets its own for its DPI (setIcons),
// where the class's would be the screen's size, and never freed.
void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = procedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClassInfo.lpszClassName = windowClass;
    SetLastError(0);
    if (!RegisterClassExW(&windowClassInfo)) {
        const DWORD error = GetLastError();
        if (error != ERROR_CLASS_ALREADY_EXISTS) throw Win32Failure("无法注册主窗口的窗口类 (RegisterClassEx)", error);
    }
}

// The outer window rectangle of an 800 x 560 client area (at 96 dpi) at
// `dpi`, centred in the primary monitor's work area.
RECT centredWindowRect(int dpi) {
    RECT rect{0, 0, scaleToDpi(initialClientWidth, dpi), scaleToDpi(initialClientHeight, dpi)};
    adjustWindowRectForDpi(rect, windowStyle, 0, dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int left = work.left + ((work.right - work.left) - width) / 2;
    const int top = work.top + ((work.bottom - work.top) - height) / 2;
    return {left, top, left + width, top + height};
}

// Holds a window's repainting for the life of the object.
class RedrawHeld {
public:
    explicit RedrawHeld(HWND window) : window_(window) { SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
    RedrawHeld(const RedrawHeld&) = delete;
    RedrawHeld& operator=(const RedrawHeld&) = delete;
    ~RedrawHeld() { SendMessageW(window_, WM_SETREDRAW, TRUE, 0); }

private:
    HWND window_;
};

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {}

// The window goes first, while everything its last messages reach still
// lives; the grid lets go of its list then, and the members follow.
MainWindow::~MainWindow() {
    // Not closed by the user: this thread's loop goes on (a second start, a
    // failed start that still shows its message box, a test).
    quitOnDestroy_ = false;
    if (IsWindow(window_)) DestroyWindow(window_);
}

std::unique_ptr<MainWindow> MainWindow::start(HINSTANCE instance, const helper::Folders& folders, Notices* notices) {
    return start(instance, [&folders] { return folders; }, notices);
}

std::unique_ptr<MainWindow> MainWindow::start(HINSTANCE instance, const FolderLookup& lookUpFolders, Notices* notices) {
    // Whatever fails below throws; `self` then takes the window, the atom
    // and everything else made so far with it.
    std::unique_ptr<MainWindow> self(new MainWindow(instance));

    // The window and its controls, hidden.
    registerWindowClass(instance, windowProcedure);
    const int screen = screenDpi();
    const RECT frame = centredWindowRect(screen);
    SetLastError(0);
    self->window_ = CreateWindowExW(0, windowClass, baseTitle, windowStyle, frame.left, frame.top,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                    self.get());
    if (!self->window_) throw Win32Failure("无法创建主窗口 (CreateWindowEx)");
    // Every length of the window follows the DPI it opened at.
    self->dpi_ = windowDpi(self->window_);
    if (self->dpi_ != screen) {
        const RECT atDpi = centredWindowRect(self->dpi_);
        SetWindowPos(self->window_, nullptr, atDpi.left, atDpi.top, atDpi.right - atDpi.left, atDpi.bottom - atDpi.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    self->setIcons();
    self->createControls();

    // One instance per user: a second one has brought the first forward and ends.
    if (!self->guard_.claim(self->window_)) return nullptr;

    // The grid, its in-cell editors, and the columns the grid's edit box must
    // leave alone.
    self->state_ = MainState{};
    try {
        self->grid_ = lvGrid::ctrl(self->control(Control::listview));
    } catch (const std::exception& failure) {
        throw Win32Failure("无法把列表做成表格 (lvGrid)", failure.what());
    }
    self->cells_ = std::make_unique<ListViewCells>(*self->grid_);
    // The selector has the focus when the window first shows.
    self->focus_ = FocusMemory(self->window_, self->control(Control::listview));
    self->focus_.remember(self->control(Control::cb_type));
    self->messageBoxes_ = std::make_unique<MessageBoxNotices>(self->window_, self->focus_);
    self->notices_ = notices ? notices : self->messageBoxes_.get();
    self->editorControls_ = std::make_unique<CellEditorControls>(*self->grid_, instance);
    self->editors_ = std::make_unique<InCellEditors>(self->state_, *self->cells_, *self->editorControls_, *self->notices_);
    self->editorControls_->attach(*self->editors_);
    self->grid_->preventEtidCol(edits::protectedColumns());
    self->state_.ui_listview_opcol = edits::editorSpecColumn;
    self->hookGrid();

    // The fourteen columns, the selector's families and the captions.
    self->insertColumns();
    self->init();

    acceptDroppedFiles(self->window_);

    // Shown at last, complete.
    ShowWindow(self->window_, SW_SHOWNORMAL);
    UpdateWindow(self->window_);

    // The commands, with the folders they work in. No command runs before the
    // message loop, so the folders are looked up only now, behind the window.
    self->table_ = std::make_unique<ActionTable>(self->state_, *self->cells_, *self->notices_, lookUpFolders());
    self->table_->setFamilyDisplay([window = self.get()](const std::string& name) { window->selectFamily(name); });
    return self;
}

void MainWindow::hookGrid() {
    lvGrid::CellHooks hooks;
    hooks.marked = [this](int row, int column) {
        const auto loaded = loadedCellText(state_, row, column);
        return loaded && *loaded != cells_->cell(row, column);
    };
    hooks.tip = [this](int row, int column) {
        const auto loaded = loadedCellText(state_, row, column);
        if (!loaded || *loaded == cells_->cell(row, column)) return std::wstring();
        return widen(std::string(messages::templateValue) + *loaded);
    };
    hooks.activate = [this](int row, int column, wchar_t typed) {
        return editors_->openByKeyboard(row, column, typed ? narrow(std::wstring(1, typed)) : std::string());
    };
    hooks.edited = [this](int row, int column, const std::wstring& text) {
        if (table_) table_->editCells({{row, column, narrow(text)}});
    };
    grid_->setCellHooks(std::move(hooks));
    grid_->setCurrentColumns(edits::columnOf(edits::ColumnKind::key), edits::lastValueColumn);
    grid_->setSearchColumns({edits::columnOf(edits::ColumnKind::key), edits::columnOf(edits::ColumnKind::name)});
}

namespace {

enum class Shortcut { none, undo, redo, copy, paste };

Shortcut shortcutOf(const MSG& message) {
    if (message.message != WM_KEYDOWN) return Shortcut::none;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (!control || alt) return Shortcut::none;
    switch (message.wParam) {
    case 'Z': return shift ? Shortcut::redo : Shortcut::undo;
    case 'Y': return shift ? Shortcut::none : Shortcut::redo;
    case 'C': return shift ? Shortcut::none : Shortcut::copy;
    case 'V': return shift ? Shortcut::none : Shortcut::paste;
    default: return Shortcut::none;
    }
}

bool isWithin(HWND window, HWND outer) { return window && outer && (window == outer || IsChild(outer, window)); }

}  // namespace

bool MainWindow::take(const MSG& message) {
    if (!grid_ || !table_) return false;
    const HWND box = grid_->editBox();
    if (isPress(message.message)) {
        // A press anywhere but in the edit box writes the box first: it holds
        // no mouse capture, and a press that takes no focus would leave it open.
        if (!isWithin(message.hwnd, box)) grid_->commitEdit();
        return false;
    }
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Enter commits an open list or combo over a cell: it is theirs, and
        // goes no further (the grid would open an editor on it).
        // A key pressed in the grid's edit box is the box's too: an armed
        // row's combo can be open beside it.
        if (message.wParam == VK_RETURN && editors_->onEnter() && !isWithin(message.hwnd, box)) return true;
        break;
    default:
        return false;
    }

    const Shortcut shortcut = shortcutOf(message);
    if (shortcut == Shortcut::none) return false;
    // The edit fields of the grid's editors keep their own keys.
    const HWND combo = editorControls_->existing(Editor::cmboSubCtrlX);
    if (isWithin(message.hwnd, box) || isWithin(message.hwnd, combo)) return false;
    // Copy and paste are the grid's, but in the selector's field, which
    // copies and pastes its own text.
    const bool inSelector = isWithin(message.hwnd, control(Control::cb_type));
    switch (shortcut) {
    case Shortcut::undo: undo(false); return true;
    case Shortcut::redo: undo(true); return true;
    case Shortcut::copy:
        if (inSelector) return false;
        copy();
        return true;
    case Shortcut::paste:
        if (inSelector) return false;
        paste();
        return true;
    case Shortcut::none: break;
    }
    return false;
}

void MainWindow::undo(bool redo) {
    editors_->lVSubCtrlHide(-1);
    if (redo) {
        table_->redo();
    } else {
        table_->undo();
    }
}

void MainWindow::copy() {
    const auto [row, column] = grid_->currentCell();
    const std::string text = copiedText(*cells_, row, column);
    if (!text.empty()) setClipboardText(window_, widen(text));
}

void MainWindow::paste() {
    editors_->lVSubCtrlHide(-1);
    const auto [row, column] = grid_->currentCell();
    const auto text = clipboardText(window_);
    table_->onPaste(text ? narrow(*text) : std::string(), row, column);
}

// The title bar shows the small icon, the taskbar and Alt+Tab the large one:
// each at the system's size for the window's DPI, which the icon has an image
// of at 100, 125 and 150 %. The window shows the icons it is sent without
// owning them, so the old ones go only once the new ones are in.
void MainWindow::setIcons() {
    IconHandle small = programIcon(instance_, SM_CXSMICON, SM_CYSMICON, dpi_);
    IconHandle large = programIcon(instance_, SM_CXICON, SM_CYICON, dpi_);
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large.get()));
    smallIcon_ = std::move(small);
    largeIcon_ = std::move(large);
}

void MainWindow::createControls() {
    createFonts();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const bool selector = static_cast<Control>(i) == Control::cb_type;
        ControlRow layout = controlLayouts[i];
        layout.rect = scaleToDpi(layout.rect, dpi_);
        controls_[i] = createControl(window_, instance_, firstControlId + static_cast<int>(i), layout,
                                     fontOf(static_cast<Control>(i)),
                                     selector ? scaleToDpi(selectorListHeight, dpi_) : 0);
    }
    fitSelectorField();

    // The group box only frames the selector and the reload button, which are
    // created around it; at the bottom of the order it never paints over them.
    SetWindowPos(control(Control::groupbox), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    ListView_SetExtendedListViewStyle(control(Control::listview), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

void MainWindow::createFonts() {
    selectorFont_ = makeFont(nullptr, selectorFontHeight, dpi_);
    const LOGFONTW dialogFace = systemMessageFont(dpi_);
    dialogFont_.reset(CreateFontIndirectW(&dialogFace));
}

HFONT MainWindow::fontOf(Control which) const {
    return which == Control::cb_type ? selectorFont_.get() : dialogFont_.get();
}

// The selector's field is as tall as its rectangle where the font allows: its
// item height sets that, and the field adds its borders.
void MainWindow::fitSelectorField() {
    HWND selector = control(Control::cb_type);
    RECT field{};
    GetWindowRect(selector, &field);
    const int difference = scaleToDpi(controlLayouts[0].rect, dpi_).height() - (field.bottom - field.top);
    const LRESULT itemHeight = SendMessageW(selector, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (difference != 0 && itemHeight > 0) {
        SendMessageW(selector, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight + difference);
    }
}

void MainWindow::insertColumns() {
    HWND list = control(Control::listview);
    // Wine's list view lays out its header and scroll bars again after every
    // column; held, it does so once, at a quarter of the cost.
    const RedrawHeld held(list);
    SetLastError(0);
    if (const int refused = insertGridColumns(list, dpi_)) {
        throw Win32Failure("无法插入表格的第" + std::to_string(refused) + "列 (LVM_INSERTCOLUMN)");
    }
}

void MainWindow::init() {
    HWND selector = control(Control::cb_type);
    SendMessageW(selector, CB_RESETCONTENT, 0, 0);
    for (const helper::CodeName& family : helper::weaponTypes) {
        const std::wstring name = widen(family.name);
        SetLastError(0);
        if (SendMessageW(selector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str())) < 0) {
            throw Win32Failure("无法填写武器类型列表 (CB_ADDSTRING)");
        }
    }
    HWND group = control(Control::groupbox);
    SetWindowTextW(group, (windowText(group) + gameVersion).c_str());
    SetWindowTextW(window_, (windowText(window_) + version + credit).c_str());
}

std::string MainWindow::selectedFamily() const {
    HWND selector = control(Control::cb_type);
    const LRESULT index = SendMessageW(selector, CB_GETCURSEL, 0, 0);
    if (index < 0) return "";
    const LRESULT length = SendMessageW(selector, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return "";
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(selector, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        try {
            return self->handle(message, wParam, lParam);
        } catch (...) {
            // The commands report their own failures; whatever else escapes
            // ends here, never inside the window system.
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            if (auto result = onNotify(*reinterpret_cast<const NMHDR*>(lParam))) return *result;
            break;
        case WM_ACTIVATE:
            // Instead of the default, which gives the focus to the window itself.
            onActivate(LOWORD(wParam), HIWORD(wParam) != 0);
            return 0;
        case WM_DROPFILES:
            onDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) layOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            guard_.release();
            if (quitOnDestroy_) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND window = std::exchange(window_, nullptr);
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::onCommand(WORD id, WORD event) {
    if (!table_) return;  // commands are attached once start-up has made the table
    // The dialog manager sends IDOK and IDCANCEL for Enter and Escape; no
    // control of the window answers to them.
    if (id < firstControlId || id >= firstControlId + static_cast<int>(controls_.size())) return;
    const auto which = static_cast<Control>(id - firstControlId);
    if (which == Control::cb_type && event == CBN_SELCHANGE) {
        table_->onFamilySelected(selectedFamily());
    } else if (which == Control::btn_reload && event == BN_CLICKED) {
        table_->onReload(selectedFamily());
    } else if (which == Control::btn_out && event == BN_CLICKED) {
        table_->onExport();
    }
}

std::optional<LRESULT> MainWindow::onNotify(const NMHDR& header) {
    if (header.hwndFrom != control(Control::listview) || !grid_) return std::nullopt;
    if (auto answer = grid_->preNotify(header)) return answer;
    if (editorControls_) {
        try {
            editorControls_->onGridNotify(header);
        } catch (const std::exception& failure) {
            // An editor control is made at its first use, and the system may
            // refuse it then.
            notices_->notice(failure.what());
        }
    }
    return std::nullopt;
}

// Moved to a monitor of another DPI, or the DPI of this one changed: the
// icons, the fonts, the columns and the controls follow, and the window
// takes the rectangle the system suggests for the new DPI.
void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    setIcons();
    if (controls_[0]) {
        // The old fonts go once no control shows them any more.
        const FontHandle oldSelectorFont = std::move(selectorFont_), oldDialogFont = std::move(dialogFont_);
        createFonts();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(static_cast<Control>(i))), TRUE);
        }
        fitSelectorField();
    }
    if (grid_) grid_->setDpi(dpi);
    if (editorControls_) editorControls_->setDpi(dpi);
    if (controls_[0]) {
        HWND list = control(Control::listview);
        for (const edits::Column& column : edits::gridColumns) {
            ListView_SetColumnWidth(list, column.number - 1, scaleToDpi(column.width, dpi_));
        }
    }
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also when the size stayed and no WM_SIZE came.
    RECT client{};
    GetClientRect(window_, &client);
    layOut(client.right, client.bottom);
}

void MainWindow::layOut(int width, int height) {
    if (!controls_[0]) return;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Rect rect = scaledRect(controlLayouts[i].rect, width, height, dpi_);
        const bool selector = static_cast<Control>(i) == Control::cb_type;
        MoveWindow(controls_[i], rect.left, rect.top, rect.width(),
                   rect.height() + (selector ? scaleToDpi(selectorListHeight, dpi_) : 0), FALSE);
    }
    // The whole window once, after all have moved: moved one by one with
    // their own repaints, the controls left the group box's old frame (it
    // paints its frame and caption, not what lies inside) and pieces of the
    // selector's old field on the window.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::onActivate(WORD state, bool minimized) {
    if (state == WA_INACTIVE) {
        focus_.save();
    } else if (!minimized) {
        focus_.restore();
    }
}

void MainWindow::onDropFiles(HDROP drop) {
    const std::vector<std::filesystem::path> paths = takeDroppedPaths(drop);
    // A shell drop holds at least one path: one without, or whose memory
    // cannot be read, is no drop of the user.
    if (!table_ || paths.empty()) return;
    onFilesDropped(paths, selectedFamily(), [this](const std::string& name) { selectFamily(name); }, *table_,
                   *notices_);
}

void MainWindow::selectFamily(const std::string& name) {
    if (name.empty()) {
        SendMessageW(control(Control::cb_type), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE: the selection changes, nothing loads.
    HWND selector = control(Control::cb_type);
    const std::wstring text = widen(name);
    const LRESULT index =
        SendMessageW(selector, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0) SendMessageW(selector, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

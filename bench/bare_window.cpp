// bare_window.exe: the least a program like the editor can do before its
// window shows, as the baseline of window_timing's start-up figure. One
// top-level window with one report-view list filling it, common controls 6
// (see bare_window.manifest), shown; closed with the window.
//
// bare_window.exe --controls: the editor's window as the user first sees it,
// and nothing else of the editor: its five controls with their styles,
// rectangles and fonts, and the list's fourteen columns. What the window
// itself costs to show, apart from the editor's code.
#include <windows.h>
#include <commctrl.h>

namespace {

constexpr wchar_t windowClass[] = L"BrindlemarkBareWindow";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Child {
    const wchar_t* windowClass;
    const wchar_t* caption;
    DWORD style;
    DWORD extendedStyle;
    RECT rect;
};

// The editor's controls at 96 dpi, in its order of creation.
constexpr Child editorControls[] = {
    {WC_COMBOBOXW, L"", WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
     WS_EX_CLIENTEDGE, {40, 40, 184, 162}},
    {WC_BUTTONW, L"武器类型 qtl版本168031", WS_VISIBLE | BS_GROUPBOX, WS_EX_STATICEDGE, {16, 16, 275, 80}},
    {WC_LISTVIEWW, L"", WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | WS_TABSTOP, WS_EX_CLIENTEDGE,
     {16, 96, 784, 536}},
    {WC_BUTTONW, L"重新载入", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, {196, 35, 260, 72}},
    {WC_BUTTONW, L"导出", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, {320, 32, 384, 72}},
};

constexpr struct {
    const wchar_t* caption;
    int width;
} editorColumns[] = {
    {L"v", 0}, {L"动作序号", 60}, {L"招式名称", 180}, {L"伤害类型", 60}, {L"动作值", 50},
    {L"物理倍率", 60}, {L"属性倍率", 60}, {L"异常属性倍率", 90}, {L"眩晕值", 50}, {L"夺取耐力值", 80},
    {L"骑乘值", 50}, {L"operate", 0}, {L"文件序号", 0}, {L"实际动作序号", 0},
};

bool addEditorControls(HWND window, HINSTANCE instance) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    const HFONT dialogFont = CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW selectorFace = metrics.lfMessageFont;
    selectorFace.lfHeight = -14;
    const HFONT selectorFont = CreateFontIndirectW(&selectorFace);
    constexpr int selectorIndex = 0, listIndex = 2;
    HWND list = nullptr;
    for (int i = 0; i < static_cast<int>(sizeof editorControls / sizeof editorControls[0]); ++i) {
        const Child& child = editorControls[i];
        const HWND control = CreateWindowExW(child.extendedStyle, child.windowClass, child.caption,
                                             WS_CHILD | WS_CLIPSIBLINGS | child.style, child.rect.left, child.rect.top,
                                             child.rect.right - child.rect.left, child.rect.bottom - child.rect.top,
                                             window, nullptr, instance, nullptr);
        if (!control) return false;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(i == selectorIndex ? selectorFont : dialogFont),
                     FALSE);
        if (i == listIndex) list = control;
    }
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < static_cast<int>(sizeof editorColumns / sizeof editorColumns[0]); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.cx = editorColumns[i].width;
        column.pszText = const_cast<wchar_t*>(editorColumns[i].caption);
        ListView_InsertColumn(list, i, &column);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const bool withEditorControls = commandLine && lstrcmpW(commandLine, L"--controls") == 0;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&controls)) return 1;

    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = windowProcedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClassInfo.lpszClassName = windowClass;
    if (!RegisterClassExW(&windowClassInfo)) return 1;

    const HWND window = CreateWindowExW(0, windowClass, L"bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (withEditorControls) {
        if (!addEditorControls(window, instance)) return 1;
    } else {
        RECT client{};
        GetClientRect(window, &client);
        if (!CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0,
                             client.right, client.bottom, window, nullptr, instance, nullptr)) {
            return 1;
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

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

#include <string_view>

#include "window_layout.h"

namespace {

constexpr wchar_t windowClass[] = L"BrindlemarkBareWindow";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The editor's controls and columns, from the editor's own tables.
bool addEditorControls(HWND window, HINSTANCE instance) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    const HFONT dialogFont = CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW selectorFace = metrics.lfMessageFont;
    selectorFace.lfHeight = -selectorFontHeight;
    const HFONT selectorFont = CreateFontIndirectW(&selectorFace);
    HWND list = nullptr, groupBox = nullptr;
    for (const ControlRow& row : controlLayouts) {
        const bool selector = std::string_view(row.name) == "cb_type";
        const HWND control = CreateWindowExW(row.extendedStyle, row.windowClass, row.caption,
                                             WS_CHILD | WS_CLIPSIBLINGS | row.style, row.rect.left, row.rect.top,
                                             row.rect.width(), row.rect.height() + (selector ? selectorListHeight : 0),
                                             window, nullptr, instance, nullptr);
        if (!control) return false;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(selector ? selectorFont : dialogFont), FALSE);
        if (std::string_view(row.name) == "listview") list = control;
        // As in the editor: the group box below the controls it frames.
        if (std::string_view(row.name) == "groupbox") groupBox = control;
    }
    SetWindowPos(groupBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    insertGridColumns(list, 96);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const bool withEditorControls = commandLine && lstrcmpW(commandLine, L"--controls") == 0;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    if (withEditorControls) controls.dwICC |= ICC_STANDARD_CLASSES;  // as the editor asks for them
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

// The main window's controls and the grid's columns as the user first sees
// them, at 96 dpi, for the window and for the timing of what showing them
// costs (bench/bare_window.cpp).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>

#include "child_control.h"
#include "dpi_scale.h"
#include "grid_columns.h"
#include "utf16_win32.h"

inline constexpr wchar_t groupCaption[] = L"武器类型 qtl版本";
inline constexpr int selectorListHeight = 100;  // the selector's drop-down list below its field
inline constexpr int selectorFontHeight = 14;

// Rectangles in client coordinates at the initial 800 x 560, and every length
// here, at 96 dpi. The order is the order of creation and the Tab order (the
// group box takes no focus). The selector's list is exactly as tall as given
// rather than cut to whole items, which also spares the selector resizing its
// list as it is made (under Wine each resize moves a top-level window: 3 ms
// of the start-up in all). The grid holds the list's texts (owner data), so
// that a load sends no message per cell.
inline const std::array<ControlRow, 5> controlLayouts{{
    {"cb_type", WC_COMBOBOXW, L"",
     WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
     {40, 40, 184, 62}},
    {"groupbox", WC_BUTTONW, groupCaption, WS_VISIBLE | BS_GROUPBOX, WS_EX_STATICEDGE, {16, 16, 275, 80}},
    {"listview", WC_LISTVIEWW, L"", WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | WS_TABSTOP,
     WS_EX_CLIENTEDGE, {16, 96, 784, 536}},
    {"btn_reload", WC_BUTTONW, L"重新载入", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, {196, 35, 260, 72}},
    {"btn_out", WC_BUTTONW, L"导出", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0, {320, 32, 384, 72}},
}};

// Inserts the grid's fourteen columns (edits::gridColumns) into an empty
// report list at `dpi`, left-aligned, the hidden ones 0 wide. Returns 0, or
// the number of the first column the list refused.
inline int insertGridColumns(HWND list, int dpi) {
    for (const edits::Column& grid : edits::gridColumns) {
        std::wstring caption = helper::widen(grid.caption);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = LVCFMT_LEFT;
        column.cx = scaleToDpi(grid.width, dpi);
        column.pszText = caption.data();
        if (SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(grid.number - 1),
                         reinterpret_cast<LPARAM>(&column)) < 0) {
            return grid.number;
        }
    }
    return 0;
}

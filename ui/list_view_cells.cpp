#include "list_view_cells.h"

#include <windows.h>
#include <commctrl.h>

#include "lv_grid.h"
#include "window_text.h"

int ListViewCells::rowCount() const { return grid_.rowCount(); }

void ListViewCells::appendRow(const std::vector<std::string>& cells) {
    std::vector<std::wstring> texts;
    texts.reserve(cells.size());
    for (const std::string& cell : cells) texts.push_back(widen(cell));
    grid_.addItem(texts);
}

std::string ListViewCells::cell(int row, int column) const { return narrow(grid_.itemText(row, column)); }

void ListViewCells::setCell(int row, int column, const std::string& text) {
    if (row < 1 || row > grid_.rowCount()) return;  // a commit after a reload may name a row that is gone
    grid_.setItemText(row, column, widen(text));
}

void ListViewCells::removeAllRows() { grid_.delAllItems(); }

void ListViewCells::focus() { SetFocus(grid_.list()); }

void ListViewCells::focusRow(int row) { grid_.focusRow(row); }

void ListViewCells::showRow(int row) {
    HWND list = grid_.list();
    if (row < 1 || row > grid_.rowCount()) return;
    // A single-selection list drops the previous selection by itself.
    ListView_SetItemState(list, row - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row - 1, FALSE);
    // The selection shows only while the list has the focus.
    SetFocus(list);
}

void ListViewCells::beginBulkUpdate() { grid_.beginUpdate(); }

void ListViewCells::endBulkUpdate() { grid_.endUpdate(); }

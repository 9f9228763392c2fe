// The grid and the clipboard, as spreadsheets use it: tab-separated text.
//
// Copy (Ctrl+C): a cell of the damage type or a value gives its text alone;
// the action number or the name gives the whole row under a caption line with
// the command line's list columns, so that a spreadsheet lays it out in
// columns and the text pastes back as a list.
//
// Paste (Ctrl+V): text whose first line names 动作序号 (or both 文件序号 and
// 实际动作序号) is a list of edits by action, read as a dropped list is; any
// other text is a block of cells that goes into the grid from the current
// cell rightwards and downwards, and must fit into the editable columns and
// the rows there are. Nothing is checked until export: the cells are written
// as if typed.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "action_row.h"
#include "grid_cells.h"
#include "refusal.h"

// What Ctrl+C puts on the clipboard for the current cell (row, column), in
// UTF-8 with CRLF line ends; "" when there is no such cell.
std::string copiedText(const GridCells& grid, int row, int column);

// The cells Ctrl+V writes, or why it writes none. `rows` are the rows the
// grid shows (the loaded actions); (row, column) is the current cell, 0 for none.
std::variant<std::vector<CellText>, helper::Refusal> pastedCells(std::string_view text,
                                                                 const std::vector<helper::ActionRow>& rows,
                                                                 int row, int column);

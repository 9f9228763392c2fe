// Cells the user changed, by any editor: written into the grid and recorded
// as one step of the table's history.
#pragma once

#include <cstdint>
#include <vector>

#include "edit_history.h"
#include "grid_cells.h"

// Writes each cell (rows that are not there are left out) and records what
// changed; `session` as EditHistory::recordCells takes it.
void writeUserCells(GridCells& grid, EditHistory& history, const std::vector<CellText>& cells,
                    std::uint64_t session = 0);

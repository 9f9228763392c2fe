/*
 * Writes the user's cell texts into the grid in one bulk update and records them, each with its
 * previous text, as one history step.
 */
#include "user_edits.h"

void writeUserCells(GridCells& grid, EditHistory& history, const std::vector<CellText>& cells,
                    std::uint64_t session) {
    std::vector<CellChange> changes;
    for (const CellText& cell : cells) {
        // Rows are 1-based; a row outside 1..rowCount is dropped and is not recorded.
        if (cell.row < 1 || cell.row > grid.rowCount()) continue;
        changes.push_back({cell.row, cell.column, grid.cell(cell.row, cell.column), cell.text});
    }
    {
        const BulkUpdate bulk(grid);
        for (const CellChange& change : changes) grid.setCell(change.row, change.column, change.after);
    }
    history.recordCells(std::move(changes), session);
}

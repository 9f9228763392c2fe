/*
 * Turns the current grid cell into clipboard text for copy, and clipboard text into cells to write
 * for paste. Paste parses the text as tab-separated records and drops empty records at its end. If
 * the first record names the action columns, listCells reads the text as a list of edits by
 * action; otherwise blockCells lays the records out from the current cell. Either path yields the
 * cells to write or a Refusal saying why none are written.
 */
#include "clipboard_cells.h"

#include <algorithm>

#include "csv.h"
#include "csv_edits.h"
#include "formula_guard.h"
#include "grid_columns.h"

namespace {

using helper::Refusal;
using helper::Why;

// How many refusals of a pasted list a message shows.
constexpr std::size_t listedRefusals = 5;

// True when the captions include the key column's caption, or both the file-index and the slot
// columns' captions; pastedCells passes only the first record here.
bool namesActions(const std::vector<std::string>& captions) {
    const auto has = [&](int column) {
        return std::find(captions.begin(), captions.end(), edits::gridColumn(column).caption) != captions.end();
    };
    return has(edits::columnOf(edits::ColumnKind::key)) || (has(edits::fileIndexColumn) && has(edits::slotColumn));
}

std::variant<std::vector<CellText>, Refusal> listCells(std::string_view text,
                                                       const std::vector<helper::ActionRow>& rows) {
    const edits::CsvEdits edits = edits::readCsvEdits(text, rows);
    // Any refusal refuses the whole paste: the message carries the total count and at most
    // listedRefusals of the listed reasons.
    if (!edits.refusals.empty()) {
        Refusal refusal = Refusal(Why::listRefused).with({edits.refusals.count});
        for (std::size_t i = 0; i < edits.refusals.listed.size() && i < listedRefusals; ++i) {
            refusal.alsoSay(edits.refusals.listed[i]);
        }
        return refusal;
    }
    std::vector<CellText> cells;
    for (const edits::ActionEdit& action : edits.actions) {
        for (const edits::CellEdit& cell : action.cells) {
            // action.row counts from 0 into the loaded rows while grid rows count from 1, and the
            // grid column is the list column's number, not the field's position in the record.
            cells.push_back({static_cast<int>(action.row) + 1, edits::listColumns[cell.column].number, cell.text});
        }
    }
    return cells;
}

std::variant<std::vector<CellText>, Refusal> blockCells(const std::vector<edits::CsvRecord>& records, int gridRows,
                                                        int row, int column) {
    // Row 0 (no current cell) or a row past the grid refuses; a column past the editable ones is
    // caught by the width check below.
    if (row < 1 || row > gridRows || column < 1) return Refusal(Why::pasteNoCell);
    std::size_t width = 0;
    // The block is as wide as its longest record: records of 2 and 3 fields pasted at column 4
    // span columns 4 to 6.
    for (const edits::CsvRecord& record : records) width = std::max(width, record.fields.size());
    const int lastColumn = column + static_cast<int>(width) - 1;
    // Protected columns are checked before the width, so a block that both covers a protected
    // column and runs past the last value column is refused for the protected one.
    for (int target = column; target <= std::min(lastColumn, edits::lastValueColumn); ++target) {
        const edits::Column& at = edits::gridColumn(target);
        if (!at.editable) {
            return Refusal(Why::pasteIntoProtected).with({static_cast<std::uint64_t>(target)}).quoting({std::string(at.caption)});
        }
    }
    if (lastColumn > edits::lastValueColumn) {
        return Refusal(Why::pastePastLastColumn)
            .with({width, static_cast<std::uint64_t>(column)})
            .quoting({std::string(edits::gridColumn(edits::lastValueColumn).caption)});
    }
    // For example, 3 records pasted at row 9 of a 10-row grid would end at row 11, and are
    // refused.
    if (row + static_cast<int>(records.size()) - 1 > gridRows) {
        return Refusal(Why::pastePastLastRow)
            .with({records.size(), static_cast<std::uint64_t>(row), static_cast<std::uint64_t>(gridRows)});
    }
    std::vector<CellText> cells;
    for (std::size_t line = 0; line < records.size(); ++line) {
        const std::vector<std::string>& fields = records[line].fields;
        // A short record writes only the fields it has; the cells to its right keep their text.
        for (std::size_t field = 0; field < fields.size(); ++field) {
            cells.push_back({row + static_cast<int>(line), column + static_cast<int>(field), fields[field]});
        }
    }
    return cells;
}

}  // namespace

std::string copiedText(const GridCells& grid, int row, int column) {
    if (row < 1 || row > grid.rowCount() || column < 1 || column > static_cast<int>(edits::gridColumns.size())) {
        return "";
    }
    const edits::Column& at = edits::gridColumn(column);
    // These two column kinds copy the cell's text alone; any other column copies the whole row as
    // a caption line and a row line, in list column order.
    if (at.kind == edits::ColumnKind::damageType || at.kind == edits::ColumnKind::value) {
        return grid.cell(row, column);
    }
    // The row as a list writes it: a name a spreadsheet would run as a formula
    // goes as text, and reads back as the name when it is pasted again.
    std::vector<std::string> cells;
    for (const edits::Column& listed : edits::listColumns) {
        cells.push_back(edits::withFormulaGuard(grid.cell(row, listed.number)));
    }
    return edits::csvLine(edits::captions(), '\t') + edits::csvLine(cells, '\t');
}

std::variant<std::vector<CellText>, Refusal> pastedCells(std::string_view text,
                                                         const std::vector<helper::ActionRow>& rows, int row,
                                                         int column) {
    std::vector<edits::CsvRecord> records;
    try {
        // Text that is not a table makes parseCsv throw Refused.
        records = edits::parseCsv(text, '\t');
    } catch (const helper::Refused&) {
        // Not the text of a table: pasted as it stands, into one cell.
        records = {edits::CsvRecord{1, {std::string(text)}}};
    }
    // A spreadsheet ends the text with a line break, and may add empty rows.
    while (!records.empty() && std::all_of(records.back().fields.begin(), records.back().fields.end(),
                                           [](const std::string& field) { return field.empty(); })) {
        records.pop_back();
    }
    // Empty text, or text whose records are all empty, refuses the paste.
    if (records.empty()) return Refusal(Why::pasteEmpty);
    // The list path reads the original text again rather than the parsed records.
    if (namesActions(records.front().fields)) return listCells(text, rows);
    return blockCells(records, static_cast<int>(rows.size()), row, column);
}

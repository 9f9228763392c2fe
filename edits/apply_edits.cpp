/*
 * Applies the edits of a CSV to a copy of a family's template bytes. For each action, the record's
 * current bytes are first read into an ExportRow. checkCells then overwrites only the listed
 * cells, and writeActionRecord writes the row back in place. Any refusal, whether from reading the
 * CSV or from a single cell, discards every edited byte, so the outcome holds all the edits or
 * none.
 */
#include "apply_edits.h"

#include <stdexcept>

#include "catalogue.h"
#include "cell_values.h"
#include "grid_columns.h"
#include "float32.h"
#include "records.h"

namespace edits {

namespace {

// The row as the template holds it, exactly: unlisted cells keep their bytes.
helper::ExportRow templateValues(const helper::ActionRow& row, const std::uint8_t* record) {
    helper::ExportRow edit = helper::exportRowFor(row);
    // The damage type and values come from the record bytes, not from the row, so unlisted cells
    // are written back unchanged.
    edit.damageType = std::to_string(record[helper::damageTypeOffset]);
    for (std::size_t i = 0; i < helper::valueOffsets.size(); ++i) {
        edit.*helper::valueMembers<helper::ExportRow>[i] = helper::loadFloat32(record + helper::valueOffsets[i]);
    }
    return edit;
}

// Each cell of one action into `edit`, or its refusal into `refusals`.
void checkCells(const ActionEdit& action, helper::ExportRow& edit, Refusals& refusals) {
    for (const CellEdit& cell : action.cells) {
        // cell.column indexes listColumns. Cells of any other column kind, such as the name
        // column, are passed over.
        const Column& column = listColumns[cell.column];
        if (column.kind == ColumnKind::damageType) {
            if (const auto code = ui_damageTypeVal(cell.text)) {
                edit.damageType = *code;
            } else {
                refusals.add(helper::Refusal(helper::Why::badDamageType)
                                 .onLine(action.line)
                                 .inColumn(std::string(column.caption)));
            }
        } else if (column.kind == ColumnKind::value) {
            if (const FloatCheck check = ui_checkFloat(cell.text); check.ok) {
                edit.*helper::valueMembers<helper::ExportRow>[column.valueField] = check.value;
            } else {
                refusals.add(helper::Refusal(check.reason).onLine(action.line).inColumn(std::string(column.caption)));
            }
        }
    }
}

}  // namespace

EditOutcome applyEdits(std::string_view csvBytes, const FamilyFiles& templates) {
    const std::vector<helper::ActionRow> rows = actionRows(templates);
    const CsvEdits read = readCsvEdits(csvBytes, rows);

    EditOutcome outcome;
    outcome.files = templates;
    Refusals cellRefusals;
    for (const ActionEdit& action : read.actions) {
        const helper::ActionRow& row = rows[action.row];
        // The pointer refers to the copy in outcome.files, so the caller's templates are never
        // changed.
        std::uint8_t* bytes = outcome.files.bytes[static_cast<std::size_t>(row.fileIndex)].data() +
                              recordOffset(outcome.files, row.fileIndex, row.actIndex);
        helper::ExportRow edit = templateValues(row, bytes);
        // Comparing the refusal count before and after checkCells tells whether this action alone
        // had a refused cell. If so, its record is left unwritten.
        const std::size_t refusedBefore = cellRefusals.count;
        checkCells(action, edit, cellRefusals);
        if (cellRefusals.count != refusedBefore) continue;
        try {
            helper::writeActionRecord(bytes, edit);
        } catch (const std::invalid_argument&) {
            // Only an unlisted cell can hold such a value: listed ones passed ui_checkFloat.
            cellRefusals.add(helper::Refusal(helper::Why::templateNotFinite).onLine(action.line));
            continue;
        }
        ++outcome.editedActions;
    }

    const Refusals refusals = mergeRefusals(read.refusals, cellRefusals);
    if (!refusals.empty()) {
        outcome.refusals = refusals.listed;
        outcome.refusalCount = refusals.count;
        // A single refusal anywhere clears every file and resets the count of edited actions.
        outcome.files = FamilyFiles{};
        outcome.editedActions = 0;
    }
    return outcome;
}

}  // namespace edits

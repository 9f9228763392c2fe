/*
 * Turns the action rows into the text that `list` prints, in a format picked by name. The table
 * form passes each data cell through withBidiControlsEscaped and right-aligns the value,
 * file-index and slot columns before laying them out. The CSV form starts with the byte-order mark
 * and passes each cell through withFormulaGuard. The JSON form is the rows' JSON plus a line end,
 * and listing only dispatches on the format.
 */
#include "listing.h"

#include "bidi_escapes.h"
#include "grid_columns.h"
#include "csv.h"
#include "formula_guard.h"
#include "json.h"
#include "text_table.h"

namespace cli {

// Names match exactly and case-sensitively; any other text, the empty one included, gives no
// format.
std::optional<ListFormat> listFormatByName(std::string_view name) {
    if (name == "table") return ListFormat::table;
    if (name == "csv") return ListFormat::csv;
    if (name == "json") return ListFormat::json;
    return std::nullopt;
}

std::string tableListing(const std::vector<helper::ActionRow>& rows) {
    // The caption line is row 0, so it is measured with the data and lines up with it; only the
    // data cells go through the escape below, and the captions stay as they are.
    std::vector<std::vector<std::string>> lines{edits::captions()};
    for (const helper::ActionRow& row : rows) {
        lines.push_back(edits::cells(row));
        for (std::string& cell : lines.back()) cell = withBidiControlsEscaped(cell);
    }
    std::vector<Align> align;
    for (const edits::Column& column : edits::listColumns) {
        // One entry per listColumns column, so numbers line up on their last digit while texts
        // start flush left.
        const bool number = column.kind == edits::ColumnKind::value || column.kind == edits::ColumnKind::fileIndex ||
                            column.kind == edits::ColumnKind::slot;
        align.push_back(number ? Align::right : Align::left);
    }
    return layoutColumns(lines, align);
}

std::string csvListing(const std::vector<helper::ActionRow>& rows) {
    std::string out(edits::utf8ByteOrderMark);
    out += edits::csvLine(edits::captions());
    std::vector<std::string> cells;
    for (const helper::ActionRow& row : rows) {
        cells = edits::cells(row);
        for (std::string& cell : cells) cell = edits::withFormulaGuard(cell);
        out += edits::csvLine(cells);
    }
    return out;
}

std::string jsonListing(const std::vector<helper::ActionRow>& rows) { return helper::toJson(rows) + "\n"; }

std::string listing(const std::vector<helper::ActionRow>& rows, ListFormat format) {
    switch (format) {
        case ListFormat::table: return tableListing(rows);
        case ListFormat::csv: return csvListing(rows);
        case ListFormat::json: return jsonListing(rows);
    }
    return {};
}

}  // namespace cli

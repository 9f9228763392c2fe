/*
 * Derives lists and lookups from the gridColumns table: protected column numbers, caption search
 * and caption lists over listColumns, and the texts one action row shows. A compile-time check
 * keeps each column's number equal to its place, which gridColumn's indexing relies on.
 */
#include "grid_columns.h"

#include "catalogue.h"
#include "cell_values.h"

namespace edits {

namespace {

constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < gridColumns.size(); ++i) {
        if (gridColumns[i].number != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(numberedInOrder(), "a column's number is its place in the grid");

}  // namespace

std::vector<int> protectedColumns() {
    std::vector<int> out;
    for (const Column& column : gridColumns) {
        // With the table as it stands this gives 1, 2, 3, 12, 13 and 14.
        if (!column.editable) out.push_back(column.number);
    }
    return out;
}

std::optional<std::size_t> columnByCaption(std::string_view caption) {
    for (std::size_t i = 0; i < listColumns.size(); ++i) {
        // The result indexes listColumns, not the grid: "动作序号" gives 0 although it is grid column
        // 2.
        if (listColumns[i].caption == caption) return i;
    }
    return std::nullopt;
}

std::vector<std::string> captions() {
    std::vector<std::string> out;
    for (const Column& column : listColumns) out.emplace_back(column.caption);
    return out;
}

std::string captionList() {
    std::string out;
    for (const Column& column : listColumns) {
        if (!out.empty()) out += ", ";
        out += column.caption;
    }
    return out;
}

std::string cellText(const helper::ActionRow& row, const Column& column) {
    switch (column.kind) {
        case ColumnKind::key: return helper::actionKey(row.fileIndex, row.actIndex);
        case ColumnKind::name: return row.actName.value_or("");
        case ColumnKind::damageType: return ui_damageType(row.damageType);
        // Reads the member valueMembers lists at the column's valueField, for example field 1 for
        // column 6.
        case ColumnKind::value: return row.*helper::valueMembers<helper::ActionRow>[column.valueField];
        case ColumnKind::fileIndex: return std::to_string(row.fileIndex);
        case ColumnKind::slot: return std::to_string(row.actIndex);
        // Neither belongs to the action, so both fall through to the empty text below.
        case ColumnKind::armedFlag:
        case ColumnKind::editorSpec:
            break;
    }
    return "";
}

std::vector<std::string> cells(const helper::ActionRow& row) {
    std::vector<std::string> out;
    for (const Column& column : listColumns) out.push_back(cellText(row, column));
    return out;
}

}  // namespace edits

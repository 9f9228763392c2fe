// The fourteen columns of the editor's grid, in one table: the window's column
// set, the export's checks, the drop, the messages that name a cell and the
// command line's lists all read it. A column is added here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action_row.h"

namespace edits {

// What the cells of a column hold.
enum class ColumnKind {
    armedFlag,   // "√" while a click has armed the row, else empty
    key,         // the action key, "05"
    name,        // the action's name, empty when it has none
    damageType,  // the damage type's name, "切断"
    value,       // one of the seven values, as its display text
    editorSpec,  // the in-cell editor the row opens, "4;combobox;{切断,打击,弹}"
    fileIndex,   // 0: wpNN.col, 1: wpNN_01.col
    slot,        // the record's slot in its file's table
};

struct Column {
    int number;  // the grid's column, from 1
    ColumnKind kind;
    std::string_view caption;
    int width;                   // in the grid at 96 dpi; 0 hides the column
    bool editable;               // the grid's edit box opens on it; the others are protected
    std::size_t valueField = 0;  // of a value column: index into helper::valueMembers
};

inline constexpr std::array<Column, 14> gridColumns{{
    {1, ColumnKind::armedFlag, "v", 0, false},
    {2, ColumnKind::key, "动作序号", 60, false},
    {3, ColumnKind::name, "招式名称", 180, false},
    {4, ColumnKind::damageType, "伤害类型", 60, true},
    {5, ColumnKind::value, "动作值", 50, true, 0},
    {6, ColumnKind::value, "物理倍率", 60, true, 1},
    {7, ColumnKind::value, "属性倍率", 60, true, 2},
    {8, ColumnKind::value, "异常属性倍率", 90, true, 3},
    {9, ColumnKind::value, "眩晕值", 50, true, 4},
    {10, ColumnKind::value, "夺取耐力值", 80, true, 5},
    {11, ColumnKind::value, "骑乘值", 50, true, 6},
    {12, ColumnKind::editorSpec, "operate", 0, false},
    {13, ColumnKind::fileIndex, "文件序号", 0, false},
    {14, ColumnKind::slot, "实际动作序号", 0, false},
}};

// The grid's column of a kind (of a value column: of its value field).
constexpr int columnOf(ColumnKind kind, std::size_t valueField = 0) {
    for (const Column& column : gridColumns) {
        if (column.kind == kind && (kind != ColumnKind::value || column.valueField == valueField)) {
            return column.number;
        }
    }
    return 0;
}

// The column of this number, from 1.
constexpr const Column& gridColumn(int number) { return gridColumns[static_cast<std::size_t>(number - 1)]; }

inline constexpr int armedColumn = columnOf(ColumnKind::armedFlag);
inline constexpr int damageTypeColumn = columnOf(ColumnKind::damageType);
inline constexpr std::size_t valueColumnCount = helper::valueMembers<helper::ActionRow>.size();
inline constexpr int firstValueColumn = columnOf(ColumnKind::value, 0);
inline constexpr int lastValueColumn = columnOf(ColumnKind::value, valueColumnCount - 1);
inline constexpr int editorSpecColumn = columnOf(ColumnKind::editorSpec);
inline constexpr int fileIndexColumn = columnOf(ColumnKind::fileIndex);
inline constexpr int slotColumn = columnOf(ColumnKind::slot);

// The export reads the seven values from consecutive columns, in record order.
static_assert(lastValueColumn - firstValueColumn + 1 == static_cast<int>(valueColumnCount));

// The editor spec every loaded row carries in its editor-spec column: a combo
// box over the damage-type column offering the three damage types.
inline constexpr std::string_view damageTypeEditorSpec = "4;combobox;{切断,打击,弹}";
static_assert(damageTypeEditorSpec.substr(0, 2) == "4;" && damageTypeColumn == 4);

// The grid's columns that hold something of the action, in grid order: the
// columns of the command line's lists and of a CSV of edits. Not the armed
// flag nor the editor spec, which belong to the window.
constexpr bool isListed(const Column& column) {
    return column.kind != ColumnKind::armedFlag && column.kind != ColumnKind::editorSpec;
}

namespace detail {
constexpr std::size_t listedCount() {
    std::size_t count = 0;
    for (const Column& column : gridColumns) count += isListed(column) ? 1 : 0;
    return count;
}
constexpr std::array<Column, listedCount()> listed() {
    std::array<Column, listedCount()> out{};
    std::size_t next = 0;
    for (const Column& column : gridColumns) {
        if (isListed(column)) out[next++] = column;
    }
    return out;
}
}  // namespace detail

inline constexpr std::array<Column, detail::listedCount()> listColumns = detail::listed();

// The protected columns: those the grid's edit box leaves alone.
std::vector<int> protectedColumns();

// The listed column with this caption (exact match): its index in listColumns.
std::optional<std::size_t> columnByCaption(std::string_view caption);

// The captions of the listed columns, and the same joined "动作序号, 招式名称, ...".
std::vector<std::string> captions();
std::string captionList();

// The text the grid shows in `column` for `row`; the armed flag and the editor
// spec, which are no part of the action, are empty.
std::string cellText(const helper::ActionRow& row, const Column& column);

// The texts of the listed columns for a row.
std::vector<std::string> cells(const helper::ActionRow& row);

// The text for one cell of the grid, rows and columns from 1.
struct CellText {
    int row = 0;
    int column = 0;
    std::string text;

    bool operator==(const CellText& other) const {
        return row == other.row && column == other.column && text == other.text;
    }
};

}  // namespace edits

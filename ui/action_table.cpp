#include "action_table.h"

#include <array>
#include <exception>
#include <utility>

#include "catalogue.h"
#include "grid_columns.h"
#include "cell_values.h"
#include "clipboard_cells.h"
#include "file_io.h"
#include "json.h"
#include "messages.h"
#include "refusal_texts.h"
#include "staging.h"
#include "user_edits.h"

namespace {

using edits::damageTypeColumn;
using edits::firstValueColumn;

// The cells of a row: the action's, not armed, and the editor spec in
// `specColumn`.
std::vector<std::string> gridRow(const helper::ActionRow& row, int specColumn) {
    std::vector<std::string> cells;
    cells.reserve(edits::gridColumns.size());
    for (const edits::Column& column : edits::gridColumns) cells.push_back(edits::cellText(row, column));
    // Written with the row rather than into it afterwards: the same cell, and
    // two messages to the list fewer per row.
    if (specColumn >= 1 && specColumn <= static_cast<int>(cells.size())) {
        cells[static_cast<std::size_t>(specColumn - 1)] = std::string(edits::damageTypeEditorSpec);
    }
    return cells;
}

// Messages kept back until `release`, which shows them in their order.
class HeldNotices final : public Notices {
public:
    explicit HeldNotices(Notices& shown) : shown_(shown) {}
    void notice(const std::string& text) override { held_.push_back(text); }
    void release() {
        for (const std::string& text : std::exchange(held_, {})) shown_.notice(text);
    }

private:
    Notices& shown_;
    std::vector<std::string> held_;
};

}  // namespace

std::string numericCellMessage(int row, int column, helper::Why reason) {
    return "第" + std::to_string(row) + "行第" + std::to_string(column) + "列，" +
           edits::reasonText(helper::Refusal(reason), edits::Language::chinese);
}

std::string damageTypeCellMessage(int row) {
    return "第" + std::to_string(row) + "行第" + std::to_string(damageTypeColumn) + "列，" +
           edits::reasonText(helper::Refusal(helper::Why::badDamageType), edits::Language::chinese);
}

std::string failureText(const std::exception& failure) {
    if (const auto* refused = dynamic_cast<const helper::Refused*>(&failure)) {
        const helper::Refusal& refusal = refused->refusal();
        const std::string reason = edits::reasonText(refusal, edits::Language::chinese);
        return refusal.path.empty() ? reason : helper::pathText(refusal.path) + "\n" + reason;
    }
    // Only a fault of the program itself gets here.
    return std::string("程序内部错误：") + failure.what();
}

std::optional<std::string> loadedCellText(const MainState& state, int row, int column) {
    if (!state.loadedActions || row < 1 || row > static_cast<int>(state.loadedActions->size())) return std::nullopt;
    if (column < damageTypeColumn || column > edits::lastValueColumn) return std::nullopt;
    return edits::cellText((*state.loadedActions)[static_cast<std::size_t>(row - 1)], edits::gridColumn(column));
}

template <typename Load>
void ActionTable::recordedLoad(Load&& load) {
    TableSnapshot before = snapshot();
    load();
    TableSnapshot after = snapshot();
    // A load that left the grid and its templates as they were (a reload
    // without edits, a refused family over an empty grid) is nothing to
    // undo; no rows and an empty list of rows are alike.
    const auto rowsOf = [](const TableSnapshot& table) {
        return table.loaded.rows.value_or(std::vector<helper::ActionRow>{});
    };
    const auto sameBytes = [](const auto& a, const auto& b) { return a == b || (a && b && *a == *b); };
    const bool same = before.cells == after.cells && rowsOf(before) == rowsOf(after) &&
                      sameBytes(before.loaded.templates, after.loaded.templates);
    if (!same) state_.history.recordTable(std::move(before), std::move(after));
}

TableSnapshot ActionTable::snapshot() const {
    TableSnapshot snapshot{{state_.family, state_.loadedActions, state_.templates}, {}};
    const int rows = grid_.rowCount();
    snapshot.cells.resize(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        auto& cells = snapshot.cells[static_cast<std::size_t>(row - 1)];
        for (const edits::Column& column : edits::gridColumns) cells.push_back(grid_.cell(row, column.number));
    }
    return snapshot;
}

void ActionTable::restore(const TableSnapshot& snapshot) {
    {
        const BulkUpdate bulk(grid_);
        grid_.removeAllRows();
        for (const std::vector<std::string>& cells : snapshot.cells) grid_.appendRow(cells);
    }
    state_.family = snapshot.loaded.family;
    state_.loadedActions = snapshot.loaded.rows;
    state_.templates = snapshot.loaded.templates;
    if (showFamily_) showFamily_(state_.family);
}

void ActionTable::apply(const std::vector<CellChange>& changes, bool forward) {
    const BulkUpdate bulk(grid_);
    if (forward) {
        for (const CellChange& change : changes) grid_.setCell(change.row, change.column, change.after);
    } else {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            grid_.setCell(change->row, change->column, change->before);
        }
    }
    if (!changes.empty()) grid_.showRow(forward ? changes.back().row : changes.front().row);
}

void ActionTable::editCells(const std::vector<edits::CellText>& cells, std::uint64_t session) {
    writeUserCells(grid_, state_.history, cells, session);
}

void ActionTable::onPaste(const std::string& text, int row, int column) {
    static const std::vector<helper::ActionRow> none;
    const auto pasted = pastedCells(text, state_.loadedActions ? *state_.loadedActions : none, row, column);
    if (const auto* refusal = std::get_if<helper::Refusal>(&pasted)) {
        notices_.notice(std::string(messages::pasteRefused) + edits::reasonText(*refusal, edits::Language::chinese));
        return;
    }
    editCells(std::get<std::vector<CellText>>(pasted));
}

bool ActionTable::undo() {
    const EditStep* step = state_.history.undo();
    if (!step) return false;
    if (const auto* cells = std::get_if<CellsStep>(step)) {
        apply(cells->changes, false);
    } else {
        restore(std::get<TableStep>(*step).before);
    }
    return true;
}

bool ActionTable::redo() {
    const EditStep* step = state_.history.redo();
    if (!step) return false;
    if (const auto* cells = std::get_if<CellsStep>(step)) {
        apply(cells->changes, true);
    } else {
        restore(std::get<TableStep>(*step).after);
    }
    return true;
}

void ActionTable::onFamilySelected(const std::string& selected) {
    recordedLoad([&] { replaceRows(selected); });
    grid_.focus();  // also when the load was refused
}

void ActionTable::onReload(const std::string& selected) {
    if (selected.empty()) {
        notices_.notice(std::string(messages::chooseFamily));
        return;
    }
    recordedLoad([&] { replaceRows(selected); });
}

void ActionTable::onExport() {
    try {
        outRes();
    } catch (const std::exception& failure) {
        notices_.notice(std::string(messages::exportFailed) + failureText(failure));
    }
}

void ActionTable::onDropAccepted(const std::string& weaponName, const std::vector<helper::ActionRow>& readAgainst,
                                 const std::vector<edits::CellText>& cells) {
    // The load and the cells are one step: one undo brings back the table
    // as it was before the drop.
    recordedLoad([&] {
        replaceRows(weaponName);
        if (!state_.loadedActions || state_.loadedActions->empty()) return;  // the load said why
        if (*state_.loadedActions != readAgainst) {
            // The templates changed between the check of the drop and the load:
            // the cells could land in the wrong rows.
            notices_.notice(std::string(messages::templatesChanged));
            return;
        }
        const BulkUpdate bulk(grid_);
        for (const CellText& cell : cells) grid_.setCell(cell.row, cell.column, cell.text);
    });
    grid_.focus();
}

void ActionTable::replaceRows(const std::string& weaponName) {
    // The emptied grid and the new rows are painted once: ending a held
    // repaint costs the list more than the rows themselves. A message raised
    // meanwhile waits until the list paints again, so that its box is not
    // shown over a list that leaves the box's trails.
    HeldNotices held(notices_);
    {
        const BulkUpdate bulk(grid_);
        ui_reset();
        loadReportingFailures(weaponName, held);
    }
    held.release();
}

void ActionTable::loadReportingFailures(const std::string& weaponName, Notices& notices) {
    try {
        loadTableData(weaponName, notices);
    } catch (const std::exception& failure) {
        // Nothing half-loaded stays behind: the grid and the rows are empty.
        ui_reset();
        notices.notice(std::string(messages::loadFailed) + failureText(failure));
    }
}

void ActionTable::ui_reset() {
    state_.loadedActions = std::vector<helper::ActionRow>{};
    state_.templates.reset();
    const BulkUpdate bulk(grid_);
    grid_.removeAllRows();
}

void ActionTable::loadTableData(const std::string& weaponName) { loadTableData(weaponName, notices_); }

void ActionTable::loadTableData(const std::string& weaponName, Notices& notices) {
    // The great sword has built-in templates; another family loads when the
    // user has put its files in res\ beside the program.
    state_.family = weaponName;
    const auto code = helper::weaponTypeCode(weaponName);
    if (!code || !helper::hasTemplates(*code, folders_)) {
        notices.notice(std::string(messages::onlyGreatSword));
        return;
    }
    helper::StagedFamily staged = helper::stageFamily(weaponName, folders_);
    state_.templates = std::make_shared<const helper::FilePair>(std::move(staged.templates));
    staged_[std::string(*code)] = state_.templates;
    state_.loadedActions = std::move(staged.rows);
    const BulkUpdate bulk(grid_);
    for (const helper::ActionRow& row : *state_.loadedActions) grid_.appendRow(gridRow(row, state_.ui_listview_opcol));
}

void ActionTable::outRes() {
    if (!state_.loadedActions || state_.loadedActions->empty()) {
        notices_.notice(std::string(messages::emptyList));
        return;
    }
    const std::vector<helper::ActionRow>& loaded = *state_.loadedActions;
    const int rows = grid_.rowCount();

    // Each cell is read from the grid once (a read is a message to the list):
    // the damage type's text, and the seven values as checked.
    struct RowCells {
        std::string damageType;
        std::array<double, edits::valueColumnCount> values{};
    };
    std::vector<RowCells> cells(static_cast<std::size_t>(rows));

    // Every value cell of every row first, left to right, top to bottom.
    for (int row = 1; row <= rows; ++row) {
        RowCells& read = cells[static_cast<std::size_t>(row - 1)];
        for (int column = firstValueColumn; column <= edits::lastValueColumn; ++column) {
            const FloatCheck check = ui_checkFloat(grid_.cell(row, column));
            if (!check.ok) {
                notices_.notice(numericCellMessage(row, column, check.reason));
                grid_.showRow(row);
                return;
            }
            read.values[static_cast<std::size_t>(column - firstValueColumn)] = check.value;
        }
        read.damageType = grid_.cell(row, damageTypeColumn);
    }

    std::vector<helper::ExportRow> exportRows;
    exportRows.reserve(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        const RowCells& read = cells[static_cast<std::size_t>(row - 1)];
        // The copy keeps the loaded row untouched by what the export sets.
        const helper::ActionRow copy = helper::deepClone(loaded.at(static_cast<std::size_t>(row - 1)));
        helper::ExportRow out = helper::exportRowFor(copy);
        const auto damageType = ui_damageTypeVal(read.damageType);
        if (!damageType) {
            notices_.notice(damageTypeCellMessage(row));
            grid_.showRow(row);
            return;
        }
        out.damageType = *damageType;
        for (std::size_t field = 0; field < helper::valueMembers<helper::ExportRow>.size(); ++field) {
            out.*helper::valueMembers<helper::ExportRow>[field] = read.values[field];
        }
        exportRows.push_back(std::move(out));
    }

    stageLoadedTemplates();
    helper::outputRes(exportRows, folders_);
    notices_.notice(std::string(messages::exported));
}

void ActionTable::stageLoadedTemplates() {
    const auto code = helper::weaponTypeCode(state_.family);
    if (!code || !state_.templates) return;
    std::shared_ptr<const helper::FilePair>& staged = staged_[std::string(*code)];
    if (staged == state_.templates) return;
    // A load of the family since has staged other bytes over the copies the
    // rows were read from (the templates in res\ changed between the two
    // loads); the same bytes need no writing.
    if (!staged || *staged != *state_.templates) helper::stageTemplates(*code, *state_.templates, folders_);
    staged = state_.templates;
}

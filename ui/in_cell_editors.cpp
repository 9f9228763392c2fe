/*
 * Opens, places, hides and commits the small editors laid over a grid cell: a combo box, a
 * drop-down list and three kinds of button. Each row's editor comes from a spec in column
 * state_.ui_listview_opcol, giving its column, kind and items. Opening records the target row,
 * column and label rectangle and starts a history session. Commits go through writeUserCells only
 * while the cell still has that rectangle, and onGridChanged drops the target once it does not.
 */
#include "in_cell_editors.h"

#include "dpi_scale.h"
#include "editor_spec.h"
#include "messages.h"
#include "user_edits.h"

namespace {

constexpr int armedColumn = 1;
constexpr int buttonWidth = 16;  // at 96 dpi, as every length here

// The small buttons sit at the right end of the cell, two pixels short of its bottom.
Rect rightEndOf(const Rect& cell, int dpi) {
    return {cell.right - scaleToDpi(buttonWidth, dpi), cell.top, cell.right, cell.bottom - scaleToDpi(2, dpi)};
}

}  // namespace

std::optional<Editor> editorOfKind(std::string_view kind) {
    if (kind == "button") return Editor::plusBtSubCtrlX;
    if (kind == "buttonOpen") return Editor::plusBtOpenSubCtrlX;
    if (kind == "buttonTolist") return Editor::plusBtTolistSubCtrlX;
    if (kind == "combobox") return Editor::cmboSubCtrlX;
    return std::nullopt;
}

bool startsColumnDrag(std::uint32_t notificationCode) {
    return notificationCode == 4294966970u || notificationCode == 4294966990u;
}

// Flag -1, or 1 with kind "edit", hides every editor; flag 1 with a known kind shows that kind's
// editor and hides the others; any other flag, or an unknown kind, changes nothing.
void InCellEditors::lVSubCtrlHide(int flag, std::string_view kind) {
    if (flag == -1 || (flag == 1 && kind == "edit")) {
        for (Editor editor : allEditors) hide(editor);
        return;
    }
    if (flag != 1) return;
    const auto shown = editorOfKind(kind);
    if (!shown) return;
    for (Editor editor : allEditors) {
        if (editor == *shown) {
            controls_.setVisible(editor, true);
        } else {
            hide(editor);
        }
    }
}

// The focus moves before the editor hides: the window system may leave it in
// the hidden editor (Wine 8 does, for the combo's edit field), and every key
// would go on into it.
void InCellEditors::hide(Editor editor) {
    if (controls_.holdsFocus(editor)) {
        // A target row that is gone falls back to row 0, which focusRow treats as no row: the grid
        // takes the focus and its selection stays.
        const bool rowThere = state_.rowN >= 1 && state_.rowN <= grid_.rowCount();
        grid_.focusRow(rowThere ? state_.rowN : 0);
    }
    controls_.setVisible(editor, false);
}

void InCellEditors::onGridClick(const GridClick& click) {
    lVSubCtrlHide(-1);

    // Every click toggles the armed flag of the row under the pointer.
    if (click.hasSelection && click.rowUnderCursor > 0) {
        const bool armed = !grid_.cell(click.rowUnderCursor, armedColumn).empty();
        grid_.setCell(click.rowUnderCursor, armedColumn, armed ? "" : std::string(armedFlag));
    }

    if (click.item == 0 || click.subItem == 0) return;
    if (grid_.cell(click.item, armedColumn) != armedFlag) {
        lVSubCtrlHide(-1);
        return;
    }
    // The editor opens over the editor spec's column, wherever in the row the click was.
    openSpecEditor(click.item);
}

std::optional<int> InCellEditors::openSpecEditor(int row) {
    std::vector<std::string> fields = splitEditorSpec(grid_.cell(row, state_.ui_listview_opcol));
    // sTmp keeps the fields as split; the copy is padded to three with empty strings so that
    // fields[1] and fields[2] can be read for any spec.
    state_.sTmp = fields;
    fields.resize(3);
    const auto column = editorColumn(fields[0]);
    const std::string& kind = fields[1];
    const auto cell = column ? controls_.labelRect(row, *column) : std::nullopt;
    if (!cell) {
        lVSubCtrlHide(-1);
        return std::nullopt;
    }

    // buttonOpen places its button without calling target, so the previous target row, column and
    // rectangle stay.
    if (kind == "buttonOpen") {
        controls_.place(Editor::plusBtOpenSubCtrlX, rightEndOf(*cell, controls_.dpi()));
        lVSubCtrlHide(1, kind);
    } else if (kind == "buttonTolist") {
        controls_.setItems(Editor::listSubCtrlX, editorItems(fields[2]));
        controls_.place(Editor::plusBtTolistSubCtrlX, rightEndOf(*cell, controls_.dpi()));
        // Kept for onArrowButtonClicked: directly under the cell, as wide as it, with height listH
        // scaled.
        state_.listRc = {cell->left, cell->bottom, cell->right, cell->bottom + scaleToDpi(state_.listH, controls_.dpi())};
        target(row, *column, *cell);
        lVSubCtrlHide(1, kind);
    } else if (kind == "combobox") {
        controls_.setItems(Editor::cmboSubCtrlX, editorItems(fields[2]));
        // target runs before setText because the combo's text is read from state_.rowN and
        // state_.rowCN.
        target(row, *column, *cell);
        controls_.place(Editor::cmboSubCtrlX, *cell);
        controls_.setText(Editor::cmboSubCtrlX, grid_.cell(state_.rowN, state_.rowCN));
        lVSubCtrlHide(1, kind);
    } else if (kind == "button") {
        target(row, *column, *cell);
        controls_.place(Editor::plusBtSubCtrlX, *cell);
        lVSubCtrlHide(1, kind);
    } else {
        lVSubCtrlHide(-1);
        return std::nullopt;
    }
    return column;
}

bool InCellEditors::openByKeyboard(int row, int column, const std::string& typed) {
    if (row < 1 || row > grid_.rowCount()) return false;
    const auto fields = splitEditorSpec(grid_.cell(row, state_.ui_listview_opcol));
    // openSpecEditor must then report this same column; it reports none when the cell has no label
    // rectangle.
    if (fields.size() < 2 || editorColumn(fields[0]) != column || !editorOfKind(fields[1])) return false;
    if (openSpecEditor(row) != column) return false;
    // Only the first visible editor in this order gets the focus, and typed text goes into the
    // combo alone.
    for (const Editor editor : {Editor::cmboSubCtrlX, Editor::plusBtTolistSubCtrlX, Editor::plusBtSubCtrlX,
                                Editor::plusBtOpenSubCtrlX}) {
        if (!controls_.isVisible(editor)) continue;
        controls_.focus(editor);
        if (editor == Editor::cmboSubCtrlX && !typed.empty()) controls_.typeInto(editor, typed);
        break;
    }
    return true;
}

bool InCellEditors::onEnter() {
    // false, when neither editor shows, leaves Enter to other handlers.
    for (Editor editor : {Editor::listSubCtrlX, Editor::cmboSubCtrlX}) {
        if (!controls_.isVisible(editor)) continue;
        commitSelected(editor);
        hide(editor);
        return true;
    }
    return false;
}

void InCellEditors::onGridChanged() {
    if (state_.rowN == 0 || overItsCell()) return;
    lVSubCtrlHide(-1);
    state_.rowN = 0;
    state_.rowCN = 0;
    targetCell_ = {};
}

void InCellEditors::target(int row, int column, const Rect& cell) {
    state_.rowN = row;
    state_.rowCN = column;
    targetCell_ = cell;
    session_ = state_.history.newSession();
}

bool InCellEditors::overItsCell() const {
    // A cell that scrolled or resized has another label rectangle than the one recorded by target,
    // and from then on commits write nothing.
    if (state_.rowN < 1 || state_.rowN > grid_.rowCount()) return false;
    const auto cell = controls_.labelRect(state_.rowN, state_.rowCN);
    return cell && *cell == targetCell_;
}

void InCellEditors::commit(const std::string& text) {
    if (overItsCell()) writeUserCells(grid_, state_.history, {{state_.rowN, state_.rowCN, text}}, session_);
}

void InCellEditors::commitSelected(Editor editor) {
    if (const auto item = controls_.selectedItem(editor)) commit(*item);
}

void InCellEditors::onDynamicButtonClicked() { notices_.notice(std::string(messages::dynamicButton)); }

void InCellEditors::onEllipsisButtonClicked() { notices_.notice(std::string(messages::ellipsisButton)); }

void InCellEditors::onArrowButtonClicked() {
    controls_.place(Editor::listSubCtrlX, state_.listRc);
    controls_.setVisible(Editor::listSubCtrlX, true);
    controls_.focus(Editor::listSubCtrlX);
    controls_.selectFirst(Editor::listSubCtrlX);
}

void InCellEditors::onListDoubleClicked() {
    commitSelected(Editor::listSubCtrlX);
    hide(Editor::listSubCtrlX);
}

// Each change of the combo's text writes the cell at once, within the session that target started.
void InCellEditors::onComboEditUpdate() { commit(controls_.text(Editor::cmboSubCtrlX)); }

void InCellEditors::onComboSelection() { commitSelected(Editor::cmboSubCtrlX); }

/*
 * Drives the layer that arms rows on a click and opens editors over grid cells, entirely through
 * fakes for the grid, the editor controls and the notices. Each row's column 12 holds an editor
 * spec such as 4;combobox;{切断,打击,弹}; splitEditorSpec, editorItems and editorColumn parse it into
 * the target column, the kind and the entries. Tests call the handlers in the order a window
 * would: a click, then combo text updates or selections, then Enter or a list double-click, and
 * onGridChanged after a scroll or a reload. Positions follow the fake's layout of 100 pixels per
 * column and 20 per row, and MainState holds the target row and column and the edit history.
 */
#include "in_cell_editors.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor_spec.h"
#include "fakes.h"

namespace {

class Editors : public ::testing::Test {
protected:
    MainState state;
    FakeGrid grid;
    FakeControls controls;
    FakeNotices notices;
    InCellEditors editors{state, grid, controls, notices};

    // Focusing the grid clears every fake editor's focus, as a real focus change would. Each of
    // the three rows gets a combobox spec over column 4, whose cell starts at 切断.
    void SetUp() override {
        grid.tookFocus = [this] {
            for (auto& [editor, shown] : controls.editors) shown.focused = false;
        };
        for (int row = 1; row <= 3; ++row) {
            grid.appendRow({"", "0" + std::to_string(row), "", "切断", "48"});
            grid.setCell(row, 12, "4;combobox;{切断,打击,弹}");
        }
    }
    // true marks a selected row, with first and last row both `row`. The tests below pass false
    // for no selection and row 0 for a click below the last row.
    void click(int row, int column) { editors.onGridClick({true, row, row, column}); }
    // Enter typed into the main window; whether an open list or combo took it.
    bool pressEnter() { return editors.onEnter(); }
    // Sets the selected entry index directly, without calling onComboSelection.
    void chooseInCombo(int entry) { controls.editors[Editor::cmboSubCtrlX].selected = entry; }
};

// Wherever row 2 is clicked, the combo opens over the spec's column 4. Its rectangle is x 100*4 =
// 400 to 400+60 = 460 and y 20*2 = 40 to 40+18 = 58, and it shows the cell's current text.
TEST_F(Editors, AClickArmsTheRowAndOpensTheComboOverColumnFourWhereverItWas) {
    for (int column : {2, 4, 9}) {
        click(2, column);
        EXPECT_EQ(grid.cell(2, 1), "√");
        EXPECT_EQ(controls.visible(), (std::vector<Editor>{Editor::cmboSubCtrlX}));
        EXPECT_EQ(controls.editors[Editor::cmboSubCtrlX].rect, (Rect{400, 40, 460, 58}));
        EXPECT_EQ(controls.editors[Editor::cmboSubCtrlX].items, (std::vector<std::string>{"切断", "打击", "弹"}));
        EXPECT_EQ(controls.text(Editor::cmboSubCtrlX), "切断");
        EXPECT_EQ(state.rowN, 2);
        EXPECT_EQ(state.rowCN, 4);

        click(2, column);  // the second click disarms and closes
        EXPECT_EQ(grid.cell(2, 1), "");
        EXPECT_TRUE(controls.visible().empty());
    }
}

// Arming one row leaves the others armed; rowN follows the latest click.
TEST_F(Editors, ArmedRowsStayArmedUntilClickedAgain) {
    click(1, 3);
    click(3, 3);
    EXPECT_EQ(grid.cell(1, 1), "√");
    EXPECT_EQ(grid.cell(3, 1), "√");
    EXPECT_EQ(state.rowN, 3);
}

TEST_F(Editors, NothingToggleOrOpensWithoutASelectionOrACell) {
    editors.onGridClick({false, 2, 2, 4});  // no selected row: no toggle, so not armed
    EXPECT_EQ(grid.cell(2, 1), "");
    EXPECT_TRUE(controls.visible().empty());

    click(1, 4);
    editors.onGridClick({true, 0, 0, 0});  // below the last row: closes the editor, arms nothing
    EXPECT_TRUE(controls.visible().empty());
    // Row 1 stays armed; the click below the rows only closed its editor.
    EXPECT_EQ(grid.cell(1, 1), "√");
}

// Typed text and a chosen entry are both written at once into column 4 of the open row.
TEST_F(Editors, TheComboWritesWhatIsTypedAndWhatIsChosen) {
    click(2, 5);
    controls.editors[Editor::cmboSubCtrlX].text = "打击";
    editors.onComboEditUpdate();
    EXPECT_EQ(grid.cell(2, 4), "打击");

    controls.editors[Editor::cmboSubCtrlX].selected = 2;
    editors.onComboSelection();
    EXPECT_EQ(grid.cell(2, 4), "弹");
    EXPECT_TRUE(controls.isVisible(Editor::cmboSubCtrlX));  // choosing leaves it open
}

// Enter commits entry 1, 打击, hides the combo and returns true because the key was used. With
// nothing open it returns false and the cell keeps the x written into it.
TEST_F(Editors, EnterCommitsTheSelectedEntryAndClosesTheCombo) {
    click(3, 4);
    controls.editors[Editor::cmboSubCtrlX].selected = 1;
    EXPECT_TRUE(pressEnter());
    EXPECT_EQ(grid.cell(3, 4), "打击");
    EXPECT_FALSE(controls.isVisible(Editor::cmboSubCtrlX));

    grid.setCell(3, 4, "x");
    EXPECT_FALSE(pressEnter());  // nothing open: not the editors' key, nothing changes
    EXPECT_EQ(grid.cell(3, 4), "x");
}

// What the combo writes while it is open, typed or chosen, is one step of the
// history; the next opening starts another.
TEST_F(Editors, EverythingOneOpenComboWritesIsOneStep) {
    // The three values written on row 3 (打, 打击, 弹) merge into one change, 切断→弹.
    click(3, 4);
    controls.editors[Editor::cmboSubCtrlX].text = "打";
    editors.onComboEditUpdate();
    controls.editors[Editor::cmboSubCtrlX].text = "打击";
    editors.onComboEditUpdate();
    chooseInCombo(2);
    editors.onComboSelection();
    EXPECT_TRUE(pressEnter());
    // Row 2 is opened, closed and opened again before anything is written, so its only step comes
    // from the last opening. Undo returns that later step first.
    click(2, 4);
    click(2, 4);  // disarmed, closed
    click(2, 4);
    chooseInCombo(1);
    EXPECT_TRUE(pressEnter());

    ASSERT_TRUE(state.history.canUndo());
    EXPECT_EQ(std::get<CellsStep>(*state.history.undo()).changes, (std::vector<CellChange>{{2, 4, "切断", "打击"}}));
    ASSERT_TRUE(state.history.canUndo());
    EXPECT_EQ(std::get<CellsStep>(*state.history.undo()).changes, (std::vector<CellChange>{{3, 4, "切断", "弹"}}));
    EXPECT_FALSE(state.history.canUndo());
}

// openByKeyboard returns whether an editor took the key. Column 5 has none. Column 4 has the
// combo, which gets the focus and receives the typed text through typeInto.
TEST_F(Editors, TheKeyboardOpensTheRowsEditorOverItsColumnOnly) {
    EXPECT_FALSE(editors.openByKeyboard(2, 5, ""));  // a value: the grid's edit box, not an editor of the row
    EXPECT_TRUE(controls.visible().empty());
    EXPECT_TRUE(editors.openByKeyboard(2, 4, "弹"));
    EXPECT_EQ(controls.visible(), (std::vector<Editor>{Editor::cmboSubCtrlX}));
    EXPECT_TRUE(controls.editors[Editor::cmboSubCtrlX].focused);
    EXPECT_EQ(controls.typed, "弹");
    EXPECT_EQ(grid.cell(2, 1), "");  // not armed: the keyboard arms nothing
}

// After the rows vanish, onGridChanged hides the combo and resets rowN to 0. SetUp then refills
// the rows, and with rowN at 0 nothing the combo does later reaches a cell, so every row keeps 切断.
TEST_F(Editors, EditorsOfAGridThatWasEmptiedCloseAndForgetTheirCell) {
    click(1, 4);
    chooseInCombo(1);
    grid.rows.clear();  // a reload: emptied, then filled again
    editors.onGridChanged();
    EXPECT_TRUE(controls.visible().empty());
    EXPECT_EQ(state.rowN, 0);
    SetUp();

    // Even an editor shown again by mistake commits into no row.
    controls.setVisible(Editor::cmboSubCtrlX, true);
    pressEnter();
    controls.editors[Editor::cmboSubCtrlX].text = "弹";
    editors.onComboEditUpdate();
    editors.onComboSelection();
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.cell(row, 4), "切断") << row;
}

// Scrolling by one row moves each label up 20 pixels, so the combo no longer lies over its cell.
// Until onGridChanged reports the move, edits write nothing, yet Enter still hides the combo.
TEST_F(Editors, EditorsCloseWhenTheirRowMovesAwayAndWriteNothingMeanwhile) {
    click(2, 4);
    chooseInCombo(2);
    controls.scrolledRows = 1;  // row 3 now lies where row 2 was, under the combo

    // Before the grid reports the move, nothing the combo does reaches a cell.
    controls.editors[Editor::cmboSubCtrlX].text = "打击";
    editors.onComboEditUpdate();
    pressEnter();
    EXPECT_EQ(grid.cell(2, 4), "切断");
    EXPECT_EQ(grid.cell(3, 4), "切断");
    EXPECT_FALSE(controls.isVisible(Editor::cmboSubCtrlX));

    click(1, 4);  // armed and opened over row 1 as it lies now
    EXPECT_TRUE(controls.isVisible(Editor::cmboSubCtrlX));
    editors.onGridChanged();  // nothing moved since: it stays
    EXPECT_TRUE(controls.isVisible(Editor::cmboSubCtrlX));
    controls.scrolledRows = 0;
    // Scrolling back moves row 1 down 20 pixels from where the combo was placed, so this change
    // closes the combo and clears rowN.
    editors.onGridChanged();
    EXPECT_TRUE(controls.visible().empty());
    EXPECT_EQ(state.rowN, 0);
}

// Every way an editor that holds the keyboard focus hides hands the focus to
// the grid, on the edited row when it is still there.
TEST_F(Editors, AnEditorHidingWithTheFocusGivesItToTheGridOnItsRow) {
    const struct {
        const char* way;
        Editor editor;
        std::function<void()> hide;
        std::vector<int> focusedRows;
    } ways[] = {
        {"Enter in the combo", Editor::cmboSubCtrlX, [&] { chooseInCombo(1), pressEnter(); }, {2}},
        {"a click that disarms its row", Editor::cmboSubCtrlX, [&] { click(2, 6); }, {2}},
        {"its row scrolled away", Editor::cmboSubCtrlX, [&] { controls.scrolledRows = 1, editors.onGridChanged(); }, {2}},
        {"the grid emptied", Editor::cmboSubCtrlX, [&] { grid.rows.clear(), editors.onGridChanged(); }, {0}},
        {"Enter in the list", Editor::listSubCtrlX, [&] { pressEnter(); }, {2}},
        {"a double-click in the list", Editor::listSubCtrlX, [&] { editors.onListDoubleClicked(); }, {2}},
    };
    // Each case resets the fakes and state, and SetUp reinstalls tookFocus and the rows. It then
    // opens the editor over row 2, column 4, marks it focused and hides it one way. An emptied
    // grid has no row left, so the focus goes to row 0.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        controls = FakeControls{};
        grid = FakeGrid{};
        state = MainState{};
        SetUp();
        // The list kind is set before the click, so the click shows the arrow button instead of
        // the combo; the arrow then opens the list, which takes the focus.
        if (way.editor == Editor::listSubCtrlX) grid.setCell(2, 12, "4;buttonTolist;{切断,打击,弹}");
        click(2, 4);
        if (way.editor == Editor::listSubCtrlX) editors.onArrowButtonClicked();  // takes the focus
        controls.editors[way.editor].focused = true;  // the user clicked into it

        way.hide();
        EXPECT_FALSE(controls.isVisible(way.editor));
        EXPECT_EQ(grid.focusedRows, way.focusedRows);
    }
}

// The combo never held the focus here, so Enter hides it without focusing any grid row.
TEST_F(Editors, AnEditorWithoutTheFocusHidesAndLeavesTheFocusAlone) {
    click(2, 4);
    chooseInCombo(1);
    pressEnter();
    EXPECT_FALSE(controls.isVisible(Editor::cmboSubCtrlX));
    EXPECT_TRUE(grid.focusedRows.empty());
}

// With text typed but no entry selected, Enter hides the combo and the typed 打击 stays in the cell.
TEST_F(Editors, EnterWithNoEntrySelectedWritesNothing) {
    click(1, 4);
    controls.editors[Editor::cmboSubCtrlX].text = "打击";
    editors.onComboEditUpdate();
    pressEnter();
    EXPECT_EQ(grid.cell(1, 4), "打击");
    EXPECT_FALSE(controls.isVisible(Editor::cmboSubCtrlX));
}

// A click anywhere on row 2 with a spec for column 5 shows only the arrow button, 16 pixels wide
// at the cell's right edge (544..560). It also computes listRc just below the cell, 100 pixels
// tall (58..158).
TEST_F(Editors, TheListKindOpensFromItsArrowAndCommitsIntoItsCell) {
    grid.setCell(2, 12, "5;buttonTolist;{a,b}");
    click(2, 1);
    EXPECT_EQ(controls.visible(), (std::vector<Editor>{Editor::plusBtTolistSubCtrlX}));
    EXPECT_EQ(controls.editors[Editor::plusBtTolistSubCtrlX].rect, (Rect{544, 40, 560, 56}));
    EXPECT_EQ(state.listRc, (Rect{500, 58, 560, 158}));
    EXPECT_EQ(controls.editors[Editor::listSubCtrlX].items, (std::vector<std::string>{"a", "b"}));

    editors.onArrowButtonClicked();
    EXPECT_TRUE(controls.isVisible(Editor::listSubCtrlX));
    EXPECT_TRUE(controls.editors[Editor::listSubCtrlX].focused);
    EXPECT_EQ(controls.editors[Editor::listSubCtrlX].rect, state.listRc);
    controls.editors[Editor::listSubCtrlX].selected = 1;
    editors.onListDoubleClicked();
    EXPECT_EQ(grid.cell(2, 5), "b");
    EXPECT_FALSE(controls.isVisible(Editor::listSubCtrlX));

    // Reopening and pressing Enter commits a, the first entry, although b was selected before.
    editors.onArrowButtonClicked();
    pressEnter();  // ENTER commits the list first
    EXPECT_EQ(grid.cell(2, 5), "a");
    EXPECT_FALSE(controls.isVisible(Editor::listSubCtrlX));
}

TEST_F(Editors, TheSmallButtonsAndTheListScaleWithTheGridsDpi) {
    // The cell (5 at row 2) spans 500..560 x 40..58 whatever the DPI; the
    // button is 16 pixels wide and 2 short of the cell's bottom at 96 dpi,
    // and the list 100 pixels tall.
    const struct {
        int dpi;
        Rect arrow, list, ellipsis;
    } cases[] = {
        {96, {544, 40, 560, 56}, {500, 58, 560, 158}, {644, 40, 660, 56}},
        {120, {540, 40, 560, 55}, {500, 58, 560, 183}, {640, 40, 660, 55}},
        {144, {536, 40, 560, 55}, {500, 58, 560, 208}, {636, 40, 660, 55}},
    };
    // At 144 dpi the button is 16 * 144 / 96 = 24 wide, so it starts at 560 - 24 = 536, and the
    // list is 150 tall, 58..208. The ellipsis button sits the same way at the right of column 6,
    // which spans 600..660.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        controls.shownAtDpi = c.dpi;
        // Clearing column 1 makes sure the next click arms the row and opens, instead of disarming
        // it.
        grid.setCell(2, 1, "");
        grid.setCell(2, 12, "5;buttonTolist;{a,b}");
        click(2, 1);
        EXPECT_EQ(controls.editors[Editor::plusBtTolistSubCtrlX].rect, c.arrow);
        EXPECT_EQ(state.listRc, c.list);
        editors.onArrowButtonClicked();
        EXPECT_EQ(controls.editors[Editor::listSubCtrlX].rect, c.list);

        grid.setCell(2, 1, "");
        grid.setCell(2, 12, "6;buttonOpen;");
        click(2, 1);
        EXPECT_EQ(controls.editors[Editor::plusBtOpenSubCtrlX].rect, c.ellipsis);
    }
}

// The buttonOpen kind leaves the preset rowN of 9 alone. The plain button kind spans its whole
// cell, 700..760 by 40..58, and sets rowCN to its column 7. Each button's handler shows one
// notice, in the order clicked.
TEST_F(Editors, ButtonKindsShowTheirButtonAndMessages) {
    grid.setCell(1, 12, "6;buttonOpen;");
    state.rowN = 9;
    click(1, 2);
    EXPECT_EQ(controls.visible(), (std::vector<Editor>{Editor::plusBtOpenSubCtrlX}));
    EXPECT_EQ(controls.editors[Editor::plusBtOpenSubCtrlX].rect, (Rect{644, 20, 660, 36}));
    EXPECT_EQ(state.rowN, 9);  // not a committing editor

    grid.setCell(2, 12, "7;button");
    click(2, 2);
    EXPECT_EQ(controls.visible(), (std::vector<Editor>{Editor::plusBtSubCtrlX}));
    EXPECT_EQ(controls.editors[Editor::plusBtSubCtrlX].rect, (Rect{700, 40, 760, 58}));
    EXPECT_EQ(state.rowCN, 7);

    editors.onDynamicButtonClicked();
    editors.onEllipsisButtonClicked();
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"动态按钮", "按钮1"}));
}

// Kinds without an editor, an empty spec and columns that editorColumn rejects (x, 0) still arm
// the row but show nothing.
TEST_F(Editors, KindsWithoutAnEditorAndBrokenEditorSpecsOpenNothing) {
    for (const char* editorSpec : {"4;edit;", "4;slider;{1,2}", "", "x;combobox;{a}", "0;combobox;{a}"}) {
        grid.setCell(1, 12, editorSpec);
        grid.setCell(1, 1, "");
        click(1, 4);
        EXPECT_EQ(grid.cell(1, 1), "√") << editorSpec;
        EXPECT_TRUE(controls.visible().empty()) << editorSpec;
    }
}

// As the cases show, flag 0 changes nothing and -1 hides every editor. Flag 1 shows only the
// editor for the kind and hides the rest; edit hides them all, and an unknown kind leaves
// everything as it was.
TEST_F(Editors, HidingAndShowingByKind) {
    struct Case {
        int flag;
        const char* kind;
        std::vector<Editor> visibleAfter;  // starting with the list and the combo visible
    };
    const std::vector<Case> cases = {
        {0, "combobox", {Editor::listSubCtrlX, Editor::cmboSubCtrlX}},
        {-1, "", {}},
        {1, "edit", {}},
        {1, "nonsense", {Editor::listSubCtrlX, Editor::cmboSubCtrlX}},
        {1, "button", {Editor::plusBtSubCtrlX}},
        {1, "buttonOpen", {Editor::plusBtOpenSubCtrlX}},
        {1, "buttonTolist", {Editor::plusBtTolistSubCtrlX}},
        {1, "combobox", {Editor::cmboSubCtrlX}},
    };
    for (const Case& c : cases) {
        controls.setVisible(Editor::listSubCtrlX, true);
        controls.setVisible(Editor::cmboSubCtrlX, true);
        for (Editor e : {Editor::plusBtSubCtrlX, Editor::plusBtOpenSubCtrlX, Editor::plusBtTolistSubCtrlX}) {
            controls.setVisible(e, false);
        }
        editors.lVSubCtrlHide(c.flag, c.kind);
        EXPECT_EQ(controls.visible(), c.visibleAfter) << c.flag << " " << c.kind;
    }
}

// Fields split on semicolons and keep a trailing empty field. Items are the braced text split on
// commas, keeping empty items, and {} gives none. A column must be plain positive digits, so
// empty, zero, negative, suffixed and space-led text give nullopt, and 99999 does too.
TEST(EditorSpec, SplitsFieldsItemsAndColumn) {
    EXPECT_EQ(splitEditorSpec("4;combobox;{切断,打击,弹}"),
              (std::vector<std::string>{"4", "combobox", "{切断,打击,弹}"}));
    EXPECT_EQ(splitEditorSpec("4;edit;"), (std::vector<std::string>{"4", "edit", ""}));
    EXPECT_EQ(editorItems("{切断,打击,弹}"), (std::vector<std::string>{"切断", "打击", "弹"}));
    EXPECT_EQ(editorItems("{a,,b}"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(editorItems("{}").empty());
    EXPECT_EQ(editorColumn("12"), 12);
    for (const char* bad : {"", "0", "-4", "4a", " 4", "99999"}) EXPECT_EQ(editorColumn(bad), std::nullopt) << bad;
}

}  // namespace

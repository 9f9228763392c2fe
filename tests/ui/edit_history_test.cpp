// The history of the table's steps, without a table.
#include "edit_history.h"

#include <gtest/gtest.h>

namespace {

// std::get throws for any alternative but CellsStep; each caller passes a step from undo or redo
// taken while one was available.
const CellsStep& cellsOf(const EditStep* step) { return std::get<CellsStep>(*step); }

// Each CellChange is row, column, text before, text after. Undo hands back the latest step first,
// and once nothing is left it returns null.
TEST(EditHistory, UndoesAndRedoesStepsInOrderAndANewStepDropsTheUndoneOnes) {
    EditHistory history;
    history.recordCells({{1, 5, "48", "50"}});
    history.recordCells({{2, 5, "38", "40"}});
    ASSERT_TRUE(history.canUndo());
    EXPECT_EQ(cellsOf(history.undo()).changes.front().row, 2);
    EXPECT_EQ(cellsOf(history.undo()).changes.front().row, 1);
    EXPECT_EQ(history.undo(), nullptr);
    EXPECT_EQ(cellsOf(history.redo()).changes.front().row, 1);
    history.recordCells({{3, 5, "1", "2"}});  // the undone step of row 2 is gone
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(cellsOf(history.undo()).changes.front().row, 3);
    EXPECT_EQ(cellsOf(history.undo()).changes.front().row, 1);
    EXPECT_FALSE(history.canUndo());
}

// A change whose before and after texts are equal is dropped, and a call left with no change
// records nothing. In the mixed call, only the change to column 6 survives.
TEST(EditHistory, ChangesThatChangeNothingMakeNoStep) {
    EditHistory history;
    history.recordCells({{1, 5, "48", "48"}});
    history.recordCells({});
    EXPECT_FALSE(history.canUndo());
    history.recordCells({{1, 5, "48", "48"}, {1, 6, "1", "2"}});
    EXPECT_EQ(cellsOf(history.undo()).changes, (std::vector<CellChange>{{1, 6, "1", "2"}}));
}

// The combo writes its cell at every change of its text: one session is one step.
TEST(EditHistory, ChangesOfOneSessionJoinOneStep) {
    EditHistory history;
    const std::uint64_t combo = history.newSession();
    history.recordCells({{1, 4, "切断", "打"}}, combo);
    history.recordCells({{1, 4, "打", "打击"}}, combo);
    // A fresh session id starts its own step, even for the same column on another row.
    history.recordCells({{2, 4, "切断", "弹"}}, history.newSession());
    EXPECT_EQ(cellsOf(history.undo()).changes, (std::vector<CellChange>{{2, 4, "切断", "弹"}}));
    EXPECT_EQ(cellsOf(history.undo()).changes, (std::vector<CellChange>{{1, 4, "切断", "打击"}}));
    EXPECT_FALSE(history.canUndo());

    // Typed back to where it began: the session made no change at all.
    EditHistory again;
    const std::uint64_t session = again.newSession();
    again.recordCells({{1, 4, "切断", "打击"}}, session);
    again.recordCells({{1, 4, "打击", "切断"}}, session);
    EXPECT_FALSE(again.canUndo());
}

// Reusing the session id after an undo does not extend the undone step. It makes a new step that
// holds only the new 切断→弹 change.
TEST(EditHistory, ASessionAfterAnUndoStartsAStepOfItsOwn) {
    EditHistory history;
    const std::uint64_t combo = history.newSession();
    history.recordCells({{1, 4, "切断", "打击"}}, combo);
    history.undo();
    history.recordCells({{1, 4, "切断", "弹"}}, combo);
    EXPECT_EQ(cellsOf(history.undo()).changes, (std::vector<CellChange>{{1, 4, "切断", "弹"}}));
    EXPECT_FALSE(history.canUndo());
}

}  // namespace

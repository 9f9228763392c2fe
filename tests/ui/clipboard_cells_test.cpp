// Copy and paste between the grid and a spreadsheet, without a clipboard.
#include "clipboard_cells.h"

#include <gtest/gtest.h>

#include "action_table.h"
#include "fakes.h"
#include "fixtures.h"
#include "refusal_texts.h"

namespace {

// SetUp selects a family, so loadedActions is set before paste and refusal dereference it.
class Clipboard : public ::testing::Test {
protected:
    testing_support::TempFolders temp;
    MainState state;
    FakeGrid grid;
    FakeNotices notices;
    ActionTable table{state, grid, notices, temp.folders};

    void SetUp() override { table.onFamilySelected("大剑"); }

    // Fails the test when the text is refused, and then returns no cells.
    std::vector<CellText> paste(std::string_view text, int row, int column) {
        auto result = pastedCells(text, *state.loadedActions, row, column);
        if (const auto* refusal = std::get_if<helper::Refusal>(&result)) {
            ADD_FAILURE() << edits::reasonText(*refusal, edits::Language::english);
            return {};
        }
        return std::get<std::vector<CellText>>(result);
    }
    // Returns the refusal's Chinese reason, or "(pasted)" when the text was accepted.
    std::string refusal(std::string_view text, int row, int column) {
        auto result = pastedCells(text, *state.loadedActions, row, column);
        const auto* refused = std::get_if<helper::Refusal>(&result);
        return refused ? edits::reasonText(*refused, edits::Language::chinese) : "(pasted)";
    }
};

TEST_F(Clipboard, AValueCellCopiesItsTextAndTheKeyOrNameCopiesTheRowUnderItsCaptions) {
    // Row 61 lies past the last of the 60 rows, so copying there gives no text.
    EXPECT_EQ(copiedText(grid, 3, 5), "38");
    EXPECT_EQ(copiedText(grid, 3, 4), "切断");
    const std::string row = "动作序号\t招式名称\t伤害类型\t动作值\t物理倍率\t属性倍率\t异常属性倍率\t眩晕值\t夺取耐力值\t骑乘值\t文件序号\t"
                            "实际动作序号\r\n02\t上捞斩\t切断\t38\t1\t1\t1\t0\t0\t0\t0\t2\r\n";
    EXPECT_EQ(copiedText(grid, 3, 2), row);
    EXPECT_EQ(copiedText(grid, 3, 3), row);
    EXPECT_EQ(copiedText(grid, 61, 5), "");

    // The copied row pastes back as a list of its action, wherever the current cell is.
    grid.setCell(3, 5, "70");
    // Pasted with its captions, the row finds its action by key and lands on row 3 wherever the
    // current cell is, covering only columns 4 to 11.
    EXPECT_EQ(paste(row, 40, 8), (std::vector<CellText>{{3, 4, "切断"}, {3, 5, "38"}, {3, 6, "1"}, {3, 7, "1"},
                                                        {3, 8, "1"}, {3, 9, "0"}, {3, 10, "0"}, {3, 11, "0"}}));
}

TEST_F(Clipboard, ABlockGoesFromTheCurrentCellRightAndDown) {
    // As a spreadsheet copies two rows of three cells: tabs, CRLF, a last line break.
    EXPECT_EQ(paste("50\t1.2\t1,5\r\n60\t\t0\r\n", 2, 5),
              (std::vector<CellText>{{2, 5, "50"}, {2, 6, "1.2"}, {2, 7, "1,5"}, {3, 5, "60"}, {3, 6, ""}, {3, 7, "0"}}));
    // The final line break adds no row; an empty field stays an empty cell, and "1,5" is kept as
    // written.
    EXPECT_EQ(paste("打击", 60, 4), (std::vector<CellText>{{60, 4, "打击"}}));
    EXPECT_EQ(paste("\"a\tb\"\r\n", 1, 11), (std::vector<CellText>{{1, 11, "a\tb"}}));  // a quoted cell
}

TEST_F(Clipboard, ABlockThatDoesNotFitIsRefusedWithWhy) {
    // Worked numbers: 3 columns from column 10 would need columns 10 to 12, past the last column
    // 11; 3 rows from row 59 would need rows 59 to 61, past row 60.
    EXPECT_EQ(refusal("1\t2\t3\r\n", 1, 10), "要粘贴的内容有 3 列，从第 10 列开始会超出最后一列“骑乘值”");
    EXPECT_EQ(refusal("1\r\n2\r\n3\r\n", 59, 5), "要粘贴的内容有 3 行，从第 59 行开始会超出最后一行（第 60 行）");
    EXPECT_EQ(refusal("1\t2\r\n", 1, 3), "第 3 列“招式名称”不能修改，只能粘贴到“伤害类型”到“骑乘值”之间的列");
    EXPECT_EQ(refusal("1\r\n", 0, 0), "请先选中要粘贴到的单元格");
    EXPECT_EQ(refusal("\r\n\r\n", 1, 5), "剪贴板里没有可以粘贴的文字");
}

TEST_F(Clipboard, AListByActionIsReadAsADroppedOneIs) {
    // By the file and the slot alone, as a spreadsheet may keep them.
    EXPECT_EQ(paste("文件序号\t实际动作序号\t动作值\r\n0\t5\t99\r\n1\t3\t1,5\r\n", 1, 5),
              (std::vector<CellText>{{6, 5, "99"}, {60, 5, "1.5"}}));
    EXPECT_EQ(refusal("动作序号\t动作值\r\n05\t1\r\n99\t2\r\n", 1, 5),
              "第3行，动作序号：没有动作序号“99”");
}

}  // namespace

/*
 * Drives ActionTable through its handlers (family selection, reload, export, cell edits, undo and
 * redo) against a fake grid and fake notices over temporary folders. Each test checks the rows the
 * grid shows, the loaded actions kept in MainState, the messages shown and the bytes of the
 * written files. A family is loaded before cells are edited. An export first checks every value
 * cell, then every damage type, and writes files only when all pass. The History fixture adds the
 * undo and redo steps that edits, loads and drops make.
 */
#include "action_table.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "file_io.h"
#include "fixtures.h"
#include "generated_family.h"
#include "messages.h"

namespace {

using testing_support::Bytes;
using testing_support::fileBytes;
using testing_support::templateBytes;
using testing_support::writeBytes;

namespace fs = std::filesystem;

// Members are built in declaration order, so `table`, declared last, gets references to a state,
// grid, notices and folders that already exist.
class Table : public ::testing::Test {
protected:
    testing_support::TempFolders temp;
    MainState state;
    FakeGrid grid;
    FakeNotices notices;
    ActionTable table{state, grid, notices, temp.folders};

    // The output file of family "00": index 0 and 1 are wp00.col and wp00_01.col in the export
    // folder under the temporary program folder.
    fs::path output(int fileIndex) const { return helper::outputFile(temp.folders, "00", fileIndex); }

    // Exports and returns the one message it showed.
    std::string exportMessage() {
        // Cleared first so that the count checks only this export's message; an empty string is
        // returned when none was shown, so the caller's comparison fails instead of reading past
        // the end.
        notices.shown.clear();
        table.onExport();
        EXPECT_EQ(notices.shown.size(), 1u);
        return notices.shown.empty() ? "" : notices.shown.back();
    }
};

TEST_F(Table, ChoosingTheGreatSwordShowsItsSixtyActions) {
    table.onFamilySelected("大剑");
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_TRUE(grid.focused);
    // ASSERT rather than EXPECT, because the checks below index into the rows.
    ASSERT_EQ(grid.rowCount(), 60);
    ASSERT_TRUE(state.loadedActions);
    EXPECT_EQ(state.loadedActions->size(), 60u);

    const std::vector<std::string> first = {"", "00", "直斩", "切断", "48", "1", "1", "1", "0", "0", "0",
                                            "4;combobox;{切断,打击,弹}", "0", "0"};
    const std::vector<std::string> last = {"", "13", "冲撞攻击3", "打击", "48", "1.5", "0", "0", "55", "30", "0",
                                           "4;combobox;{切断,打击,弹}", "1", "3"};
    EXPECT_EQ(grid.rows.front(), first);
    EXPECT_EQ(grid.rows.back(), last);
    // cell takes a 1-based row and column, so cell(11, 2) is rows[10][1], the key column, and
    // cell(10, 7) is rows[9][6].
    EXPECT_EQ(grid.cell(11, 2), "011");  // slot 11 has no name
    EXPECT_EQ(grid.cell(11, 3), "");
    EXPECT_EQ(grid.cell(10, 2), "010");  // slot 7 is not an action, so slot 10 is row 10
    EXPECT_EQ(grid.cell(10, 3), "强蓄力斩3");
    EXPECT_EQ(grid.cell(10, 7), "1.2");
    EXPECT_EQ(grid.cell(9, 7), "1.15");
}

TEST_F(Table, OtherFamiliesAreRefusedAndLeaveAnEmptyGrid) {
    table.onFamilySelected("大剑");
    // A refused family empties the grid but leaves loadedActions present and empty, unlike the
    // state before any load, where it is absent.
    table.onFamilySelected("太刀");
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"目前只做了大剑 ：)"}));
    EXPECT_EQ(grid.rowCount(), 0);
    ASSERT_TRUE(state.loadedActions);
    EXPECT_TRUE(state.loadedActions->empty());
    EXPECT_TRUE(grid.focused);
    EXPECT_EQ(exportMessage(), "列表为空");
    EXPECT_FALSE(fs::exists(output(0)));
}

TEST_F(Table, ExportBeforeAnyLoadFindsAnEmptyList) {
    EXPECT_EQ(exportMessage(), "列表为空");
    EXPECT_FALSE(state.loadedActions);
}

TEST_F(Table, ReloadWithoutASelectionAsksForOneAndKeepsTheGrid) {
    table.onFamilySelected("大剑");
    grid.setCell(1, 5, "99");
    // An empty selection only asks for a family: the edited cell (1, 5) keeps "99".
    table.onReload("");
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"请选择武器类型"}));
    EXPECT_EQ(grid.rowCount(), 60);
    EXPECT_EQ(grid.cell(1, 5), "99");
}

TEST_F(Table, RefusesACellWithItsRowColumnAndReasonAndWritesNothing) {
    struct Case {
        int row, column;
        const char* text;
        const char* message;
    };
    // Column 4 is the damage type; columns 5 to 11 are values, and the row and column in each
    // message match the case's, as the grid counts them.
    const Case cases[] = {
        {3, 9, "abc", "第3行第9列，不是数字"},
        {1, 5, "", "第1行第5列，不是数字"},
        {60, 11, "65535", "第60行第11列，数字太大"},
        {2, 6, ".5", "第2行第6列，不能以小数点开头"},
        {2, 7, "5.", "第2行第7列，不能以小数点结尾"},
        {2, 8, "1.005", "第2行第8列，小数点后最多2位"},
        {7, 10, "-1e50", "第7行第10列，数字太大"},
        {4, 5, "inf", "第4行第5列，不是数字"},
        {5, 4, "切断 ", "第5行第4列，伤害类型错误"},
        {6, 4, "", "第6行第4列，伤害类型错误"},
        {6, 4, "1", "第6行第4列，伤害类型错误"},
    };
    // Each case starts from a fresh selection of the family.
    for (const Case& c : cases) {
        table.onFamilySelected("大剑");
        grid.setCell(c.row, c.column, c.text);
        EXPECT_EQ(exportMessage(), c.message) << c.text;
        // A refused export leaves the rejected text in its cell.
        EXPECT_EQ(grid.cell(c.row, c.column), c.text);
    }
    // None of the refused exports wrote either output file.
    EXPECT_FALSE(fs::exists(output(0)));
    EXPECT_FALSE(fs::exists(output(1)));
}

// The damage type at row 1 is bad too, but the bad value at row 3 is reported first, and only once
// it is fixed is the damage type reported.
TEST_F(Table, ChecksEveryValueCellBeforeAnyDamageType) {
    table.onFamilySelected("大剑");
    grid.setCell(1, 4, "火");
    grid.setCell(3, 9, "x");
    EXPECT_EQ(exportMessage(), "第3行第9列，不是数字");
    grid.setCell(3, 9, "0");
    EXPECT_EQ(exportMessage(), "第1行第4列，伤害类型错误");
}

TEST_F(Table, ARefusedCellHasItsRowShownAfterTheMessage) {
    table.onFamilySelected("大剑");
    grid.setCell(42, 9, "x");
    grid.setCell(17, 4, "火");
    EXPECT_EQ(exportMessage(), "第42行第9列，不是数字");
    // shownRows holds the rows the table brought into view, one per refused export; the successful
    // export adds none.
    EXPECT_EQ(grid.shownRows, (std::vector<int>{42}));
    grid.setCell(42, 9, "0");
    EXPECT_EQ(exportMessage(), "第17行第4列，伤害类型错误");
    EXPECT_EQ(grid.shownRows, (std::vector<int>{42, 17}));
    grid.setCell(17, 4, "弹");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    EXPECT_EQ(grid.shownRows, (std::vector<int>{42, 17}));
}

TEST_F(Table, AnUneditedExportWritesTheTemplatesAndReportsSuccess) {
    table.onFamilySelected("大剑");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
    EXPECT_EQ(fileBytes(output(1)), templateBytes(1));
}

TEST_F(Table, AnEditedCellReachesItsRecordAndNothingElseChanges) {
    table.onFamilySelected("大剑");
    const auto before = *state.loadedActions;
    // Hex text is read as a number: 32.0f is 0x42000000, stored little-endian as 00 00 00 42.
    grid.setCell(2, 5, "0x20");  // row 2 is slot 1; 32.0f = 0x42000000
    grid.setCell(60, 4, "弹");   // slot 3 of wp00_01.col
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");

    Bytes expected0 = templateBytes(0);
    // Record 1 of 217 bytes after offset 3685, field at 8: only its two high bytes differ from the
    // template's value.
    expected0[3685 + 217 + 8 + 2] = 0x00;
    expected0[3685 + 217 + 8 + 3] = 0x42;
    EXPECT_EQ(fileBytes(output(0)), expected0);
    Bytes expected1 = templateBytes(1);
    // Slot 3 of the second file's table at 439; the damage-type byte at 4 becomes 3 for the new
    // type.
    expected1[439 + 3 * 217 + 4] = 3;
    EXPECT_EQ(fileBytes(output(1)), expected1);

    // The export changed neither the loaded rows nor the grid.
    EXPECT_EQ(*state.loadedActions, before);
    EXPECT_EQ(grid.cell(2, 5), "0x20");
}

TEST_F(Table, AReloadDiscardsEditsSoTheExportWritesTheTemplateValue) {
    table.onFamilySelected("大剑");
    grid.setCell(1, 5, "250");
    table.onReload("大剑");
    EXPECT_EQ(grid.cell(1, 5), "48");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
}

TEST_F(Table, AFailedExportShowsTheReasonAndNoSuccess) {
    table.onFamilySelected("大剑");
    // A plain file named out stops the output folder from being made; the message starts with the
    // failure prefix and names out.
    writeBytes(temp.folders.program / "out", {1});  // a file where the output folder must be made
    const std::string message = exportMessage();
    EXPECT_EQ(message.rfind("导出失败：", 0), 0u) << message;
    EXPECT_NE(message.find("out"), std::string::npos) << message;
    EXPECT_EQ(grid.rowCount(), 60);
}

// The second output is made a folder, so replacing the pair fails, and the first file must still
// hold the template bytes even though cell (1, 5), which belongs to it, was edited.
TEST_F(Table, AnExportWhoseSecondFileCannotBeReplacedKeepsTheFirstFileAsItWas) {
    table.onFamilySelected("大剑");
    ASSERT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    fs::remove(output(1));
    fs::create_directory(output(1));  // a folder where wp00_01.col was
    grid.setCell(1, 5, "250");
    const std::string message = exportMessage();
    EXPECT_EQ(message.rfind("导出失败：", 0), 0u) << message;
    EXPECT_NE(message.find("wp00_01.col"), std::string::npos) << message;
    EXPECT_NE(message.find("它是文件夹，不是文件"), std::string::npos) << message;
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
    EXPECT_TRUE(fs::is_directory(output(1)));
}

TEST_F(Table, AFailedLoadShowsTheReasonAndLeavesAnEmptyGrid) {
    // A file at the working folder's parent stops the working folder from being made, so the load
    // itself fails.
    writeBytes(temp.folders.working.parent_path(), {1});  // a file where the working folder must be made
    table.onFamilySelected("大剑");
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].rfind("载入失败：", 0), 0u) << notices.shown[0];
    EXPECT_EQ(grid.rowCount(), 0);
    ASSERT_TRUE(state.loadedActions);
    EXPECT_TRUE(state.loadedActions->empty());
    EXPECT_EQ(exportMessage(), "列表为空");
}

// Emptying the grid and filling it again paint once; a message of the load
// (a refusal, a failure) is shown only once the grid paints again, so that
// its box never stands over a list that does not paint.
TEST_F(Table, ALoadPaintsOnceAndItsMessagesComeAfterThePaint) {
    // Records, at each notice, how many bulk updates of the grid are open; 0 means the message
    // came after the grid finished repainting.
    struct PaintWatch : Notices {
        const FakeGrid& grid;
        std::vector<int> openAtNotice;
        explicit PaintWatch(const FakeGrid& watched) : grid(watched) {}
        void notice(const std::string&) override { openAtNotice.push_back(grid.openBulkUpdates); }
    } watch(grid);
    ActionTable watched{state, grid, watch, temp.folders};

    writeBytes(temp.folders.working.parent_path(), {1});  // a load that fails
    watched.onFamilySelected("大剑");
    watched.onFamilySelected("太刀");  // refused: no files of its own
    // The failed load and the refused one each repaint the grid exactly once.
    EXPECT_EQ(grid.repaints, 2);
    EXPECT_EQ(watch.openAtNotice, (std::vector<int>{0, 0}));

    fs::remove(temp.folders.working.parent_path());
    watched.onFamilySelected("大剑");
    watched.onReload("大剑");
    // The selection and the reload each add one repaint; being successful, they add no messages,
    // so openAtNotice still holds two entries.
    EXPECT_EQ(grid.repaints, 4);
    EXPECT_EQ(grid.rowCount(), 60);
    EXPECT_EQ(watch.openAtNotice.size(), 2u);
    EXPECT_EQ(grid.openBulkUpdates, 0);
}

TEST_F(Table, AnotherFamilyLoadsFromItsFilesBesideTheProgramAndExportsIntoItsFolder) {
    // With its own files in res, this family is loaded from them instead of being refused, here as
    // seven rows.
    writeBytes(temp.folders.program / "res" / "wp03.col", testing_support::generatedFile(0));
    writeBytes(temp.folders.program / "res" / "wp03_01.col", testing_support::generatedFile(1));
    table.onFamilySelected("太刀");
    EXPECT_TRUE(notices.shown.empty()) << notices.shown.front();
    ASSERT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.rows[3], (std::vector<std::string>{"", "04", "", "打击", "12", "1", "1", "1", "15", "10", "0",
                                                      "4;combobox;{切断,打击,弹}", "0", "4"}));
    EXPECT_EQ(grid.cell(2, 3), "突き");  // from the file's own name table
    EXPECT_EQ(grid.cell(7, 2), "11");

    grid.setCell(7, 5, "40");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    // This family's export goes into outputBase/wp03/collision, not into the wp00 output files.
    const fs::path out = temp.folders.outputBase / "wp03" / "collision";
    EXPECT_EQ(fileBytes(out / "wp03.col"), testing_support::generatedFile(0));
    Bytes expected = testing_support::generatedFile(1);
    expected[219 + 217 + 8 + 2] = 0x20;  // 40.0f = 0x42200000, slot 1 of a table at 219
    expected[219 + 217 + 8 + 3] = 0x42;
    EXPECT_EQ(fileBytes(out / "wp03_01.col"), expected);
    EXPECT_FALSE(fs::exists(output(0)));
}

TEST_F(Table, ALooseTemplateThatDoesNotFollowTheLayoutIsRefusedWithItsPathAndReason) {
    table.onFamilySelected("大剑");
    const Bytes full = templateBytes(0);
    const fs::path loose = temp.folders.program / "res" / "wp00.col";
    writeBytes(loose, Bytes(full.begin(), full.begin() + 9000));
    table.onReload("大剑");
    ASSERT_EQ(notices.shown.size(), 1u);
    // Worked numbers: the record count is read at 3677 and the records begin at 3685; 66 records
    // of 217 bytes need 14322 bytes, but a 9000-byte file leaves 9000 - 3685 = 5315.
    EXPECT_EQ(notices.shown[0], "载入失败：" + helper::pathText(loose) +
                                    "\n位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节");
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(exportMessage(), "列表为空");
    // The refused load leaves the staged copy from the earlier load untouched.
    EXPECT_EQ(fileBytes(helper::stagedFile(temp.folders, "00", 0)), templateBytes(0));  // the earlier load's copy
    EXPECT_FALSE(fs::exists(output(0)));
}

// Edits, loads and drops are steps: undone and redone, each brings back every
// cell, and the rows an export writes with them.
class History : public Table {
protected:
    // Filled by the callback given in SetUp, each time undo or redo makes the table show a family
    // in the selector.
    std::vector<std::string> shownFamilies;  // what the selector was made to show

    void SetUp() override {
        table.setFamilyDisplay([this](const std::string& family) { shownFamilies.push_back(family); });
    }
    // The value and damage-type cells of every row.
    std::vector<std::vector<std::string>> values() const {
        std::vector<std::vector<std::string>> out;
        // Cells 3 to 10 of a row: the damage type and the seven values, the columns that edits
        // reach.
        for (const auto& row : grid.rows) out.emplace_back(row.begin() + 3, row.begin() + 11);
        return out;
    }
};

TEST_F(History, AnEditIsUndoneAndRedoneAndAnExportWritesWhatTheGridShows) {
    table.onFamilySelected("大剑");
    const auto loaded = values();
    // One editCells call is one step, even when it changes two cells.
    table.editCells({{1, 5, "99"}, {2, 4, "弹"}});
    table.editCells({{1, 5, "100"}});
    ASSERT_TRUE(table.undo());
    EXPECT_EQ(grid.cell(1, 5), "99");
    ASSERT_TRUE(table.undo());
    EXPECT_EQ(values(), loaded);
    ASSERT_TRUE(table.redo());
    EXPECT_EQ(grid.cell(1, 5), "99");
    EXPECT_EQ(grid.cell(2, 4), "弹");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    // Byte 4 of slot 1's record in the output is the damage type, 3 for the type set at (2, 4).
    EXPECT_EQ(fileBytes(output(0))[3685 + 217 + 4], 3);  // 弹, slot 1
    // The export is no step: what was done before it is undone as before.
    ASSERT_TRUE(table.undo());
    // The steps are the load, the two-cell edit and the one-cell edit. After two undos and one
    // redo, these two undos remove the two-cell edit and then the load, which leaves nothing more
    // to undo.
    ASSERT_TRUE(table.undo());  // the load
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(table.undo());
}

TEST_F(History, UndoingAReloadBringsBackTheEditsWithoutReadingAFile) {
    table.onFamilySelected("大剑");
    table.editCells({{3, 6, "2.5"}});
    // A reload is a step too, and it puts the template's "1" back into the edited cell.
    table.onReload("大剑");
    EXPECT_EQ(grid.cell(3, 6), "1");
    // Nothing may be read or written: the staged copies are gone, and so is
    // the folder they were in.
    fs::remove_all(temp.folders.working);
    ASSERT_TRUE(table.undo());
    EXPECT_EQ(grid.cell(3, 6), "2.5");
    // Undoing the reload shows its family in the selector once.
    EXPECT_EQ(shownFamilies, (std::vector<std::string>{"大剑"}));
    EXPECT_FALSE(fs::exists(temp.folders.working));
    ASSERT_TRUE(table.redo());
    EXPECT_EQ(grid.cell(3, 6), "1");
}

TEST_F(History, UndoingAChangeOfFamilyBringsBackTheFamilyItsRowsAndItsCells) {
    table.onFamilySelected("大剑");
    table.editCells({{60, 11, "7"}});
    // The refused selection emptied the grid, so it counts as a step.
    table.onFamilySelected("片手剑");  // refused: the grid empties
    ASSERT_EQ(grid.rowCount(), 0);
    ASSERT_TRUE(table.undo());
    ASSERT_EQ(grid.rowCount(), 60);
    EXPECT_EQ(grid.cell(60, 11), "7");
    EXPECT_EQ(shownFamilies.back(), "大剑");
    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    ASSERT_TRUE(table.redo());
    EXPECT_EQ(shownFamilies.back(), "片手剑");
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(exportMessage(), "列表为空");
}

// The templates in res\ changed between two loads: the undone table's rows
// were read from the first ones, and its export writes into those again.
TEST_F(History, AnUndoneLoadExportsIntoTheTemplatesItsRowsCameFrom) {
    table.onFamilySelected("大剑");
    Bytes renamed = templateBytes(0);
    // The flipped byte changes the file but no cell, so only the exported bytes show which
    // templates a table is tied to.
    renamed[30] ^= 1;  // a byte of a name, which no cell shows
    writeBytes(temp.folders.program / "res" / "wp00.col", renamed);
    table.onReload("大剑");
    ASSERT_TRUE(notices.shown.empty()) << notices.shown.front();
    ASSERT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    ASSERT_EQ(fileBytes(output(0)), renamed);
    ASSERT_TRUE(table.undo());
    ASSERT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
    EXPECT_EQ(fileBytes(helper::stagedFile(temp.folders, "00", 0)), templateBytes(0));
}

TEST_F(History, ALoadThatChangesNothingIsNoStep) {
    // Neither call changes the grid or the family, so undo has nothing to take back.
    table.onReload("");  // asks for a family
    table.onFamilySelected("片手剑");  // refused over an empty grid
    EXPECT_FALSE(table.undo());
}

}  // namespace

// Files dropped on the window's table: the cells over a fresh load, the
// family in the selector, and a refused drop that changes nothing.
#include "dropped_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drop_fixture.h"
#include "fakes.h"
#include "file_io.h"
#include "generated_family.h"

namespace {

using testing_support::Bytes;
using testing_support::Drop;
using testing_support::exportedMod;
using testing_support::fileBytes;
using testing_support::generatedFile;
using testing_support::templateBytes;
using testing_support::writeBytes;
using testing_support::writePair;

namespace fs = std::filesystem;

// Wires an ActionTable to a fake grid and fake notices over the folders of the Drop fixture's
// temporary tree. The members are built in declaration order, so state, grid and notices already
// exist when table is constructed with them.
class DroppedOnTheTable : public Drop {
protected:
    MainState state;
    FakeGrid grid;
    FakeNotices notices;
    ActionTable table{state, grid, notices, temp.folders};
    std::vector<std::string> selected;  // what the drop put into the selector

    // Hands onFilesDropped a callback that records each family instead of setting a selector, so a
    // test can check whether the drop chose a family and which one.
    void drop(const std::vector<fs::path>& paths, const std::string& selectedFamily) {
        onFilesDropped(paths, selectedFamily, [this](const std::string& family) { selected.push_back(family); },
                       table, notices);
    }
    // Clears earlier notices first, so the text returned is one the export itself showed; an empty
    // string means the export showed none.
    std::string exportMessage() {
        notices.shown.clear();
        table.onExport();
        return notices.shown.empty() ? "" : notices.shown.back();
    }
};

TEST_F(DroppedOnTheTable, SetsTheCellsOverAFreshLoadAndTheExportWritesTheModBack) {
    table.onFamilySelected("大剑");
    grid.setCell(2, 5, "77");  // an edit the drop's load discards
    drop({modFolder()}, "大剑");
    // gtest evaluates the streamed front() only when the expectation fails, so it never reads an
    // empty vector.
    EXPECT_TRUE(notices.shown.empty()) << notices.shown.front();
    EXPECT_TRUE(selected.empty());
    // Each loaded row carries its editor spec in column 12 (index 11 here), a combobox over column
    // 4.
    ASSERT_EQ(grid.rowCount(), 60);
    EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"", "00", "直斩", "打击", "250", "1", "1", "1", "0", "0", "0",
                                                      "4;combobox;{切断,打击,弹}", "0", "0"}));
    // 26 replaces the 77 set before the drop, so the drop reloads the rows instead of keeping
    // earlier edits.
    EXPECT_EQ(grid.cell(2, 5), "26");
    EXPECT_EQ(grid.cell(60, 11), "12.5");
    EXPECT_FALSE(fs::exists(temp.folders.outputBase));  // nothing written before the export

    EXPECT_EQ(exportMessage(), "导出成功，在程序运行目录下的out文件夹");
    // The two written files must match, byte for byte, the pair exportedMod gives for family 00.
    const auto mod = exportedMod();
    EXPECT_EQ(fileBytes(helper::outputFile(temp.folders, "00", 0)), mod[0]);
    EXPECT_EQ(fileBytes(helper::outputFile(temp.folders, "00", 1)), mod[1]);
}

// The drop passes no family, so the family reported to the selector comes from the dropped wp03
// pair. Its template pair is written into res first so the load can find it.
TEST_F(DroppedOnTheTable, ChoosesTheFamilyOfTheFilesInTheSelector) {
    writePair(temp.folders.program / "res", "03", generatedFile(0), generatedFile(1));
    const Bytes file1 = testing_support::longSwordModFile1();
    writePair(drops, "03", generatedFile(0), file1);
    drop({drops / "wp03.col", drops / "wp03_01.col"}, "");
    EXPECT_EQ(selected, (std::vector<std::string>{"太刀"}));
    EXPECT_TRUE(notices.shown.empty());
    ASSERT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.cell(7, 5), "40");
    EXPECT_EQ(grid.cell(7, 3), "居合");
}

// Only the first file of the dropped folder is truncated, to 100 bytes. The one notice names that
// file and the point where the read ran short, and everything captured before the drop must be
// unchanged.
TEST_F(DroppedOnTheTable, ARefusedDropLeavesTheGridAndTheRowsAsTheyWere) {
    table.onFamilySelected("大剑");
    grid.setCell(2, 5, "77");
    grid.setCell(3, 1, "√");
    const auto rowsBefore = grid.rows;
    const auto loadedBefore = state.loadedActions;
    const fs::path folder = modFolder();
    Bytes truncated = templateBytes(0);
    truncated.resize(100);
    writeBytes(folder / "wp00.col", truncated);

    drop({folder}, "大剑");
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"无法使用拖入的文件：" + helper::pathText(folder / "wp00.col") +
                                                       "\n位置 16：名称数 67 放不下：需要至少 1340 字节，只剩 80 字节"}));
    EXPECT_EQ(grid.rows, rowsBefore);
    EXPECT_EQ(state.loadedActions, loadedBefore);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(fs::exists(temp.folders.outputBase));
}

TEST_F(DroppedOnTheTable, TemplatesThatChangeBeforeTheLoadLeaveTheCellsUnset) {
    const fs::path folder = modFolder();
    // decideDrop returns a variant; std::get throws, failing the test, if it holds anything but a
    // DropPlan.
    edits::DropPlan plan = std::get<edits::DropPlan>(edits::decideDrop({folder}, "", temp.folders));
    plan.rows[0].actVal = "47";  // as if wp00.col in res\ had been replaced meanwhile
    // Feeding the altered plan straight to onDropAccepted skips onFilesDropped. The rows no longer
    // match the template, so the cells are not set: the grid keeps the template's 48 in row 1,
    // column 5, not the plan's 47, and the grid gets the focus.
    table.onDropAccepted(plan.family, plan.rows, plan.cells);
    EXPECT_EQ(notices.shown, (std::vector<std::string>{"载入时模板文件变了，拖入的文件没有用上，请再拖入一次"}));
    ASSERT_EQ(grid.rowCount(), 60);
    EXPECT_EQ(grid.cell(1, 5), "48");
    EXPECT_TRUE(grid.focused);
}

}  // namespace

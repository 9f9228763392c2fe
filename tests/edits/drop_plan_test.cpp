/*
 * Tests what a drop onto the editor plans to do: DropPlan holds the family, the rows and the cell
 * texts read from a dropped mod folder, its two collision files, or a CSV list. The Drop fixture
 * gives the mod folder, a drops folder and the calls plan() and refusal(), and the planned()
 * helper looks up the text given to one cell. The tests check which family is chosen, which cells
 * are set, how an interrupted export is read back as the old pair, and the Chinese reason and path
 * of each refused drop.
 */
#include "drop_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exported_mod.h"
#include "drop_fixture.h"
#include "file_io.h"
#include "fixtures.h"
#include "generated_family.h"
#include "interrupted_pair.h"

namespace {

using namespace edits;
using testing_support::Drop;
using testing_support::writePair;

using testing_support::Bytes;
using testing_support::exportedMod;
using testing_support::fileBytes;
using testing_support::generatedFile;
using testing_support::templateBytes;
using testing_support::writeBytes;

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) { writeBytes(path, Bytes(text.begin(), text.end())); }


// The text a plan gives a cell, "(none)" when it gives none.
std::string planned(const DropPlan& plan, int row, int column) {
    // Rows and columns are compared as the plan numbers them; the first matching cell wins.
    for (const CellText& cell : plan.cells) {
        if (cell.row == row && cell.column == column) return cell.text;
    }
    return "(none)";
}

TEST_F(Drop, AFolderOrItsTwoFilesGiveEveryDamageTypeAndValueOfTheMod) {
    const fs::path folder = modFolder();
    writeText(folder / "readme.txt", "stray files beside the pair are left alone");
    // The folder and the two files in reverse order must give the same plan; a stray file in the
    // folder does not change it.
    for (const auto& paths : {std::vector<fs::path>{folder},
                              std::vector<fs::path>{folder / "wp00_01.col", folder / "wp00.col"}}) {
        const DropPlan got = plan(paths);
        EXPECT_EQ(got.family, "大剑");
        ASSERT_EQ(got.rows.size(), 60u);
        // 60 rows with 8 cells each: every damage type and value column of every row, and nothing
        // else.
        EXPECT_EQ(got.cells.size(), 60u * 8);
        EXPECT_EQ(planned(got, 1, 4), "打击");
        EXPECT_EQ(planned(got, 1, 5), "250");
        EXPECT_EQ(planned(got, 1, 6), "1");
        EXPECT_EQ(planned(got, 9, 9), "35");
        EXPECT_EQ(planned(got, 9, 7), "1.15");  // as the template has it
        EXPECT_EQ(planned(got, 60, 4), "打击");
        EXPECT_EQ(planned(got, 60, 6), "1.35");
        EXPECT_EQ(planned(got, 60, 11), "12.5");
        EXPECT_EQ(planned(got, 1, 3), "(none)");  // names, keys and the hidden columns stay the load's
    }
}

TEST_F(Drop, AListGivesItsCellsForTheSelectedFamilyOrTheGreatSword) {
    const fs::path csv = drops / "edits.csv";
    writeText(csv, testing_support::spreadsheetList);
    const fs::path unicodeText = drops / "edits.txt";  // tab-separated, as a spreadsheet's "Unicode text"
    writeText(unicodeText, "动作序号\t动作值\n05\t\n");
    const std::vector<CellText> listed = {{1, 4, "弹"}, {1, 6, "1.25"}, {60, 4, "切断"}, {60, 6, "2"}};
    // An empty selection and an explicit 大剑 both give 大剑 for a list that names no family.
    for (const std::string selected : {"", "大剑"}) {
        const DropPlan got = plan({csv}, selected);
        EXPECT_EQ(got.family, "大剑");
        EXPECT_EQ(got.cells, listed);
    }
    // An empty cell is set as it stands: the export names it, as after typing.
    EXPECT_EQ(plan({unicodeText}).cells, (std::vector<CellText>{{6, 5, ""}}));

    // Templates for 03 must exist in program/res before a list can be planned for 太刀.
    writePair(temp.folders.program / "res", "03", generatedFile(0), generatedFile(1));
    writeText(csv, "动作序号,骑乘值\n11,7\n");
    const DropPlan longSword = plan({csv}, "太刀");
    EXPECT_EQ(longSword.family, "太刀");
    EXPECT_EQ(longSword.cells, (std::vector<CellText>{{7, 11, "7"}}));
}

TEST_F(Drop, TheFamilyOfCollisionFilesIsInTheirNames) {
    writePair(temp.folders.program / "res", "03", generatedFile(0), generatedFile(1));
    writePair(drops / "long", "03", generatedFile(0), generatedFile(1));
    // The selected 大剑 is overridden, because the files' names say 03.
    const DropPlan got = plan({drops / "long"}, "大剑");
    EXPECT_EQ(got.family, "太刀");
    EXPECT_EQ(got.rows.size(), 7u);
    EXPECT_EQ(planned(got, 4, 4), "打击");
    EXPECT_EQ(planned(got, 4, 9), "15");
    // Names in capitals, as some tools write them.
    writePair(drops / "upper", "03", generatedFile(0), generatedFile(1));
    fs::rename(drops / "upper" / "wp03.col", drops / "upper" / "WP03.COL");
    // Capital names are matched, and a pair may mix capital and lower-case names.
    EXPECT_EQ(plan({drops / "upper" / "WP03.COL", drops / "upper" / "wp03_01.col"}).family, "太刀");
}

// The folder of an export of the templates over the mod that was killed
// between its two renames, or its two files: the drop reads the mod whole,
// as it was before that export, not the mix on the disk.
TEST_F(Drop, AnExportInterruptedWhereTheDroppedPairIsGivesTheOldPairWhole) {
    const fs::path folder = modFolder();
    // The cells are taken before the interruption, as the state that every later drop must
    // reproduce.
    const std::vector<CellText> before = plan({folder}).cells;
    const Bytes templates[2] = {templateBytes(0), templateBytes(1)};
    const std::vector<std::vector<fs::path>> drops = {{folder}, {folder / "wp00_01.col", folder / "wp00.col"}};
    for (const std::vector<fs::path>& paths : drops) {
        // Each drop settles the folder back to the old pair, so the interruption is made again
        // before each kind of drop.
        testing_support::interruptAfterFirstRename(folder, templates);
        EXPECT_EQ(plan(paths).cells, before);
        // Only the two files remain after the drop, so whatever the interrupted export left beside
        // them is gone.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}

TEST_F(Drop, DropsOfOtherKindsAreRefusedWithTheirReason) {
    const fs::path folder = modFolder();
    writeText(drops / "notes.txt", "my notes\nabout the mod\n");
    writeText(drops / "readme.md", "#");
    writePair(drops / "two", "00", templateBytes(0), templateBytes(1));
    writePair(drops / "two", "03", generatedFile(0), generatedFile(1));
    writeBytes(drops / "half" / "wp00.col", templateBytes(0));
    fs::create_directories(drops / "empty");
    writePair(drops / "huge", "00", templateBytes(0), templateBytes(1));
    // The second file becomes a sparse gigabyte, so its size alone must refuse it before any read.
    fs::resize_file(drops / "huge" / "wp00_01.col", std::uintmax_t{1} << 30);  // sparse
    // Family 14 lies outside wp00 to wp13.
    writePair(drops / "fourteen", "14", templateBytes(0), templateBytes(1));

    struct Case {
        std::vector<fs::path> paths;
        // An empty path means the refusal is about the drop as a whole rather than one file.
        fs::path path;         // of the refusal
        std::string reason;    // the start of its reason
    };
    const fs::path wp00 = folder / "wp00.col", wp01 = folder / "wp00_01.col";
    const Case cases[] = {
        {{}, {}, "一次拖入了 0 个文件或文件夹。\n可以拖入：装有 wpNN.col"},
        {{wp00, wp01, drops / "notes.txt"}, {}, "一次拖入了 3 个文件或文件夹。"},
        {{folder, drops / "two"}, {}, "拖入的两个文件不是同一种武器的 wpNN.col 和 wpNN_01.col。"},
        {{wp00, wp00}, {}, "拖入的两个文件不是同一种武器的"},
        {{wp00, drops / "two" / "wp03_01.col"}, {}, "拖入的两个文件不是同一种武器的"},
        {{wp01}, wp01, "请把 wp00.col 和 wp00_01.col 一起拖入，或拖入它们所在的文件夹"},
        {{drops / "readme.md"}, drops / "readme.md", "它不是 CSV 文件，也不是碰撞文件。"},
        {{drops / "notes.txt"}, drops / "notes.txt", "第1行，my notes：没有“my notes”这一列"},
        {{drops / "gone.csv"}, drops / "gone.csv", "它不是普通文件"},
        {{drops / "empty"}, drops / "empty", "文件夹里没有 wpNN.col 和 wpNN_01.col。"},
        {{drops / "half"}, drops / "half", "文件夹里有 wp00.col，但没有 wp00_01.col"},
        {{drops / "huge"}, drops / "huge" / "wp00_01.col",
         "文件有 1073741824 字节；碰撞文件不会超过 16 MiB（是不是选错了文件？）"},
        {{drops / "two"}, drops / "two", "文件夹里有不止一种武器的碰撞文件（wp00、wp03），请只拖入其中一对"},
        {{drops / "fourteen"}, drops / "fourteen" / "wp14.col", "wp14 不是任何武器类型的文件（wp00 到 wp13）"},
        {{drops / "two" / "wp03.col", drops / "two" / "wp03_01.col"}, {},
         "太刀没有模板：请把 wp03.col 和 wp03_01.col 放进程序所在文件夹的 res 文件夹里"},
    };
    for (const Case& c : cases) {
        const Drop::Refused got = refusal(c.paths);
        EXPECT_EQ(got.path, c.path) << c.reason;
        // Only the start of each reason is compared, because the full text goes on with advice.
        EXPECT_EQ(got.reason.substr(0, c.reason.size()), c.reason) << got.reason;
    }
}

TEST_F(Drop, CollisionFilesThatAnExportWouldNotReproduceAreRefused) {
    const auto mod = exportedMod();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;  // of the mod's wp00.col
        std::string reason;
    };
    // Truncating to 9000 bytes leaves 9000 - 3685 = 5315 bytes for the table, while 66 records of
    // 217 bytes need 14322.
    const Case cases[] = {
        {"truncated", [](Bytes& b) { b.resize(9000); },
         "位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节"},
        {"another family's", [](Bytes& b) { b = generatedFile(0); },
         "它的记录表从 574 开始，有 6 条记录；大剑的模板的记录表在 3685，有 66 条"},
        {"longer", [](Bytes& b) { b.insert(b.end(), 4, 0); },
         "它长 18051 字节，大剑的模板长 18047 字节：导出不会保留这个差别"},
        {"a byte the editor does not edit", [](Bytes& b) { b[3685 + 7 * 217 + 4] = 1; },
         "第 5208 字节（在槽位 7 的记录里）与大剑的模板不同，而编辑器不改这个字节"},
        // Inside the records of actions the editor edits, beside their fields.
        {"a byte between an action's edited fields", [](Bytes& b) { b[3685 + 12] ^= 1; },
         "第 3697 字节（在槽位 0 的记录里）与大剑的模板不同，而编辑器不改这个字节"},
        {"a byte after an action's edited fields", [](Bytes& b) { b[3685 + 217 + 40] ^= 1; },
         "第 3942 字节（在槽位 1 的记录里）与大剑的模板不同，而编辑器不改这个字节"},
        {"a name changed", [](Bytes& b) { b[30] ^= 1; }, "第 30 字节与大剑的模板不同"},
        {"an action without a damage type", [](Bytes& b) { b[3685 + 4] = 0; },
         "槽位 0 的记录的伤害类型是 0，不是 1（切断）、2（打击）、3（弹）中的任何一个"},
    };
    for (const Case& c : cases) {
        Bytes changed = mod[0];
        c.change(changed);
        // Each case writes its own folder named after it, so no case sees another case's files.
        const fs::path folder = drops / c.what;
        writePair(folder, "00", changed, mod[1]);
        const Drop::Refused got = refusal({folder});
        EXPECT_EQ(got.path, folder / "wp00.col") << c.what;
        EXPECT_EQ(got.reason.substr(0, c.reason.size()), c.reason) << c.what << ": " << got.reason;
    }
}

TEST_F(Drop, AListWithRefusedLinesIsRefusedWithTheFirstFew) {
    const fs::path csv = drops / "edits.csv";
    std::string text = "动作序号,动作值\n00,1\n99,2\n";
    for (int i = 0; i < 6; ++i) text += "7,3\n";
    writeText(csv, text);
    const Drop::Refused got = refusal({csv});
    EXPECT_EQ(got.path, csv);
    EXPECT_EQ(got.reason.rfind("第3行，动作序号：没有动作序号“99”\n第4行，动作序号：", 0), 0u) << got.reason;
    // The reason lists only the first few refused lines and ends with a line giving the total of
    // 7.
    EXPECT_EQ(std::count(got.reason.begin(), got.reason.end(), '\n'), 5) << got.reason;
    EXPECT_NE(got.reason.find("\n……共 7 处"), std::string::npos) << got.reason;
}

}  // namespace

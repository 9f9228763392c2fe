// Names from a family's own name tables that a spreadsheet would run as
// formulas, or that reorder the text around them: the CSV of `list` gives a
// spreadsheet text, the list applies unedited to the same bytes, and the
// tables of `list`, `inspect` and `diff` show the reordering characters as
// escapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixtures.h"
#include "collision_builder.h"
#include "collision_layout.h"
#include "generated_family.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Bytes;
using testing_support::fileBytes;
using testing_support::pathArgument;
using testing_support::runCli;
using testing_support::writeBytes;
using testing_support::writeText;

// Every bidirectional control, then a name that shows reversed after them.
const std::string bidiControls =
    "\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069\u200E\u200F\u061C";
// These are the escapes the text tables print in place of bidiControls, in the same order.
const std::string bidiEscapes = "\\u202A\\u202B\\u202C\\u202D\\u202E\\u2066\\u2067\\u2068\\u2069\\u200E\\u200F\\u061C";

// Only the first occurrence of each `from` is replaced. Each must occur in the text, or find
// returns npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& names) {
    for (const auto& [from, to] : names) text.replace(text.find(from), from.size(), to);
    return text;
}

// The long sword with hostile names in place of its own.
Bytes hostileFile(int fileIndex) {
    // Names in the generated description are swapped before it is built into bytes. The last pair
    // gives the nameless action 04 the name "-5".
    const std::string& description = testing_support::generatedDescription(fileIndex);
    if (fileIndex == 0) {
        return buildCollisionFile(replaced(description, {{"\"縦斬り\"", "\"=1+1\""},
                                                         {"\"突き\"", "\"+cmd|' /C calc'!A0\""},
                                                         {"\"気刃斬り1\"", "\"@SUM(1+1)\""},
                                                         {"\"気刃大回転斬り\"", "\"=HYPERLINK(\"http://x\",\"y\")\""},
                                                         {"name -1 -1 -1  3 \"\"", "name 1 4 0 3 \"-5\""}}));
    }
    // The second file gets a name that starts with "-" and one made of every bidi control followed
    // by reversed text.
    return buildCollisionFile(replaced(description, {{"\"蹴り\"", "\"-x\""}, {"\"居合\"", "\"" + bidiControls + "exe.gnp\""}}));
}

class HostileNames : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    fs::path program = temp.path() / "program";

    // Both hostile files go into res, so every test reads them through --family 03 or by path.
    void SetUp() override {
        writeBytes(program / "res" / "wp03.col", hostileFile(0));
        writeBytes(program / "res" / "wp03_01.col", hostileFile(1));
    }
    testing_support::CliResult run(const std::vector<std::string>& args) { return runCli(args, program); }
};

// Names starting with =, +, @ or - get a leading apostrophe, but "-5" stays as it is because it is
// a number. The HYPERLINK name contains quotes and a comma, so it is quoted with its quotes
// doubled, and the bidi name is written raw.
TEST_F(HostileNames, ASpreadsheetGetsTextAndTheUneditedListAppliesToTheSameBytes) {
    const auto listed = run({"list", "--family", "03", "--format", "csv"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "\xEF\xBB\xBF"
              "动作序号,招式名称,伤害类型,动作值,物理倍率,属性倍率,异常属性倍率,眩晕值,夺取耐力值,骑乘值,文件序号,实际动作序号\r\n"
              "00,'=1+1,切断,24,1,1,1,0,0,0,0,0\r\n"
              "01,'+cmd|' /C calc'!A0,切断,18,1,1,1,0,0,0,0,1\r\n"
              "03,'@SUM(1+1),切断,30,1.05,1,1,0,0,0,0,3\r\n"
              "04,-5,打击,12,1,1,1,15,10,0,0,4\r\n"  // a number stays one
              "05,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",切断,90,1.2,1.5,1.5,0,0,20,0,5\r\n"
              "10,'-x,打击,6,1,0,0,12,8,0,1,0\r\n"
              "11," + bidiControls + "exe.gnp,切断,33,1.1,1,1,0,0,0,1,1\r\n");

    const fs::path edits = temp.path() / "edits.csv";
    // The listing goes back to apply unchanged, BOM included. Identical output bytes show that the
    // apostrophes leave the stored names as they were.
    writeText(edits, listed.out);
    const auto applied = run({"apply", pathArgument(edits), "--family", "03", "--out", pathArgument(temp.path())});
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    const fs::path tree = temp.path() / "out" / "nativePC" / "hm" / "wp" / "wp03" / "collision";
    EXPECT_EQ(fileBytes(tree / "wp03.col"), hostileFile(0));
    EXPECT_EQ(fileBytes(tree / "wp03_01.col"), hostileFile(1));
}

TEST_F(HostileNames, TablesShowTheReorderingCharactersAsEscapes) {
    const auto listed = run({"list", "--family", "03"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find(" " + bidiEscapes + "exe.gnp  切断"), std::string::npos) << listed.out;

    const auto inspected = run({"inspect", pathArgument(program / "res" / "wp03_01.col")});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    EXPECT_NE(inspected.out.find("       2  " + bidiEscapes + "exe.gnp\n"), std::string::npos) << inspected.out;  // name table
    EXPECT_NE(inspected.out.find("       1  " + bidiEscapes + "exe.gnp\n"), std::string::npos) << inspected.out;  // records

    Bytes edited = hostileFile(1);
    // The walked layout gives record 1 of the second file; setting its damage byte to 2 gives diff
    // a line for action 11 to print.
    edited[helper::walkCollisionFile(edited.data(), edited.size()).layout.recordOffset(1) + 4] = 2;  // 打击
    writeBytes(temp.path() / "mod" / "wp03.col", hostileFile(0));
    writeBytes(temp.path() / "mod" / "wp03_01.col", edited);
    const auto diffed = run({"diff", "--family", "03", pathArgument(temp.path() / "mod")});
    EXPECT_EQ(diffed.out.rfind("11  " + bidiEscapes + "exe.gnp  伤害类型", 0), 0u) << diffed.out;

    // None of the three outputs may contain a raw U+202E or U+061C.
    for (const auto* output : {&listed.out, &inspected.out, &diffed.out}) {
        EXPECT_EQ(output->find("\u202E"), std::string::npos);
        EXPECT_EQ(output->find("\u061C"), std::string::npos);
    }
}

}  // namespace

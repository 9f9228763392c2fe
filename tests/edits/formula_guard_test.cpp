#include "formula_guard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "csv_edits.h"
#include "family_files.h"
#include "fixtures.h"

namespace {

using edits::withFormulaGuard;
using edits::withoutFormulaGuard;

TEST(FormulaGuard, ACellASpreadsheetWouldRunIsWrittenAsText) {
    struct Case {
        std::string text, written;
    };
    const Case cases[] = {
        {"=1+1", "'=1+1"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"-x", "'-x"},
        {"-", "'-"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        {"-inf", "'-inf"},      // a float's text that is no number to a spreadsheet
        {"-5", "-5"},           // numbers stay numbers
        {"-1.5", "-1.5"},
        {"+5", "+5"},
        {"-.5", "-.5"},
        {"-1e+30", "-1e+30"},
        {"-1e", "'-1e"},
        {"--5", "'--5"},
        {"'=1", "''=1"},        // an apostrophe of the text's own before a formula
        {"''-x", "'''-x"},
        {"'-5", "'-5"},         // not before a formula: as it is
        {"'x", "'x"},
        {"'", "'"},
        {"a=1", "a=1"},
        {"\n=1", "\n=1"},
        {" =1", " =1"},
        {"蓄力斩-横击", "蓄力斩-横击"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withFormulaGuard(c.text), c.written) << c.text;
        EXPECT_EQ(withoutFormulaGuard(c.written), c.text) << c.written;
        // A spreadsheet that takes the apostrophe for a mark and saves without it.
        if (c.text.empty() || c.text[0] != '\'') {
            EXPECT_EQ(withoutFormulaGuard(c.text), c.text) << c.text;
        }
    }
}

// Whatever a text holds, the written cell is no formula and reads back as it.
TEST(FormulaGuard, EveryTextReadsBackAsWritten) {
    const std::vector<std::string> pieces{"'", "=", "+", "-", "@", "\t", "\r", "5", ".", "e", "x", "动"};
    std::mt19937 random(1985);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t n = random() % 5; n > 0; --n) text += pieces[random() % pieces.size()];
        const std::string written = withFormulaGuard(text);
        ASSERT_EQ(withoutFormulaGuard(written), text) << written;
        if (!written.empty() && std::string("=+-@\t\r").find(written[0]) != std::string::npos) {
            ASSERT_EQ(written.find_first_not_of("+-.5e"), std::string::npos) << "a formula written: " << written;
        }
    }
}

// apply and a dropped list read a cell as the text it stands for.
TEST(FormulaGuard, AListIsReadAsTheTextsItsCellsStandFor) {
    const edits::FamilyFiles templates = edits::checkedFamily(
        "00", {testing_support::templateBytes(0), testing_support::templateBytes(1)}, {"wp00.col", "wp00_01.col"});
    const std::string list = "动作序号,伤害类型,动作值,物理倍率,属性倍率\r\n"
                             "05,'=打击,'-x,'-5,''=1\r\n"
                             "06,=打击,-x,-5,'=1\r\n";
    const edits::CsvEdits read = edits::readCsvEdits(list, edits::actionRows(templates));
    const std::vector<std::vector<std::string>> expected{
        {"=打击", "-x", "'-5", "'=1"},  // as the list writes them
        {"=打击", "-x", "-5", "=1"},    // as a spreadsheet that drops the apostrophes saves them
    };
    ASSERT_EQ(read.actions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> texts;
        for (const edits::CellEdit& cell : read.actions[i].cells) texts.push_back(cell.text);
        EXPECT_EQ(texts, expected[i]) << "line " << read.actions[i].line;
    }
}

}  // namespace

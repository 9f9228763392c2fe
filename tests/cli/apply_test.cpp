/*
 * Tests the apply command end to end: each test writes an edits CSV into a fresh temporary folder,
 * runs the command-line program on it through runCli, and compares the written wp00.col and
 * wp00_01.col byte for byte with the templates. The exit code separates the outcomes the tests pin
 * down: 0 when the list is applied, 1 when the CSV is refused (nothing is written and the out
 * folder must not exist), and 2 when reading the list or replacing a target fails (earlier outputs
 * stay as they were). The second half builds re-saved forms of the list from a parsed Table
 * through written() and the Table helpers, and checks that each one gives the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "cli_fixtures.h"
#include "csv.h"
#include "apply_edits.h"
#include "encodings.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

using testing_support::Bytes;
using testing_support::changedOffsets;
using testing_support::fieldOffset;
using testing_support::fileBytes;
using testing_support::floatBytes;
using testing_support::outputTree;
using testing_support::pathArgument;
using testing_support::runCli;
using testing_support::templateBytes;
using testing_support::templateCsv;
using testing_support::writeText;

// The full caption line, all twelve columns in list order, for cases that need a complete row,
// such as "bad number" and "ragged row".
const std::string header = "动作序号,招式名称,伤害类型,动作值,物理倍率,属性倍率,异常属性倍率,眩晕值,夺取耐力值,骑乘值,文件序号,实际动作序号";

// Each test gets its own TempFolder. program is the folder the CLI runs against; test 309 places a
// template at program/res/wp00.col. out is the --out folder, and edits is the single CSV path that
// every apply call overwrites.
class Apply : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    fs::path program = temp.path() / "program";
    fs::path out = temp.path() / "mod";
    fs::path edits = temp.path() / "edits.csv";

    // Calling apply twice in one test replaces the list, but files written into out by the earlier
    // call stay unless the test removes them.
    testing_support::CliResult apply(const std::string& csv) {
        writeText(edits, csv);
        return runCli({"apply", pathArgument(edits), "--out", pathArgument(out)}, program);
    }
    // File index 0 maps to wp00.col and any other index maps to wp00_01.col; these are the only
    // two output files the tests expect.
    fs::path output(int fileIndex) const {
        return outputTree(out) / (fileIndex == 0 ? "wp00.col" : "wp00_01.col");
    }
};

TEST_F(Apply, TheUneditedListWritesTheTemplatesByteForByte) {
    // out is not cleared between the two runs, so the second run also shows that apply replaces
    // existing output files.
    for (const std::string& csv : {templateCsv(), templateCsv().substr(3)}) {  // with and without the mark
        const auto result = apply(csv);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
        EXPECT_EQ(fileBytes(output(1)), templateBytes(1));
    }
}

TEST_F(Apply, OneEditedCellChangesExactlyItsField) {
    // 属性倍率 of 09 (file 0, slot 9), in the full list.
    std::string csv = templateCsv();
    // The CRLF on both sides ties the match to the whole line of 09 and not to a fragment of
    // another row; the edit changes only 1.15 to 2.5.
    const std::string row = "\r\n09,强蓄力斩2,切断,90,1,1.15,1.3,0,0,0,0,9\r\n";
    const std::size_t at = csv.find(row);
    ASSERT_NE(at, std::string::npos);
    csv.replace(at, row.size(), "\r\n09,强蓄力斩2,切断,90,1,2.5,1.3,0,0,0,0,9\r\n");
    const auto result = apply(csv);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Offset 20 within file 0, slot 9 is the 属性倍率 float. The bit patterns of 1.15f and 2.5f differ
    // in all four bytes, so exactly those four offsets must change.
    const std::size_t field = fieldOffset(0, 9, 20);
    const Bytes edited = fileBytes(output(0));
    EXPECT_EQ(changedOffsets(templateBytes(0), edited),
              (std::vector<std::size_t>{field, field + 1, field + 2, field + 3}));
    EXPECT_EQ(Bytes(edited.begin() + field, edited.begin() + field + 4), floatBytes(2.5f));
    EXPECT_EQ(fileBytes(output(1)), templateBytes(1));
}

TEST_F(Apply, UnlistedActionsAndColumnsKeepTheTemplatesExactBytes) {
    // A loose template whose 属性倍率 of 05 has more decimals than the list
    // shows: a line that leaves that column out must not round it to 0.33.
    Bytes wp00 = templateBytes(0);
    // The list would show 0.333f rounded to 0.33. Because this CSV has no 属性倍率 column, the exact
    // 0.333f bytes must survive the apply.
    const Bytes third = floatBytes(0.333f);
    std::copy(third.begin(), third.end(), wp00.begin() + fieldOffset(0, 5, 20));
    testing_support::writeBytes(program / "res" / "wp00.col", wp00);

    // The columns are in an order other than the list's. 05 lands in file 0, slot 5 and 12 in file
    // 1, slot 2, as the expected offsets below show.
    const auto result = apply("动作序号,动作值,伤害类型\r\n05,80,打击\r\n12,36,切断\r\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("wrote 2 listed actions"), std::string::npos) << result.out;

    Bytes expected0 = wp00;
    // 打击 is stored as byte 2 at field offset 4, and 切断 as byte 1 (see expected1). Starting from
    // wp00 keeps the 0.333f bytes in the expectation.
    expected0[fieldOffset(0, 5, 4)] = 2;
    const Bytes eighty = floatBytes(80);
    std::copy(eighty.begin(), eighty.end(), expected0.begin() + fieldOffset(0, 5, 8));
    EXPECT_EQ(fileBytes(output(0)), expected0);
    Bytes expected1 = templateBytes(1);
    expected1[fieldOffset(1, 2, 4)] = 1;
    const Bytes value = floatBytes(36);
    std::copy(value.begin(), value.end(), expected1.begin() + fieldOffset(1, 2, 8));
    EXPECT_EQ(fileBytes(output(1)), expected1);
}

// Round trip: the output tree, listed again as CSV, must equal the template list in every row
// except row 13, whose 伤害类型 and 骑乘值 show the applied values.
TEST_F(Apply, AnExportedFolderListsWithTheEditedValues) {
    ASSERT_EQ(apply("动作序号,伤害类型,骑乘值\r\n13,切断,12.5\r\n").exitCode, 0);
    const auto listed = runCli({"list", "--format", "csv", "--from", pathArgument(outputTree(out))}, program);
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\r\n13,冲撞攻击3,切断,48,1.5,0,0,55,30,12.5,1,3\r\n"), std::string::npos);
    // Everything else reads as before.
    std::string expected = templateCsv();
    const std::string row = "13,冲撞攻击3,打击,48,1.5,0,0,55,30,0,1,3";
    expected.replace(expected.find(row), row.size(), "13,冲撞攻击3,切断,48,1.5,0,0,55,30,12.5,1,3");
    EXPECT_EQ(listed.out, expected);
}

// Each CSV is refused whole: nothing is written, and stderr names the line,
// the column and the reason.
TEST_F(Apply, RefusedFilesWriteNothingAndNameTheCell) {
    struct Case {
        const char* what;
        std::string csv;
        std::string message;  // expected on stderr after "<file>:"
    };
    const Case cases[] = {
        {"bad number", header + "\r\n00,直斩,切断,48,1,1,1,0,0,0,0,0\r\n05,蓄力斩2,切断,77,1,1.1,1.2,0,0,1.005,0,5\r\n",
         "3: 骑乘值: at most 2 digits after the decimal point"},
        {"empty number", "动作序号,动作值\r\n05,\r\n", "2: 动作值: not a number"},
        {"number too large", "动作序号,眩晕值\r\n05,65535\r\n", "2: 眩晕值: number too large"},
        {"stored as 65535", "动作序号,眩晕值\r\n05,65534999e-3\r\n", "2: 眩晕值: number too large"},
        {"leading point", "动作序号,物理倍率\r\n05,.5\r\n", "2: 物理倍率: must not begin with a decimal point"},
        {"trailing blank", "动作序号,动作值\r\n05,5 \r\n", "2: 动作值: not a number"},
        {"bad damage type", "动作序号,伤害类型\r\n05,切断 \r\n", "2: 伤害类型: wrong damage type"},
        {"damage type code", "动作序号,伤害类型\r\n05,1\r\n", "2: 伤害类型: wrong damage type"},
        {"unknown key", "动作序号,动作值\r\n00,48\r\n099,48\r\n", "3: 动作序号: unknown action number \"099\""},
        {"leading zero lost", "动作序号,动作值\r\n5,48\r\n", "2: 动作序号: unknown action number \"5\" (action number 05"},
        {"duplicate key", "动作序号,动作值\r\n05,48\r\n06,48\r\n05,49\r\n",
         "4: 动作序号: action number 05 is listed twice, first on line 2"},
        {"ragged row", header + "\r\n05,蓄力斩2,切断,77,1,1.1,1.2,0,0,0,0\r\n", "2: 11 fields where the caption line has 12"},
        {"missing key column", "招式名称,动作值\r\n蓄力斩2,80\r\n", "1: no 动作序号 column"},
        {"unknown column", "动作序号,动作值 \r\n05,80\r\n", "1: 动作值 : unknown column \"动作值 \""},
        {"column twice", "动作序号,动作值,动作值\r\n05,80,81\r\n", "1: 动作值: the column appears twice"},
        {"file index of another action", "动作序号,文件序号\r\n10,0\r\n",
         "2: 文件序号: \"0\" does not match action number 10, which is in file 1 (action number 010 without"},
        {"slot of another action", "动作序号,实际动作序号\r\n05,5.5\r\n",
         "2: 实际动作序号: \"5.5\" does not match action number 05, which is slot 5"},
        {"key of another place", "动作序号,文件序号,实际动作序号\r\n6,0,5\r\n",
         "2: 动作序号: \"6\" is not the action number of file 0, slot 5, which is 05"},
        {"no action at the place", "动作序号,实际动作序号,文件序号\r\n07,7,0\r\n", "2: no action is in file 0, slot 7"},
        {"file index not a number", "动作序号,文件序号,实际动作序号\r\n05,O,5\r\n", "2: 文件序号: \"O\" is not a file index"},
        {"same place twice", "动作序号,文件序号,实际动作序号\r\n5,0,5\r\n05,0,5.0\r\n",
         "3: 动作序号: action number 05 is listed twice, first on line 2"},
        {"value under no caption", "动作序号,,动作值\r\n05,,80\r\n06,x,80\r\n",
         "3: field 2 holds \"x\" in a column without a caption"},
        {"value beyond the captions", "动作序号,动作值\r\n05,80,,1\r\n", "2: field 4 holds \"1\" in a column without"},
        {"decimal comma in a comma file", "动作序号,物理倍率\r\n05,\"1,5\"\r\n", "2: 物理倍率: not a number"},
        {"decimal comma, three decimals", "动作序号;物理倍率\r\n05;1,005\r\n", "2: 物理倍率: at most 2 digits after the decimal point"},
        {"decimal comma and point", "动作序号;物理倍率\r\n05;1.000,5\r\n", "2: 物理倍率: not a number"},
        {"three decimals, zeros", "动作序号,动作值\r\n05,130.000\r\n", "2: 动作值: at most 2 digits after the decimal point"},
        {"unclosed quote", "动作序号,动作值\r\n05,\"80\r\n06,80\r\n", "2: not a CSV file: a quoted field that is never closed"},
        {"neither UTF-8 nor GBK", "动作序号,动作值\r\n05,80\r\n06,\xFF\r\n",
         "3: not a CSV file: the text is neither UTF-8 nor GBK"},
        {"UTF-16 cut short", std::string("\xFF\xFE\x52", 3), "1: not a CSV file: the UTF-16 text ends in the middle"},
        {"empty file", "", "1: the file is empty"},
        {"only empty rows", "\r\n,,,\r\n\"\",\r\n", "1: the file is empty"},
    };
    // out is never cleared between cases, so a case that wrongly wrote output would also make the
    // fs::exists check fail for every case after it.
    for (const Case& c : cases) {
        const auto result = apply(c.csv);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find(pathArgument(edits) + ":" + c.message), std::string::npos)
            << c.what << "\n" << result.err;
        EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << c.what;
        EXPECT_TRUE(result.out.empty()) << c.what;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
}

TEST_F(Apply, EveryRefusedCellIsReportedInLineOrder) {
    const auto result = apply("动作序号,伤害类型,动作值,骑乘值\r\n00,弹,48,0\r\n05,x,abc,5.\r\n099,切断,1,2\r\n");
    EXPECT_EQ(result.exitCode, 1);
    const std::string file = pathArgument(edits);
    // The whole of stderr is compared, so the order and the exact count are part of the
    // expectation.
    EXPECT_EQ(result.err, file + ":3: 伤害类型: wrong damage type (切断, 打击 or 弹)\n" +
                              file + ":3: 动作值: not a number\n" +
                              file + ":3: 骑乘值: must not end with a decimal point\n" +
                              file + ":4: 动作序号: unknown action number \"099\"\n"
                              "brindlemark-cli apply: 4 refusals; nothing was written\n");
}

// The second list edits 05 in file 0 and 10 in file 1, so both targets must be replaced. Because
// one of them cannot be, neither may change.
TEST_F(Apply, ATargetThatCannotBeReplacedLeavesBothOldFiles) {
    ASSERT_EQ(apply("动作序号,动作值\r\n05,80\r\n").exitCode, 0);
    const Bytes first0 = fileBytes(output(0));
    const Bytes first1 = fileBytes(output(1));
    // Clears the write bits for owner, group and others on wp00_01.col, so only that target fails.
    fs::permissions(output(1), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    // wp00.col could be replaced, wp00_01.col cannot: neither changes.
    const auto result = apply("动作序号,动作值\r\n05,90\r\n10,6\r\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(pathArgument(output(1))), std::string::npos) << result.err;
    EXPECT_EQ(fileBytes(output(0)), first0);
    EXPECT_EQ(fileBytes(output(1)), first1);
    // Exactly two entries means no temporary or partly written file is left beside the outputs.
    EXPECT_EQ(std::distance(fs::directory_iterator(outputTree(out)), fs::directory_iterator()), 2);
    fs::permissions(output(1), fs::perms::owner_write, fs::perm_options::add);  // so that it can be removed
}

// The list's own CSV, saved again by a spreadsheet program in each of the
// ways they do, applies to the same bytes.
using Table = std::vector<std::vector<std::string>>;

// The defaults match the list's own form (commas, quotes only where needed, CRLF), so
// written(table, {}) reproduces the list, as asserted in the spreadsheet test.
struct Form {
    char separator = ',';
    bool quoteAll = false;
    std::string lineEnd = "\r\n";
};

// A field is quoted only if it holds a quote, CR, LF or the separator, unless quoteAll is set;
// inner quotes are doubled, so a"b becomes "a""b". Every record ends with lineEnd, the last one
// included.
std::string written(const Table& table, const Form& form) {
    std::string text;
    for (const auto& record : table) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) text += form.separator;
            const std::string& field = record[i];
            if (!form.quoteAll && field.find_first_of(std::string("\"\r\n") + form.separator) == std::string::npos) {
                text += field;
                continue;
            }
            text += '"';
            for (const char c : field) text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += form.lineEnd;
    }
    return text;
}

// Each value cell (columns 4 to 10 of the list) through `change`.
Table withValues(Table table, std::string (*change)(const std::string&)) {
    for (std::size_t line = 1; line < table.size(); ++line) {
        for (std::size_t field = 3; field < 10; ++field) table[line][field] = change(table[line][field]);
    }
    return table;
}

std::string spreadsheetDecimals(const std::string& value) {  // "130.0", "1.10"; "1.15" stays
    const std::size_t point = value.find('.');
    if (point == std::string::npos) return value + ".0";
    // For "1.1", the size 3 minus the point position 1 gives 2, so the result is "1.10". For
    // "1.15" the difference is 3 and the value stays.
    return value.size() - point == 2 ? value + "0" : value;
}

std::string decimalComma(const std::string& value) {
    std::string out = value;
    // Only the first point is replaced; a value has at most one.
    if (const std::size_t point = out.find('.'); point != std::string::npos) out[point] = ',';
    return out;
}

Table keysAsNumbers(Table table) {  // "00" -> "0", "05" -> "5", "010" -> "10"
    for (std::size_t line = 1; line < table.size(); ++line) {
        std::string& key = table[line][0];
        // Keeps at least one character. For "00", find_first_not_of gives npos, and the min with
        // size-1 = 1 erases a single zero, leaving "0". For "010", the first non-zero is at 1,
        // leaving "10".
        key.erase(0, std::min(key.find_first_not_of('0'), key.size() - 1));
    }
    return table;
}

Table withEmptyColumnsAndRows(Table table) {
    // Two empty fields are added to every record, then three records of empty fields as wide as
    // the widened caption line (14) are appended.
    for (auto& record : table) record.insert(record.end(), {"", ""});
    table.insert(table.end(), 3, std::vector<std::string>(table[0].size()));
    return table;
}

Table reversed(Table table) {
    // Reversing each record moves every caption together with its values, so the columns stay
    // matched.
    for (auto& record : table) std::reverse(record.begin(), record.end());
    return table;
}

TEST_F(Apply, WhatASpreadsheetSavesAppliesToTheSameBytes) {
    // Two edits in the list: 动作值 of 09 from 90 to 130, 属性倍率 of 05 from 1.1 to 1.5.
    std::string csv = templateCsv();
    // Each pattern carries the preceding CRLF and enough columns to occur once; the ASSERT catches
    // a template list that no longer holds those values.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\r\n09,强蓄力斩2,切断,90,", "\r\n09,强蓄力斩2,切断,130,"},
                                   {"\r\n05,蓄力斩2,切断,77,1,1.1,", "\r\n05,蓄力斩2,切断,77,1,1.5,"}}) {
        ASSERT_NE(csv.find(from), std::string::npos) << from;
        csv.replace(csv.find(from), from.size(), to);
    }
    Bytes expected0 = templateBytes(0);
    // The expected bytes: 130.0f in the 动作值 float (offset 8) of slot 9, and 1.5f in the 属性倍率 float
    // (offset 20) of slot 5. File 1 stays as the template.
    for (const auto& [offset, value] : {std::pair<std::size_t, float>{fieldOffset(0, 9, 8), 130.0f},
                                        {fieldOffset(0, 5, 20), 1.5f}}) {
        const Bytes bytes = floatBytes(value);
        std::copy(bytes.begin(), bytes.end(), expected0.begin() + offset);
    }
    const Bytes expected1 = templateBytes(1);

    const std::string withoutMark = csv.substr(edits::utf8ByteOrderMark.size());
    const Table table = [&] {
        Table out;
        for (const auto& record : edits::parseCsv(withoutMark)) out.push_back(record.fields);
        return out;
    }();
    // With the default Form reproducing the list exactly, any difference in a case below comes
    // only from that case's own transform.
    ASSERT_EQ(written(table, {}), withoutMark);
    const Form semicolons{';'}, tabs{'\t'};

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The decimal comma appears only with semicolons, since "1,5" in a comma file is refused.
    // Action numbers as plain numbers are accepted here because 文件序号 and 实际动作序号 stay; "leading
    // zero lost" shows that "5" without them is refused. "all of them" turns 1.1 into 1.10 and
    // then into 1,10.
    const Case cases[] = {
        {"the list as written", csv},
        {"no byte-order mark", withoutMark},
        {"LF line ends", written(table, {',', false, "\n"})},
        {"every field quoted", written(table, {',', true})},
        {"numbers as 130.0 and 1.10", written(withValues(table, spreadsheetDecimals), {})},
        {"action numbers as numbers", written(keysAsNumbers(table), {})},
        {"empty trailing columns and lines", written(withEmptyColumnsAndRows(table), {}) + "\r\n\r\n"},
        {"columns in another order", written(reversed(table), {})},
        {"semicolons", written(table, semicolons)},
        {"semicolons and decimal commas", written(withValues(table, decimalComma), semicolons)},
        {"tabs", written(table, tabs)},
        {"UTF-16 text with tabs", "\xFF\xFE" + testing_support::utf16LittleEndian(written(table, tabs))},
        {"code page 936", testing_support::codePage936(withoutMark)},
        {"all of them", testing_support::codePage936(written(
                            withEmptyColumnsAndRows(reversed(keysAsNumbers(withValues(
                                withValues(table, spreadsheetDecimals), decimalComma)))),
                            {';', true, "\n"}))},
    };
    for (const Case& c : cases) {
        // Clearing out makes each case's output come only from its own run.
        fs::remove_all(out);
        const auto result = apply(c.bytes);
        ASSERT_EQ(result.exitCode, 0) << c.what << "\n" << result.err;
        // Every row of the template list counts as listed, even when unchanged, so all 60 actions
        // are reported.
        EXPECT_NE(result.out.find("wrote 60 listed actions"), std::string::npos) << c.what << "\n" << result.out;
        EXPECT_EQ(fileBytes(output(0)), expected0) << c.what;
        EXPECT_EQ(fileBytes(output(1)), expected1) << c.what;
    }
}

TEST_F(Apply, AFileOverTheSizeLimitIsRefusedUnread) {
    // The list padded with empty lines to the limit still applies; one byte more is refused.
    std::string csv = templateCsv();
    // Pads with '\n' to exactly maxCsvBytes, the byte-order mark included; the limit itself is
    // accepted.
    csv.append(edits::maxCsvBytes - csv.size(), '\n');
    ASSERT_EQ(apply(csv).exitCode, 0);
    fs::remove_all(out);

    // One byte over the limit is refused before parsing, with a single refusal.
    const auto result = apply(csv + "\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, pathArgument(edits) + ": the file is larger than 4 MiB; a list of edits is a few KiB "
                                                "(is it the right file?)\n"
                                                "brindlemark-cli apply: 1 refusal; nothing was written\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Apply, MessagesQuoteOnlyAShortExcerptOfTheInput) {
    struct Case {
        const char* what;
        std::string csv;
        std::string message;
    };
    // 1 MiB inputs check that a refusal quotes only an excerpt: stderr must stay under 2000 bytes.
    const std::string nuls(1 << 20, '\0');
    const std::string longKey(1 << 20, '5');
    const Case cases[] = {
        {"a caption of NUL bytes", "动作序号," + nuls + "\r\n",
         ":1: " + std::string(40 * 4, 'x') + "...: unknown column \"" + std::string(40 * 4, 'x') + "...\""},
        {"a long action number", "动作序号,动作值\r\n" + longKey + ",1\r\n",
         ":2: 动作序号: unknown action number \"" + std::string(40, '5') + "...\"\n"},
        {"a byte-order mark in a caption", "动作序号,\xEF\xBB\xBF动作值\r\n", ":1: \\uFEFF动作值: unknown column \"\\uFEFF动作值\""},
    };
    for (const Case& c : cases) {
        const auto result = apply(c.csv);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        std::string expected = c.message;
        // Each "xxxx" stands for one escaped NUL, so 160 x's become 40 copies of \x00. The
        // replacement contains no "xxxx", so the loop ends.
        for (std::size_t at; (at = expected.find("xxxx")) != std::string::npos;) expected.replace(at, 4, "\\x00");
        EXPECT_NE(result.err.find(pathArgument(edits) + expected), std::string::npos) << c.what << "\n" << result.err;
        EXPECT_LT(result.err.size(), 2000u) << c.what;
    }
}

TEST_F(Apply, ManyRefusalsListTheFirstHundredAndCountTheRest) {
    std::string csv = "动作序号,动作值\r\n";
    // Every line holds one field against two captions, so each of the 5000 lines is refused.
    for (int i = 0; i < 5000; ++i) csv += "x\r\n";
    const auto result = apply(csv);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 101);
    EXPECT_NE(result.err.find(pathArgument(edits) + ":101: 1 field where the caption line has 2\n"), std::string::npos);
    EXPECT_NE(result.err.find("\nbrindlemark-cli apply: 5000 refusals (the first 100 listed); nothing was written\n"),
              std::string::npos) << result.err.substr(result.err.size() - 200);
}

// Only file 0 is edited, yet the error names wp00_01.col, so apply replaces both targets on every
// run and must fail before changing the first.
TEST_F(Apply, ASecondTargetThatIsAFolderLeavesTheFirstFileAsItWas) {
    ASSERT_EQ(apply("动作序号,动作值\r\n05,80\r\n").exitCode, 0);
    const Bytes first0 = fileBytes(output(0));
    fs::remove(output(1));
    fs::create_directory(output(1));

    const auto result = apply("动作序号,动作值\r\n05,90\r\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(pathArgument(output(1)) + ": it is a folder"), std::string::npos) << result.err;
    EXPECT_EQ(fileBytes(output(0)), first0);
    EXPECT_TRUE(fs::is_directory(output(1)));
    EXPECT_EQ(std::distance(fs::directory_iterator(outputTree(out)), fs::directory_iterator()), 2);
}

#ifndef _WIN32
// A FIFO that nobody writes into would hold the open of the list for ever.
TEST_F(Apply, AnEditListThatIsAFifoIsRefusedAtOnce) {
    // Opening a FIFO for reading blocks until a writer opens it, so the CLI runs asynchronously to
    // keep a hanging open from stopping the test.
    ASSERT_EQ(::mkfifo(edits.c_str(), 0600), 0);
    auto running = std::async(std::launch::async, [this] {
        return runCli({"apply", pathArgument(edits), "--out", pathArgument(out)}, program);
    });
    // After 10 seconds the test records a failure, then briefly opens the FIFO for writing so that
    // running.get() returns.
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "apply waits for something to write into the FIFO";
        ::close(::open(edits.c_str(), O_WRONLY));  // lets it go on with an empty list
    }
    const auto result = running.get();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "brindlemark-cli apply: cannot read " + pathArgument(edits) + ": it is a FIFO (named pipe), not a file\n");
    EXPECT_FALSE(fs::exists(out));
}
#endif

TEST_F(Apply, AMissingEditsFileIsAnErrorWithItsPath) {
    // The edits file was never written, so it does not exist; the message gives the path followed
    // by a reason.
    const auto result = runCli({"apply", pathArgument(edits), "--out", pathArgument(out)}, program);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("cannot open " + pathArgument(edits) + ": "), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace

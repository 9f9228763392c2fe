// The words of refusals in both languages: what the window shows under a
// file's path, and the line the command line prints.
#include "refusal_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using edits::Language;
using edits::reasonText;
using edits::refusalText;
using helper::Doing;
using helper::LayoutCount;
using helper::LayoutPart;
using helper::Refusal;
using helper::Why;

std::uint64_t kind(LayoutPart part) { return static_cast<std::uint64_t>(part); }
std::uint64_t kind(LayoutCount count) { return static_cast<std::uint64_t>(count); }

TEST(RefusalTexts, EachRefusalReadsInChineseAndInEnglish) {
    struct Case {
        Refusal refusal;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {Refusal(Why::countDoesNotFit).at(3677).with({kind(LayoutCount::records), 66, 14322, 5315, 0}),
         "位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节",
         "at 3677: the record count 66 does not fit: it needs 14322 bytes, 5315 bytes are left"},
        {Refusal(Why::endOfFile).at(2155).with({kind(LayoutPart::nameEntryRest), 56, 19, 5}),
         "位置 2155：应有第 56 个名称条目的其余部分（19 字节），却已到文件末尾（只剩 5 字节）",
         "at 2155: expected the rest of name entry 56 (19 bytes), found the end of the file after 5 bytes"},
        {Refusal(Why::endOfFile).at(0).with({kind(LayoutPart::header), 0, 20, 0}),
         "位置 0：应有文件头（20 字节），却已到文件末尾", "at 0: expected the header (20 bytes), found the end of the file"},
        {Refusal(Why::unexpectedTag).at(3669).quoting({"ATK", "ATL"}), "位置 3669：应为标记 ATK，实际是 ATL",
         "at 3669: expected the tag ATK, found ATL"},
        {Refusal(Why::trailingBytes).at(18047).with({1}), "位置 18047：应到文件末尾，却还多出 1 字节（OAP 块只含完整的 4 字节字）",
         "at 18047: expected the end of the file, found 1 byte more (the OAP block holds whole 4-byte words)"},
        {Refusal(Why::tableElsewhere).with({574, 3685}), "记录表从 574 开始，而这种武器的记录表在 3685",
         "the record table starts at 574, not at 3685 where this family has it"},
        {Refusal(Why::systemError).because("Access denied (5)"), "Access denied (5)", "Access denied (5)"},
        {Refusal(Why::isFolder), "它是文件夹，不是文件", "it is a folder, not a file"},
        {Refusal(Why::notANumber), "不是数字", "not a number"},
        {Refusal(Why::tooManyDecimals), "小数点后最多2位", "at most 2 digits after the decimal point"},
        {Refusal(Why::badDamageType), "伤害类型错误", "wrong damage type (切断, 打击 or 弹)"},
        {Refusal(Why::unknownColumn).quoting({"hello", "动作序号, 招式名称"}), "没有“hello”这一列；列有：动作序号, 招式名称",
         "unknown column \"hello\"; the columns are 动作序号, 招式名称"},
        {Refusal(Why::unknownActionKey).quoting({"099"}), "没有动作序号“099”", "unknown action number \"099\""},
        {Refusal(Why::unknownActionKey).quoting({"5"}).alsoSay(Refusal(Why::leadingZeroLost).quoting({"5"})),
         "没有动作序号“5”（是不是动作序号 05 丢了开头的 0？请在文件里保留“文件序号”和“实际动作序号”两列，或在电子表格里把"
         "“动作序号”设为文本列）",
         "unknown action number \"5\" (action number 05 without its leading 0? Keep the columns 文件序号 and "
         "实际动作序号 in the file, or 动作序号 a text column in the spreadsheet)"},
        {Refusal(Why::fieldCount).with({1, 2}), "这一行有 1 个字段，标题行有 2 个", "1 field where the caption line has 2"},
        {Refusal(Why::notCsv).alsoSay(Refusal(Why::csvUnclosedQuote)), "不是 CSV 文件：带引号的字段没有结束引号",
         "not a CSV file: a quoted field that is never closed"},
        {Refusal(Why::dropSeveralFamilies).quoting({"wp00", "wp03"}),
         "文件夹里有不止一种武器的碰撞文件（wp00、wp03），请只拖入其中一对",
         "the folder holds the collision files of more than one weapon (wp00, wp03); drop one pair only"},
        {Refusal(Why::dropNotAPair).alsoSay(Refusal(Why::whatMayBeDropped)),
         "拖入的两个文件不是同一种武器的 wpNN.col 和 wpNN_01.col。\n可以拖入：装有 wpNN.col 和 wpNN_01.col 的文件夹，这两个文件，"
         "或一个 CSV 文件（brindlemark-cli list 的格式）",
         "the two files dropped are not the wpNN.col and wpNN_01.col of one weapon.\nYou may drop a folder holding "
         "wpNN.col and wpNN_01.col, those two files, or one CSV file (in the form of brindlemark-cli list)"},
        {Refusal(Why::dropByteDiffers).with({5208, 8}).quoting({"大剑"}),
         "第 5208 字节（在槽位 7 的记录里）与大剑的模板不同，而编辑器不改这个字节：导出不会保留它",
         "byte 5208 (in the record of slot 7) differs from the template of 大剑, and the editor does not edit it: an "
         "export would not keep it"},
        {Refusal(Why::listRefused)
             .with({7})
             .alsoSay(Refusal(Why::notANumber).onLine(3).inColumn("动作值"))
             .alsoSay(Refusal(Why::unknownActionKey).onLine(4).inColumn("动作序号").quoting({"99"})),
         "第3行，动作值：不是数字\n第4行，动作序号：没有动作序号“99”\n……共 7 处",
         "line 3, 动作值: not a number\nline 4, 动作序号: unknown action number \"99\"\n... 7 in all"},
        {Refusal(Why::unknownFormat).quoting({"xml", "table", "csv", "json"}), "未知格式 xml（可用 table、csv 或 json）",
         "unknown format xml (table, csv or json)"},
        {Refusal(Why::systemError).because("No such file").alsoSay(
             Refusal(Why::oldFileNotPutBack).quoting({"/o/wp00.col", "/o/wp00.col.old"})),
         "No such file；原来的 /o/wp00.col 没能放回去，它保存在 /o/wp00.col.old",
         "No such file; the previous /o/wp00.col could not be put back and is kept as /o/wp00.col.old"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reasonText(c.refusal, Language::chinese), c.chinese);
        EXPECT_EQ(reasonText(c.refusal, Language::english), c.english);
    }
}

TEST(RefusalTexts, TheLineNamesWhatWasDoneToWhichFileOrTheCellOfAList) {
    struct Case {
        Refusal refusal;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {Refusal(Why::systemError).doing(Doing::opening).file("/m/wp00.col").because("No such file or directory"),
         "无法打开 /m/wp00.col：No such file or directory", "cannot open /m/wp00.col: No such file or directory"},
        {Refusal(Why::unexpectedTag).doing(Doing::using_).file("/m/wp00.col").at(3669).quoting({"ATK", "ATL"}),
         "无法使用 /m/wp00.col：位置 3669：应为标记 ATK，实际是 ATL", "cannot use /m/wp00.col: at 3669: expected the tag ATK, found ATL"},
        {Refusal(Why::everyNameTaken).doing(Doing::creatingTemporary).file("/o/wp00.col"),
         "无法在 /o/wp00.col 旁边创建临时文件：试过的文件名都已被占用",
         "cannot create a temporary file beside /o/wp00.col: every name tried is taken"},
        {Refusal(Why::notANumber).file("edits.csv").onLine(7).inColumn("动作值"), "edits.csv:7：动作值：不是数字",
         "edits.csv:7: 动作值: not a number"},
        {Refusal(Why::listTooLarge).file("edits.csv").with({4}),
         "edits.csv：文件大于 4 MiB；修改列表只有几 KiB（是不是选错了文件？）",
         "edits.csv: the file is larger than 4 MiB; a list of edits is a few KiB (is it the right file?)"},
        {Refusal(Why::homeNotSet).doing(Doing::finding), "找不到：没有设置 HOME", "cannot find: HOME is not set"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusalText(c.refusal, Language::chinese), c.chinese);
        EXPECT_EQ(refusalText(c.refusal, Language::english), c.english);
    }
}

// A reason added without its words would show as nothing at all.
TEST(RefusalTexts, EveryReasonHasWordsInBothLanguages) {
    for (int why = 0; why <= static_cast<int>(Why::unknownLanguage); ++why) {
        Refusal refusal(static_cast<Why>(why));
        refusal.systemText = static_cast<Why>(why) == Why::systemError ? "system" : "";
        refusal.numbers = {1, 2, 3, 4, 1};
        refusal.texts = {"a", "b", "c", "d"};
        const std::string chinese = reasonText(refusal, Language::chinese);
        const std::string english = reasonText(refusal, Language::english);
        EXPECT_FALSE(chinese.empty()) << why;
        EXPECT_FALSE(english.empty()) << why;
        if (static_cast<Why>(why) != Why::systemError) {
            EXPECT_NE(chinese, english) << why << ": " << english;
        }
    }
}

}  // namespace

/*
 * Turns a helper::Refusal into Chinese or English text. refusalText starts with the action and the
 * path, using doingPattern with {p} filled in, then any line and column, and hands the rest to
 * reasonText. reasonText adds the offset, the reason's own words from words(), the system's text,
 * and then each note in `also`, worded recursively and joined by joinerOf and closerOf. words()
 * writes a few reasons in code and sends the rest through fill() with their pattern from
 * catalogue. That table is indexed directly by the Why value, and a static_assert keeps the
 * indexing valid.
 */
#include "refusal_texts.h"

#include <array>
#include <string>

#include "file_io.h"
#include "grid_columns.h"

namespace edits {

namespace {

using helper::Doing;
using helper::LayoutCount;
using helper::LayoutPart;
using helper::Refusal;
using helper::Why;

// One wording in both languages. in() returns the Chinese text only for Language::chinese and the
// English text for any other value.
struct Words {
    std::string_view chinese;
    std::string_view english;

    std::string_view in(Language language) const { return language == Language::chinese ? chinese : english; }
};

// Unlike Words::in, this returns an owned string, so callers can pass texts built by
// concatenation, such as "group " + index, without keeping them alive.
std::string say(Language language, std::string_view chinese, std::string_view english) {
    return std::string(language == Language::chinese ? chinese : english);
}

std::string number(std::uint64_t value) { return std::to_string(value); }

// Only English varies by count: 1 gives "1 byte" and 2 gives "2 bytes". Chinese always ends in "
// 字节".
std::string bytes(std::uint64_t count, Language language) {
    if (language == Language::chinese) return number(count) + " 字节";
    return number(count) + (count == 1 ? " byte" : " bytes");
}

// Fills a pattern from the refusal: {0} to {9} are its numbers, {t0} to {t9}
// its texts as they stand, {q0} to {q9} its texts quoted, {b0} to {b9} its
// numbers as byte counts.
std::string fill(std::string_view pattern, const Refusal& refusal, Language language) {
    // Reads the pattern once from left to right. A brace that does not start a recognised form is
    // copied as it stands, so a stray "{" or an unknown "{x5}" appears literally in the text.
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A numeric slot is three characters (brace, digit, brace), so i + 2 must still be inside
        // the pattern. For example, "found {1}" with number(1) = 66 gives "found 66".
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            out += number(refusal.number(static_cast<std::size_t>(pattern[i + 1] - '0')));
            // Skips the digit and the closing brace; the loop's ++i then moves past the brace.
            i += 2;
        } else if (c == '{' && i + 3 < pattern.size() && pattern[i + 3] == '}' && pattern[i + 2] >= '0' &&
                   pattern[i + 2] <= '9' && (pattern[i + 1] == 't' || pattern[i + 1] == 'q' || pattern[i + 1] == 'b')) {
            // The digit names the slot, so only slots 0 to 9 can be reached from a pattern.
            const auto slot = static_cast<std::size_t>(pattern[i + 2] - '0');
            if (pattern[i + 1] == 't') out += refusal.text(slot);
            if (pattern[i + 1] == 'q') out += quoted(refusal.text(slot), language);
            // "{b0}" with number(0) = 3 gives "3 bytes" in English and "3 字节" in Chinese.
            if (pattern[i + 1] == 'b') out += bytes(refusal.number(slot), language);
            // A lettered form is four characters, so the loop moves past the letter, the digit and
            // the brace.
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

// The patterns of the reasons that need no more than fill(), in the order of
// Why; an empty pair marks a reason worded in code below.
struct Entry {
    // Stored only so that catalogueInOrder can check that each entry sits at the index of its own
    // reason.
    Why why;
    Words words;
};

// words() looks entries up by static_cast<std::size_t>(why), not by searching. A new reason
// therefore needs an entry at exactly its position in Why, or the static_assert below fails. Every
// reason with an empty pair here has its own case in words(), so fill() never receives an empty
// pattern.
constexpr Entry catalogue[] = {
    {Why::systemError, {"", ""}},
    {Why::isFolder, {"它是文件夹，不是文件", "it is a folder, not a file"}},
    {Why::isPipe, {"它是命名管道（FIFO），不是文件", "it is a FIFO (named pipe), not a file"}},
    {Why::isDevice, {"它是设备，不是文件", "it is a device, not a file"}},
    {Why::isSocket, {"它是套接字，不是文件", "it is a socket, not a file"}},
    {Why::isDeviceOrPipe, {"它是设备或管道，不是文件", "it is a device or a pipe, not a file"}},
    {Why::notRegularFile, {"它不是普通文件", "it is not a regular file"}},
    {Why::noSuchTemplate, {"没有这个名字的模板", "there is no template of this name"}},
    {Why::everyNameTaken, {"试过的文件名都已被占用", "every name tried is taken"}},
    {Why::homeNotSet, {"没有设置 HOME", "HOME is not set"}},
    {Why::shellUnavailable, {"无法载入系统的外壳库", "the shell's library cannot be loaded"}},
    {Why::oldFileNotPutBack,
     {"原来的 {t0} 没能放回去，它保存在 {t1}", "the previous {t0} could not be put back and is kept as {t1}"}},
    {Why::newFileNotRemoved, {"新的 {t0} 没能删除", "the new {t0} could not be removed"}},
    {Why::collisionFileTooLarge,
     {"文件有 {0} 字节；碰撞文件不会超过 {1} MiB（是不是选错了文件？）",
      "the file is {0} bytes; a collision file is never larger than {1} MiB (is it the right file?)"}},
    {Why::isLink,
     {"它是指向别的文件的链接，程序不会通过链接写入", "it is a link to another file, and nothing is written through a link"}},
    {Why::hasOtherNames,
     {"这个文件还有别的名字（硬链接），写入它会同时改动那些文件",
      "the file has other names too (hard links), and writing it would change those files"}},
    {Why::folderBusy,
     {"另一个 brindlemark（编辑器或 brindlemark-cli）正在使用这个文件夹，等了 {0} 秒仍未结束；请等它完成后再试",
      "another brindlemark (the editor or brindlemark-cli) is using this folder and has not finished after {0} "
      "seconds; try again once it has"}},
    {Why::replacementUnfinished,
     {"上次导出到这个文件夹时被中断，而它的文件无法在这里恢复成完整的一对",
      "an export into this folder was interrupted, and its files cannot be made a whole pair again here"}},
    {Why::replacementRecordUnreadable,
     {"它不是本程序导出时写下的记录，无法据此完成或撤销那次导出",
      "it is not a record that this program writes during an export, so the export cannot be finished or undone "
      "from it"}},

    {Why::endOfFile, {"", ""}},
    {Why::unterminatedName,
     {"名称应以零字节结尾，却已到文件末尾", "expected a name ending in a zero byte, found the end of the file"}},
    {Why::unexpectedTag, {"应为标记 {t0}，实际是 {t1}", "expected the tag {t0}, found {t1}"}},
    {Why::unexpectedNumber, {"应为数值 {0}，实际是 {1}", "expected the value {0}, found {1}"}},
    {Why::countDoesNotFit, {"", ""}},
    {Why::unexpectedGroupPosition, {"应为组序号 {0}，实际是 {1}", "expected the group position {0}, found {1}"}},
    {Why::tooManyRecords,
     {"记录数 {0} 超过 {1}（记录编号只有一个字节）", "the record count {0} is more than {1} (record ids are one byte)"}},
    {Why::unexpectedRecordId, {"应为记录编号 {0}，实际是 {1}", "expected the record id {0}, found {1}"}},
    {Why::trailingBytes,
     {"应到文件末尾，却还多出 {b0}（OAP 块只含完整的 4 字节字）",
      "expected the end of the file, found {b0} more (the OAP block holds whole 4-byte words)"}},
    {Why::tableElsewhere,
     {"记录表从 {0} 开始，而这种武器的记录表在 {1}", "the record table starts at {0}, not at {1} where this family has it"}},
    {Why::tableNotAsTemplate,
     {"它的记录表从 {0} 开始，模板的从 {1} 开始", "its record table starts at {0}, the template's at {1}"}},
    {Why::slotOutsideTable,
     {"槽位 {0} 不在它的记录表里（表中只有 {1} 条记录）", "slot {0} is not in its record table of {1} records"}},

    {Why::unknownFamily,
     {"没有武器类型 {t0}（请用 00 到 13 的代码，或“大剑”这样的名称）",
      "unknown family {t0} (a code 00 to 13 or a name such as 大剑)"}},

    {Why::notCsv, {"不是 CSV 文件", "not a CSV file"}},
    {Why::utf16HalfCharacter, {"UTF-16 文本里有半个字符", "the UTF-16 text holds half a character"}},
    {Why::utf16CutShort, {"UTF-16 文本在一个字符中间结束", "the UTF-16 text ends in the middle of a character"}},
    {Why::markedUtf8NotUtf8,
     {"文本以 UTF-8 标记开头，内容却不是 UTF-8（请把文件另存为 UTF-8 编码的 CSV）",
      "the text begins as UTF-8 but is not UTF-8 (save the file as CSV in UTF-8)"}},
    {Why::neitherUtf8NorGbk,
     {"文本既不是 UTF-8，也不是 GBK（代码页 936）；请把文件另存为 UTF-8 编码的 CSV",
      "the text is neither UTF-8 nor GBK (code page 936); save the file as CSV in UTF-8"}},
    {Why::noGbkConverter,
     {"这个系统无法转换代码页 936（GBK）的文本", "this system cannot convert text in code page 936 (GBK)"}},
    {Why::gbkNotConverted, {"无法转换代码页 936（GBK）的文本", "cannot convert text in code page 936 (GBK)"}},
    {Why::csvTooManyFields, {"一行超过 {0} 个字段", "a line of more than {0} fields"}},
    {Why::csvQuoteInside, {"不以引号开头的字段里有引号", "a quote inside a field that does not begin with one"}},
    {Why::csvUnclosedQuote, {"带引号的字段没有结束引号", "a quoted field that is never closed"}},
    {Why::csvTextAfterQuote, {"字段的结束引号后面还有文字", "text after the closing quote of a field"}},

    {Why::listTooLarge,
     {"文件大于 {0} MiB；修改列表只有几 KiB（是不是选错了文件？）",
      "the file is larger than {0} MiB; a list of edits is a few KiB (is it the right file?)"}},
    {Why::listEmpty,
     {"文件是空的；它的第一行应写出各列的标题（{t0}）", "the file is empty; its first line names the columns ({t0})"}},
    {Why::unknownColumn, {"没有{q0}这一列；列有：{t1}", "unknown column {q0}; the columns are {t1}"}},
    {Why::columnTwice, {"这一列出现了两次", "the column appears twice"}},
    {Why::noKeyColumn, {"没有“{t0}”列：每一行靠它指明动作", "no {t0} column: it names the action of each line"}},
    {Why::fieldCount, {"", ""}},
    {Why::strayField, {"第 {0} 个字段{q0}所在的列没有标题", "field {0} holds {q0} in a column without a caption"}},
    {Why::notFileIndex, {"{q0}不是文件序号", "{q0} is not a file index"}},
    {Why::notSlot, {"{q0}不是实际动作序号", "{q0} is not a slot"}},
    {Why::noActionAt, {"文件 {t0} 的槽位 {t1} 上没有动作", "no action is in file {t0}, slot {t1}"}},
    {Why::keyNotOfPlace,
     {"{q0}不是文件 {t1}、槽位 {t2} 的动作序号，那个动作是 {t3}",
      "{q0} is not the action number of file {t1}, slot {t2}, which is {t3}"}},
    {Why::unknownActionKey, {"没有动作序号{q0}", "unknown action number {q0}"}},
    {Why::leadingZeroLost, {"", ""}},
    {Why::keyNotOfFile,
     {"{q0}与动作序号 {t1} 不符，那个动作在文件 {0}", "{q0} does not match action number {t1}, which is in file {0}"}},
    {Why::keyNotOfSlot,
     {"{q0}与动作序号 {t1} 不符，那个动作的实际动作序号是 {0}",
      "{q0} does not match action number {t1}, which is slot {0}"}},
    {Why::listedTwice,
     {"动作序号 {t0} 列了两次，第一次在第 {0} 行", "action number {t0} is listed twice, first on line {0}"}},
    {Why::templateNotFinite,
     {"模板在这一行没有列出的某一列里有一个不是有限数的值；请把那一列连同数值一起列出",
      "the template holds a value that is not a finite number in a column this line leaves out; list that column "
      "with a value"}},

    {Why::notANumber, {"不是数字", "not a number"}},
    {Why::numberTooLarge, {"数字太大", "number too large (65535 or more)"}},
    {Why::leadingPoint, {"不能以小数点开头", "must not begin with a decimal point"}},
    {Why::trailingPoint, {"不能以小数点结尾", "must not end with a decimal point"}},
    {Why::tooManyDecimals, {"小数点后最多2位", "at most 2 digits after the decimal point"}},
    {Why::badDamageType, {"伤害类型错误", "wrong damage type (切断, 打击 or 弹)"}},

    {Why::dropNameTwice, {"文件夹里有两个 {t0}：{t1} 和 {t2}", "the folder holds two {t0}: {t1} and {t2}"}},
    {Why::dropSeveralFamilies, {"", ""}},
    {Why::dropPartnerMissing, {"文件夹里有 {t0}，但没有 {t1}", "the folder holds {t0} but not {t1}"}},
    {Why::dropNoPair, {"文件夹里没有 wpNN.col 和 wpNN_01.col", "the folder holds no wpNN.col and wpNN_01.col"}},
    {Why::dropPairNeeded,
     {"请把 {t0} 和 {t1} 一起拖入，或拖入它们所在的文件夹", "drop {t0} together with {t1}, or the folder that holds them"}},
    {Why::dropNeitherListNorPair, {"它不是 CSV 文件，也不是碰撞文件", "it is neither a CSV file nor a collision file"}},
    {Why::dropNotAPair,
     {"拖入的两个文件不是同一种武器的 wpNN.col 和 wpNN_01.col",
      "the two files dropped are not the wpNN.col and wpNN_01.col of one weapon"}},
    {Why::dropTooMany, {"一次拖入了 {0} 个文件或文件夹", "{0} files or folders were dropped at once"}},
    {Why::dropNotAFamily, {"“{t0}”不是武器类型", "{q0} is not a weapon family"}},
    {Why::dropNoSuchFamily,
     {"wp{t0} 不是任何武器类型的文件（wp00 到 wp13）", "wp{t0} is the file of no weapon family (wp00 to wp13)"}},
    {Why::dropNoTemplates,
     {"{t0}没有模板：请把 {t1} 和 {t2} 放进程序所在文件夹的 res 文件夹里",
      "{t0} has no templates: put {t1} and {t2} into the res folder beside the program"}},
    {Why::dropTemplatesUnusable, {"", ""}},
    {Why::dropTableDiffers,
     {"它的记录表从 {0} 开始，有 {1} 条记录；{t0}的模板的记录表在 {2}，有 {3} 条（是别的武器或别的版本的文件吗？）",
      "its record table starts at {0} and holds {1} records; the templates of {t0} have theirs at {2} with {3} (a "
      "file of another family, or of another version?)"}},
    {Why::dropLengthDiffers,
     {"它长 {0} 字节，{t0}的模板长 {1} 字节：导出不会保留这个差别",
      "it is {0} bytes long, the template of {t0} {1}: an export would not keep the difference"}},
    {Why::dropByteDiffers, {"", ""}},
    {Why::dropDamageTypeNotEditable,
     {"槽位 {0} 的记录的伤害类型是 {1}，不是 1（切断）、2（打击）、3（弹）中的任何一个",
      "the record of slot {0} has the damage type {1}, which is none of 1 (切断), 2 (打击) and 3 (弹)"}},
    {Why::listRefused, {"", ""}},
    {Why::whatMayBeDropped,
     {"可以拖入：装有 wpNN.col 和 wpNN_01.col 的文件夹，这两个文件，或一个 CSV 文件（brindlemark-cli list 的格式）",
      "You may drop a folder holding wpNN.col and wpNN_01.col, those two files, or one CSV file (in the form of "
      "brindlemark-cli list)"}},

    {Why::pasteEmpty, {"剪贴板里没有可以粘贴的文字", "the clipboard holds no text to paste"}},
    {Why::pasteNoCell, {"请先选中要粘贴到的单元格", "choose the cell to paste into first"}},
    {Why::pastePastLastColumn,
     {"要粘贴的内容有 {0} 列，从第 {1} 列开始会超出最后一列“{t0}”",
      "the cells to paste are {0} columns wide: from column {1} they reach past the last column, {t0}"}},
    {Why::pastePastLastRow,
     {"要粘贴的内容有 {0} 行，从第 {1} 行开始会超出最后一行（第 {2} 行）",
      "the cells to paste are {0} rows high: from row {1} they reach past the last row, row {2}"}},
    {Why::pasteIntoProtected,
     {"第 {0} 列“{t0}”不能修改，只能粘贴到“伤害类型”到“骑乘值”之间的列",
      "column {0}, {t0}, cannot be changed: cells go into the columns from 伤害类型 to 骑乘值 only"}},

    {Why::unknownOption, {"未知选项 {t0}", "unknown option {t0}"}},
    {Why::optionTwice, {"选项 {t0} 给了两次", "option {t0} given twice"}},
    {Why::optionNeedsValue, {"选项 {t0} 需要一个值", "option {t0} needs a value"}},
    {Why::unexpectedArgument, {"多余的参数 {t0}", "unexpected argument {t0}"}},
    {Why::missingEditList, {"缺少修改列表的 CSV 文件", "the CSV file of the edits is missing"}},
    {Why::missingCollisionFile, {"缺少要检查的碰撞文件", "the collision file to inspect is missing"}},
    {Why::unknownFormat, {"", ""}},
    {Why::unknownCommand, {"未知命令 {t0}", "unknown command {t0}"}},
    {Why::unknownLanguage, {"未知语言 {t0}（zh 或 en）", "unknown language {t0} (zh or en)"}},
};

// Entry i must carry Why value i, and the table must end at Why::unknownLanguage. Together these
// make the direct indexing in words() land on the right entry for each value up to that one.
constexpr bool catalogueInOrder() {
    for (std::size_t i = 0; i < std::size(catalogue); ++i) {
        if (static_cast<std::size_t>(catalogue[i].why) != i) return false;
    }
    return static_cast<std::size_t>(Why::unknownLanguage) + 1 == std::size(catalogue);
}
static_assert(catalogueInOrder(), "one entry for every reason, in the order of Why");

// number(0) chooses the part, and number(1) is the index for numbered parts. Numbered parts are
// built in the caller's `storage` and returned as a view of it, so the caller must keep `storage`
// alive while it uses the result. A part value outside the switch gives an empty text.
std::string_view layoutPart(const Refusal& refusal, Language language, std::string& storage) {
    const auto index = number(refusal.number(1));
    switch (static_cast<LayoutPart>(refusal.number(0))) {
        case LayoutPart::header: return Words{"文件头", "the header"}.in(language);
        case LayoutPart::nameEntryRest:
            // With number(1) = 4, English gives "the rest of name entry 4" and Chinese gives "第 4
            // 个名称条目的其余部分".
            storage = say(language, "第 " + index + " 个名称条目的其余部分", "the rest of name entry " + index);
            return storage;
        case LayoutPart::clndHead: return Words{"CLND 块头", "the CLND block head"}.in(language);
        case LayoutPart::group:
            storage = say(language, "第 " + index + " 组", "group " + index);
            return storage;
        case LayoutPart::atkHead: return Words{"ATK 块头", "the ATK block head"}.in(language);
        case LayoutPart::oapHead: return Words{"OAP 块头", "the OAP block head"}.in(language);
    }
    return "";
}

// number(0) chooses which count is named. A value outside the switch gives an empty text.
std::string_view layoutCount(const Refusal& refusal, Language language) {
    switch (static_cast<LayoutCount>(refusal.number(0))) {
        case LayoutCount::names: return Words{"名称数", "name count"}.in(language);
        case LayoutCount::groups: return Words{"组数", "group count"}.in(language);
        case LayoutCount::clgmN: return Words{"CLGM 块的 n", "CLGM block's n"}.in(language);
        case LayoutCount::records: return Words{"记录数", "record count"}.in(language);
    }
    return "";
}

// "a, b or c"; "a、b 或 c".
std::string choices(const std::vector<std::string>& items, std::size_t from, Language language) {
    std::string out;
    for (std::size_t i = from; i < items.size(); ++i) {
        // Only the separator before the last item is " or " / " 或 "; earlier ones are ", " / "、".
        if (i > from) out += i + 1 == items.size() ? say(language, " 或 ", " or ") : say(language, "、", ", ");
        out += items[i];
    }
    return out;
}

std::string csvCellLine(const Refusal& refusal, Language language) {
    std::string out;
    if (refusal.line) out += say(language, "第" + number(refusal.line) + "行，", "line " + number(refusal.line) + ", ");
    if (!refusal.column.empty()) out += refusal.column + say(language, "：", ": ");
    return out + reasonText(refusal, language);
}

// The words of the reason itself, without offset, system words and notes.
std::string words(const Refusal& refusal, Language language) {
    const std::uint64_t n0 = refusal.number(0);
    switch (refusal.why) {
        // This reason has no words of its own. reasonText then adds the system text without a
        // leading colon, because `said` is empty.
        case Why::systemError:
            return "";
        // number(2) is the bytes the part needs and number(3) the bytes left. For example, the
        // header with 16 needed and 5 left gives "expected the header (16 bytes), found the end of
        // the file after 5 bytes". When 0 bytes are left, the tail is dropped.
        case Why::endOfFile: {
            // Holds the text of a numbered part so that the view from layoutPart stays valid until
            // it is copied into `part`.
            std::string storage;
            const std::string part(layoutPart(refusal, language, storage));
            const std::uint64_t left = refusal.number(3);
            if (language == Language::chinese) {
                return "应有" + part + "（" + bytes(refusal.number(2), language) + "），却已到文件末尾" +
                       (left ? "（只剩 " + bytes(left, language) + "）" : "");
            }
            return "expected " + part + " (" + bytes(refusal.number(2), language) + "), found the end of the file" +
                   (left ? " after " + bytes(left, language) : "");
        }
        // number(1) is the count, number(2) the bytes it needs and number(3) the bytes left. A
        // nonzero number(4) marks the need as a minimum. For example, a record count of 66 needing
        // 14322 bytes with 5315 left gives "the record count 66 does not fit: it needs 14322
        // bytes, 5315 bytes are left".
        case Why::countDoesNotFit: {
            const std::string what(layoutCount(refusal, language));
            const bool atLeast = refusal.number(4) != 0;
            if (language == Language::chinese) {
                return what + " " + number(refusal.number(1)) + " 放不下：需要" + (atLeast ? "至少 " : " ") +
                       bytes(refusal.number(2), language) + "，只剩 " + bytes(refusal.number(3), language);
            }
            return "the " + what + " " + number(refusal.number(1)) + " does not fit: it needs " +
                   (atLeast ? "at least " : "") + bytes(refusal.number(2), language) + ", " +
                   bytes(refusal.number(3), language) + " are left";
        }
        // number(0) is the fields on the line and number(1) the fields on the caption line.
        // English says "field" only when the line has exactly 1.
        case Why::fieldCount:
            if (language == Language::chinese) {
                return "这一行有 " + number(n0) + " 个字段，标题行有 " + number(refusal.number(1)) + " 个";
            }
            return number(n0) + (n0 == 1 ? " field" : " fields") + " where the caption line has " +
                   number(refusal.number(1));
        // text(0) is the digits that were found, and the message puts the lost "0" back in front
        // of them. The three captions come from the grid's columns, so the advice names the
        // columns by the captions they have in the file.
        case Why::leadingZeroLost: {
            const std::string file(gridColumn(fileIndexColumn).caption), slot(gridColumn(slotColumn).caption),
                key(gridColumn(columnOf(ColumnKind::key)).caption);
            if (language == Language::chinese) {
                return "是不是动作序号 0" + refusal.text(0) + " 丢了开头的 0？请在文件里保留“" + file + "”和“" + slot +
                       "”两列，或在电子表格里把“" + key + "”设为文本列";
            }
            return "action number 0" + refusal.text(0) + " without its leading 0? Keep the columns " + file + " and " +
                   slot + " in the file, or " + key + " a text column in the spreadsheet";
        }
        // Every text is one weapon code, and all of them are listed, joined only by commas,
        // because this is not a choice between them.
        case Why::dropSeveralFamilies: {
            std::string codes;
            for (const std::string& code : refusal.texts) codes += (codes.empty() ? "" : say(language, "、", ", ")) + code;
            return say(language, "文件夹里有不止一种武器的碰撞文件（" + codes + "），请只拖入其中一对",
                       "the folder holds the collision files of more than one weapon (" + codes +
                           "); drop one pair only");
        }
        case Why::dropTemplatesUnusable:
            return say(language, "模板无法载入", "the templates cannot be loaded");
        // number(0) is the byte and number(1) the slot plus one, where 0 means the byte lies in no
        // record. For example, number(1) = 3 prints slot 2.
        case Why::dropByteDiffers: {
            const std::uint64_t slot = refusal.number(1);
            if (language == Language::chinese) {
                return "第 " + number(n0) + " 字节" + (slot ? "（在槽位 " + number(slot - 1) + " 的记录里）" : "") +
                       "与" + refusal.text(0) + "的模板不同，而编辑器不改这个字节：导出不会保留它";
            }
            return "byte " + number(n0) + (slot ? " (in the record of slot " + number(slot - 1) + ")" : "") +
                   " differs from the template of " + refusal.text(0) +
                   ", and the editor does not edit it: an export would not keep it";
        }
        // Each refused cell in `also` becomes one line. n0 is the total number refused, so when it
        // is larger than the cells listed a last line gives the total, for example "... 40 in all"
        // under 3 listed lines.
        case Why::listRefused: {
            std::string out;
            for (const Refusal& cell : refusal.also) {
                if (!out.empty()) out += "\n";
                out += csvCellLine(cell, language);
            }
            if (n0 > refusal.also.size()) out += say(language, "\n……共 " + number(n0) + " 处", "\n... " + number(n0) + " in all");
            return out;
        }
        // text(0) is the format that was given, and texts from index 1 onward are the formats on
        // offer.
        case Why::unknownFormat:
            return say(language, "未知格式 " + refusal.text(0) + "（可用 " + choices(refusal.texts, 1, language) + "）",
                       "unknown format " + refusal.text(0) + " (" + choices(refusal.texts, 1, language) + ")");
        default:
            // Relies on the static_assert above: the Why value is used directly as the index into
            // catalogue.
            return fill(catalogue[static_cast<std::size_t>(refusal.why)].words.in(language), refusal, language);
    }
}

// How a note of `also` joins what comes before it.
std::string joinerOf(const Refusal& note, Language language) {
    switch (note.why) {
        case Why::leadingZeroLost: return say(language, "（", " (");
        case Why::whatMayBeDropped: return say(language, "。\n", ".\n");
        case Why::utf16HalfCharacter:
        case Why::utf16CutShort:
        case Why::markedUtf8NotUtf8:
        case Why::neitherUtf8NorGbk:
        case Why::noGbkConverter:
        case Why::gbkNotConverted:
        case Why::csvTooManyFields:
        case Why::csvQuoteInside:
        case Why::csvUnclosedQuote:
        case Why::csvTextAfterQuote:
            return say(language, "：", ": ");  // after "not a CSV file"
        default: return say(language, "；", "; ");
    }
}

// Only the leading-zero hint is closed, matching the parenthesis opened by joinerOf. Every other
// note gets nothing.
std::string closerOf(const Refusal& note, Language language) {
    return note.why == Why::leadingZeroLost ? say(language, "）", ")") : "";
}

// What was being done, to the file {p}.
std::string_view doingPattern(Doing doing, Language language) {
    switch (doing) {
        // With no action, only the path is shown.
        case Doing::nothing: return "{p}";
        case Doing::opening: return Words{"无法打开 {p}", "cannot open {p}"}.in(language);
        case Doing::reading: return Words{"无法读取 {p}", "cannot read {p}"}.in(language);
        case Doing::writing: return Words{"无法写入 {p}", "cannot write {p}"}.in(language);
        case Doing::replacing: return Words{"无法替换 {p}", "cannot replace {p}"}.in(language);
        case Doing::creatingFolder: return Words{"无法创建文件夹 {p}", "cannot create folder {p}"}.in(language);
        case Doing::creatingTemporary:
            return Words{"无法在 {p} 旁边创建临时文件", "cannot create a temporary file beside {p}"}.in(language);
        case Doing::finding: return Words{"找不到 {p}", "cannot find {p}"}.in(language);
        case Doing::using_: return Words{"无法使用 {p}", "cannot use {p}"}.in(language);
        case Doing::comparing: return Words{"无法比较 {p}", "cannot compare {p}"}.in(language);
    }
    return "{p}";
}

}  // namespace

// Chinese uses the curly quotation marks “ and ”; English uses straight double quotes.
std::string quoted(std::string_view text, Language language) {
    return language == Language::chinese ? "“" + std::string(text) + "”" : "\"" + std::string(text) + "\"";
}

// Puts together, in this order, the offset, the reason's words, the system's text, and then the
// notes in `also`.
std::string reasonText(const Refusal& refusal, Language language) {
    const std::string colon = say(language, "：", ": ");
    std::string out;
    // For example, an offset of 3677 begins the text with "at 3677: ".
    if (refusal.offset) out += say(language, "位置 ", "at ") + number(*refusal.offset) + colon;
    const std::string said = words(refusal, language);
    out += said;
    // The colon is added only when words come before the system text, so a plain systemError shows
    // the system's words alone.
    if (!refusal.systemText.empty()) out += (said.empty() ? "" : colon) + refusal.systemText;
    // The notes of listRefused are already its lines from words(), so they are not added a second
    // time.
    if (refusal.why == Why::listRefused) return out;
    for (const Refusal& note : refusal.also) {
        // Here each note is worded by refusalText, not reasonText, so every template that failed
        // carries its own action and path after a colon.
        if (refusal.why == Why::dropTemplatesUnusable) {
            out += colon + refusalText(note, language);
            continue;
        }
        // For example, an unknown key followed by a leading-zero note reads "unknown action number
        // "123" (action number 0123 without its leading 0? ...)".
        out += joinerOf(note, language) + reasonText(note, language) + closerOf(note, language);
    }
    return out;
}

std::string refusalText(const Refusal& refusal, Language language) {
    const std::string colon = say(language, "：", ": ");
    const std::string path = refusal.path.empty() ? "" : helper::pathText(refusal.path);
    std::string out;
    // The prefix appears when there is an action or a path. With Doing::nothing and a path, the
    // prefix is the path alone.
    if (refusal.action != Doing::nothing || !path.empty()) {
        const std::string_view pattern = doingPattern(refusal.action, language);
        const std::size_t at = pattern.find("{p}");
        // at + 3 skips the three characters of "{p}", so the text after the path is kept.
        std::string named = std::string(pattern.substr(0, at)) + path + std::string(pattern.substr(at + 3));
        // With no path, the space before {p} is trimmed, so "cannot find {p}" becomes "cannot
        // find".
        if (path.empty()) named.erase(named.find_last_not_of(' ') + 1);  // "cannot find" alone
        // The line follows the path in the form file:line, for example "edits.csv:7".
        if (refusal.line) named += ":" + number(refusal.line);
        out += named + colon;
    }
    // A column is named after the path and line and before the reason, for example "edits.csv:7:
    // 动作值: not a number".
    if (!refusal.column.empty()) out += refusal.column + colon;
    return out + reasonText(refusal, language);
}

}  // namespace edits

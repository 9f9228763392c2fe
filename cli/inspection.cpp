/*
 * Prints what `inspect` shows of a collision file: the block map, the name table, the records and
 * any fault, either as text tables or as JSON. The table form hands each table to writeColumns
 * with a row count and a callback that fills the cells of one row. Row 0 holds the captions, and
 * each finished line goes straight to `output`. The JSON form writes one element at a time through
 * writeJsonArray. Both take the layout and fault from `walk` and read names and damage types from
 * `data`, so `data` must be the bytes that were walked.
 */
#include "inspection.h"

#include <utility>
#include <vector>

#include "bidi_escapes.h"
#include "display_text.h"
#include "json.h"
#include "refusal_texts.h"
#include "records.h"
#include "text_table.h"

namespace cli {

namespace {

using helper::BlockKind;
using helper::CollisionLayout;
using helper::LayoutBlock;

// "3 names"; "3 个名称".
std::string counted(std::size_t count, Language language, const char* chinese, const char* one, const char* many) {
    // Chinese puts a space before the unit and never changes it by number: "3 个名称". English
    // chooses singular or plural: "1 name", "3 names".
    if (language == Language::chinese) return std::to_string(count) + " " + chinese;
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string countsText(const LayoutBlock& block, std::size_t position, const CollisionLayout& layout,
                       Language language) {
    const bool chinese = language == Language::chinese;
    switch (block.kind) {
        case BlockKind::header: return counted(block.count, language, "个名称", "name", "names");
        case BlockKind::names: return counted(block.count, language, "个条目", "entry", "entries");
        case BlockKind::clnd: return counted(block.count, language, "组", "group", "groups");
        case BlockKind::clgm:
            // Only group blocks carry a position. It is their place among the groups, as worked
            // out by the caller.
            return (chinese ? "第 " + std::to_string(position) + " 组，n " : "group " + std::to_string(position) + ", n ") +
                   std::to_string(block.count);
        case BlockKind::atk:
            // Adds where the record table starts, for example "4 records from 512".
            return counted(block.count, language, "条记录", "record", "records") + (chinese ? "，从 " : " from ") +
                   std::to_string(layout.recordTable) + (chinese ? " 开始" : "");
        case BlockKind::oap: return counted(block.count, language, "字节数据", "byte", "bytes") + (chinese ? "" : " of data");
    }
    return "";
}

// Categories of empty entries have all bits set; shown as -1, as slots are.
std::string categoryText(std::uint32_t category) { return std::to_string(static_cast<std::int32_t>(category)); }

// The file's own name of a record, for display; empty when it has none.
std::string recordName(const CollisionLayout& layout, const std::uint8_t* data, int slot) {
    // No name entry for the slot gives an empty cell. The JSON form writes null for the same case.
    const helper::NameEntry* entry = layout.nameOfSlot(slot);
    return entry ? helper::displayText(entry->textIn(data)) : "";
}

std::vector<Align> rightAligned(std::size_t columns) { return std::vector<Align>(columns, Align::right); }

// The cells of a row, moved in: the name of an entry may be megabytes long,
// and a list of cells in braces would copy it.
template <typename... Texts>
void setCells(std::vector<std::string>& cells, Texts&&... texts) {
    // Cleared first because the same vector is refilled for every row.
    cells.clear();
    (cells.emplace_back(std::forward<Texts>(texts)), ...);
}

// The index of the first group's block. The groups follow one another, so a
// group's position is its distance from the first.
std::size_t firstGroupIndex(const CollisionLayout& layout) {
    // Returns blocks.size() when the layout has no group. The position is only computed for group
    // blocks, so that value is never subtracted from.
    std::size_t first = 0;
    while (first < layout.blocks.size() && layout.blocks[first].kind != BlockKind::clgm) ++first;
    return first;
}

// "[", then the `count` items one a line, separated by commas, then "]";
// `writeItem(i)` writes item i to the output.
template <typename WriteItem>
void writeJsonArray(std::size_t count, WriteItem writeItem, Output& output) {
    // Zero items give "[]". Two items give "[", newline, item 0, ",", newline, item 1, newline,
    // "]".
    output.out("[");
    for (std::size_t i = 0; i < count; ++i) {
        output.out(i ? ",\n" : "\n");
        writeItem(i);
    }
    output.out(count ? "\n]" : "]");
}

}  // namespace

void writeInspectionTable(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                          Language language, Output& output) {
    const bool chinese = language == Language::chinese;
    const CollisionLayout& layout = walk.layout;
    const auto writeLine = [&output](std::string_view line) { output.out(line); };
    // The words "a collision file" are added only when the walk went through without a fault.
    output.out(std::string(file) + (chinese ? "：" : ": ") +
               counted(layout.fileSize, language, "字节", "byte", "bytes") +
               (walk.ok() ? (chinese ? "，碰撞文件\n" : ", a collision file\n") : "\n"));

    const std::vector<std::string> blockCaptions = chinese ? std::vector<std::string>{"位置", "大小", "块", "数量"}
                                                           : std::vector<std::string>{"offset", "size", "block", "counts"};
    const std::size_t firstGroup = firstGroupIndex(layout);
    output.out("\n");
    writeColumns(
        layout.blocks.size() + 1,
        [&](std::size_t row, std::vector<std::string>& cells) {
            if (row == 0) {
                cells = blockCaptions;
                return;
            }
            const LayoutBlock& block = layout.blocks[row - 1];
            // Row r shows block r-1. If the first group is block 3, row 5 shows block 4, which is
            // group position 1.
            const std::size_t position = block.kind == BlockKind::clgm ? row - 1 - firstGroup : 0;
            setCells(cells, std::to_string(block.offset), std::to_string(block.size), helper::blockTag(block.kind),
                     countsText(block, position, layout, language));
        },
        {Align::right, Align::right, Align::left, Align::left}, writeLine);
    // The reason the walk stopped is printed right under the block map, before any name or record
    // table.
    if (!walk.ok()) output.out(edits::reasonText(*walk.fault, language) + "\n");

    // The name table is left out entirely when the file has no name entries, not printed as
    // captions alone.
    if (!layout.names.empty()) {
        const std::vector<std::string> nameCaptions =
            chinese ? std::vector<std::string>{"条目", "位置", "类别", "槽位", "标志", "编号", "名称"}
                    : std::vector<std::string>{"entry", "offset", "category", "slot", "flag", "number", "name"};
        // The six numeric columns are right-aligned and the name, last, is left-aligned.
        std::vector<Align> align = rightAligned(6);
        align.push_back(Align::left);
        output.out("\n");
        writeColumns(
            layout.names.size() + 1,
            [&](std::size_t row, std::vector<std::string>& cells) {
                if (row == 0) {
                    cells = nameCaptions;
                    return;
                }
                const helper::NameEntry& entry = layout.names[row - 1];
                // The entry column is the entry's index in the name table, counting from 0.
                setCells(cells, std::to_string(row - 1), std::to_string(entry.offset), categoryText(entry.category),
                         std::to_string(entry.slot), std::to_string(entry.flag), std::to_string(entry.number),
                         withBidiControlsEscaped(helper::displayText(entry.textIn(data))));
            },
            align, writeLine);
    }

    // Only as many records as the walk read are listed, which may be fewer than the header's
    // count.
    if (layout.recordsRead > 0) {
        const std::vector<std::string> recordCaptions =
            chinese ? std::vector<std::string>{"槽位", "位置", "伤害类型", "名称"}
                    : std::vector<std::string>{"slot", "offset", "damage", "name"};
        std::vector<Align> align = rightAligned(3);
        align.push_back(Align::left);
        output.out("\n");
        writeColumns(
            std::size_t{layout.recordsRead} + 1,
            [&](std::size_t row, std::vector<std::string>& cells) {
                if (row == 0) {
                    cells = recordCaptions;
                    return;
                }
                const int slot = static_cast<int>(row - 1);
                const std::size_t offset = layout.recordOffset(slot);
                // The damage type is the single byte at damageTypeOffset within the record,
                // printed as a number.
                setCells(cells, std::to_string(slot), std::to_string(offset),
                         std::to_string(data[offset + helper::damageTypeOffset]),
                         withBidiControlsEscaped(recordName(layout, data, slot)));
            },
            align, writeLine);
    }
}

void writeInspectionJson(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                         Language language, Output& output) {
    using helper::jsonString;
    const CollisionLayout& layout = walk.layout;
    const auto number = [](std::size_t value) { return std::to_string(value); };

    // The file name goes through displayText before being quoted, as the names inside the file do.
    output.out("{\"file\":" + jsonString(helper::displayText(file)) + ",\n");
    output.out("\"size\":" + number(layout.fileSize) + ",\n");

    output.out("\"blocks\":");
    const std::size_t firstGroup = firstGroupIndex(layout);
    writeJsonArray(
        layout.blocks.size(),
        [&](std::size_t i) {
            const LayoutBlock& block = layout.blocks[i];
            std::string item = "{\"offset\":" + number(block.offset) + ",\"size\":" + number(block.size) +
                               ",\"block\":" + jsonString(helper::blockTag(block.kind));
            switch (block.kind) {
                case BlockKind::header: item += ",\"names\":" + number(block.count); break;
                case BlockKind::names: item += ",\"entries\":" + number(block.count); break;
                case BlockKind::clnd: item += ",\"groups\":" + number(block.count); break;
                case BlockKind::clgm:
                    // The position is the block's distance from the first group, the same rule the
                    // table uses.
                    item += ",\"position\":" + number(i - firstGroup) + ",\"n\":" + number(block.count);
                    break;
                case BlockKind::atk:
                    item += ",\"records\":" + number(block.count) + ",\"table\":" + number(layout.recordTable);
                    break;
                case BlockKind::oap: item += ",\"data\":" + number(block.count); break;
            }
            output.out(item + "}");
        },
        output);
    output.out(",\n");

    output.out("\"names\":");
    writeJsonArray(
        layout.names.size(),
        [&](std::size_t i) {
            const helper::NameEntry& entry = layout.names[i];
            // The name a piece of its own: it may be megabytes long.
            output.out("{\"offset\":" + number(entry.offset) + ",\"name\":");
            // Written on its own so that a name of megabytes is not joined into a larger string
            // first.
            output.out(jsonString(helper::displayText(entry.textIn(data))));
            output.out(",\"category\":" + categoryText(entry.category) + ",\"slot\":" + std::to_string(entry.slot) +
                       ",\"flag\":" + std::to_string(entry.flag) + ",\"number\":" + std::to_string(entry.number) +
                       "}");
        },
        output);
    output.out(",\n");

    output.out("\"records\":");
    writeJsonArray(
        layout.recordsRead,
        [&](std::size_t slot) {
            const int n = static_cast<int>(slot);
            const std::size_t offset = layout.recordOffset(n);
            const helper::NameEntry* entry = layout.nameOfSlot(n);
            output.out("{\"slot\":" + number(slot) + ",\"offset\":" + number(offset) +
                       ",\"damage\":" + number(data[offset + helper::damageTypeOffset]) + ",\"name\":");
            // null marks a slot with no name entry, where the table shows an empty cell.
            output.out(entry ? jsonString(helper::displayText(entry->textIn(data))) : std::string("null"));
            output.out("}");
        },
        output);
    output.out(",\n");

    output.out("\"fault\":");
    if (walk.fault) {
        // A copy with its offset cleared is given to reasonText, because the offset goes out as
        // its own field. A fault without an offset writes 0 there.
        helper::Refusal reason = *walk.fault;
        reason.offset.reset();  // a field of its own
        output.out("{\"offset\":" + number(walk.fault->offset.value_or(0)) +
                   ",\"reason\":" + jsonString(edits::reasonText(reason, language)) + "}");
    } else {
        output.out("null");
    }
    output.out("}\n");
}

}  // namespace cli

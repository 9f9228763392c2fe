#include "inspection.h"

#include <vector>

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
            return (chinese ? "第 " + std::to_string(position) + " 组，n " : "group " + std::to_string(position) + ", n ") +
                   std::to_string(block.count);
        case BlockKind::atk:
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
    const helper::NameEntry* entry = layout.nameOfSlot(slot);
    return entry ? helper::displayText(entry->textIn(data)) : "";
}

std::vector<Align> rightAligned(std::size_t columns) { return std::vector<Align>(columns, Align::right); }

}  // namespace

std::string inspectionTable(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                            Language language) {
    const bool chinese = language == Language::chinese;
    const CollisionLayout& layout = walk.layout;
    std::string out = std::string(file) + (chinese ? "：" : ": ") +
                      counted(layout.fileSize, language, "字节", "byte", "bytes") +
                      (walk.ok() ? (chinese ? "，碰撞文件\n" : ", a collision file\n") : "\n");

    std::vector<std::vector<std::string>> blocks{chinese ? std::vector<std::string>{"位置", "大小", "块", "数量"}
                                                         : std::vector<std::string>{"offset", "size", "block", "counts"}};
    std::size_t groups = 0;
    for (const LayoutBlock& block : layout.blocks) {
        const std::size_t position = block.kind == BlockKind::clgm ? groups++ : 0;
        blocks.push_back({std::to_string(block.offset), std::to_string(block.size), helper::blockTag(block.kind),
                          countsText(block, position, layout, language)});
    }
    std::vector<Align> blockAlign{Align::right, Align::right, Align::left, Align::left};
    out += "\n" + layoutColumns(blocks, blockAlign);
    if (!walk.ok()) out += edits::reasonText(*walk.fault, language) + "\n";

    if (!layout.names.empty()) {
        std::vector<std::vector<std::string>> names{
            chinese ? std::vector<std::string>{"条目", "位置", "类别", "槽位", "标志", "编号", "名称"}
                    : std::vector<std::string>{"entry", "offset", "category", "slot", "flag", "number", "name"}};
        for (std::size_t i = 0; i < layout.names.size(); ++i) {
            const helper::NameEntry& entry = layout.names[i];
            names.push_back({std::to_string(i), std::to_string(entry.offset), categoryText(entry.category),
                             std::to_string(entry.slot), std::to_string(entry.flag), std::to_string(entry.number),
                             helper::displayText(entry.textIn(data))});
        }
        std::vector<Align> align = rightAligned(6);
        align.push_back(Align::left);
        out += "\n" + layoutColumns(names, align);
    }

    if (layout.recordsRead > 0) {
        std::vector<std::vector<std::string>> records{
            chinese ? std::vector<std::string>{"槽位", "位置", "伤害类型", "名称"}
                    : std::vector<std::string>{"slot", "offset", "damage", "name"}};
        for (std::uint32_t slot = 0; slot < layout.recordsRead; ++slot) {
            const int n = static_cast<int>(slot);
            const std::size_t offset = layout.recordOffset(n);
            records.push_back({std::to_string(slot), std::to_string(offset),
                               std::to_string(data[offset + helper::damageTypeOffset]), recordName(layout, data, n)});
        }
        std::vector<Align> align = rightAligned(3);
        align.push_back(Align::left);
        out += "\n" + layoutColumns(records, align);
    }
    return out;
}

std::string inspectionJson(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                           Language language) {
    using helper::jsonString;
    const CollisionLayout& layout = walk.layout;
    const auto number = [](std::size_t value) { return std::to_string(value); };
    const auto array = [](const std::vector<std::string>& items) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + items[i];
        return out + (items.empty() ? "]" : "\n]");
    };

    std::vector<std::string> blocks;
    std::size_t groups = 0;
    for (const LayoutBlock& block : layout.blocks) {
        std::string item = "{\"offset\":" + number(block.offset) + ",\"size\":" + number(block.size) +
                           ",\"block\":" + jsonString(helper::blockTag(block.kind));
        switch (block.kind) {
            case BlockKind::header: item += ",\"names\":" + number(block.count); break;
            case BlockKind::names: item += ",\"entries\":" + number(block.count); break;
            case BlockKind::clnd: item += ",\"groups\":" + number(block.count); break;
            case BlockKind::clgm: item += ",\"position\":" + number(groups++) + ",\"n\":" + number(block.count); break;
            case BlockKind::atk:
                item += ",\"records\":" + number(block.count) + ",\"table\":" + number(layout.recordTable);
                break;
            case BlockKind::oap: item += ",\"data\":" + number(block.count); break;
        }
        blocks.push_back(item + "}");
    }

    std::vector<std::string> names;
    for (const helper::NameEntry& entry : layout.names) {
        names.push_back("{\"offset\":" + number(entry.offset) +
                        ",\"name\":" + jsonString(helper::displayText(entry.textIn(data))) + ",\"category\":" + categoryText(entry.category) + ",\"slot\":" + std::to_string(entry.slot) +
                        ",\"flag\":" + std::to_string(entry.flag) + ",\"number\":" + std::to_string(entry.number) +
                        "}");
    }

    std::vector<std::string> records;
    for (std::uint32_t slot = 0; slot < layout.recordsRead; ++slot) {
        const int n = static_cast<int>(slot);
        const std::size_t offset = layout.recordOffset(n);
        const helper::NameEntry* entry = layout.nameOfSlot(n);
        records.push_back("{\"slot\":" + number(slot) + ",\"offset\":" + number(offset) +
                          ",\"damage\":" + number(data[offset + helper::damageTypeOffset]) + ",\"name\":" +
                          (entry ? jsonString(helper::displayText(entry->textIn(data))) : std::string("null")) + "}");
    }

    std::string out = "{\"file\":" + jsonString(helper::displayText(file)) + ",\n";
    out += "\"size\":" + number(layout.fileSize) + ",\n";
    out += "\"blocks\":" + array(blocks) + ",\n";
    out += "\"names\":" + array(names) + ",\n";
    out += "\"records\":" + array(records) + ",\n";
    out += "\"fault\":";
    if (walk.fault) {
        helper::Refusal reason = *walk.fault;
        reason.offset.reset();  // a field of its own
        out += "{\"offset\":" + number(walk.fault->offset.value_or(0)) +
               ",\"reason\":" + jsonString(edits::reasonText(reason, language)) + "}";
    } else {
        out += "null";
    }
    return out + "}\n";
}

}  // namespace cli

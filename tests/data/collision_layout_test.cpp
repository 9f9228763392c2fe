/*
 * Tests for walking a collision file's layout: `walkCollisionFile` reads a byte buffer and returns
 * a `LayoutWalk` holding the blocks, name entries and record table it found, plus an optional
 * fault that says where and why it stopped. The tests check known offsets in both templates and
 * the exact fault offset and reason for many damaged copies. They also check the partial layout
 * kept after a stop, a generated file of another shape, every cut of the templates, and random
 * byte changes. The small helpers build damaged copies, and `expectBlocksTile` checks the block
 * invariant after every walk. `displayText`'s cleaning of bytes into one line of text is tested
 * last.
 */
#include "collision_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "display_text.h"
#include "fixtures.h"
#include "generated_family.h"
#include "refusal_words.h"

namespace {

using helper::BlockKind;
using helper::CollisionLayout;
using helper::LayoutWalk;
using testing_support::Bytes;
using testing_support::templateBytes;

// "at 3669: expected the tag ATK, found ATL"; empty without a fault.
std::string faultText(const LayoutWalk& walk) {
    // Empty without a fault, so it can sit in the message of an assertion on a walk that
    // succeeded.
    return walk.fault ? testing_support::englishReason(*walk.fault) : "";
}

// The reason of a fault without its offset.
std::string faultReason(const LayoutWalk& walk) {
    // Precondition: the walk has a fault. Every caller reaches here only after the walk was
    // refused. The copy lets the offset be cleared without touching the walk.
    helper::Refusal reason = *walk.fault;
    // With no offset the text loses its "at N: " start, so it can be compared with a case's reason
    // alone.
    reason.offset.reset();
    return testing_support::englishReason(reason);
}

LayoutWalk walk(const Bytes& bytes) { return helper::walkCollisionFile(bytes.data(), bytes.size()); }

// Writes little-endian: byte i takes bits 8i to 8i+7, so 300 becomes 2C 01 00 00. There is no
// bounds check, so at + 4 must not pass the end.
void setU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Copies the first size bytes into a buffer of its own. size must not exceed bytes.size().
Bytes cut(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// The blocks lie in file order, each where the previous one ends, inside the
// file; without a fault they cover it exactly.
void expectBlocksTile(const LayoutWalk& result, std::size_t size) {
    // Starting at 0 makes the first block begin the file. Each later block must start exactly
    // where the previous one ended.
    std::size_t end = 0;
    for (const helper::LayoutBlock& block : result.layout.blocks) {
        EXPECT_EQ(block.offset, end);
        end = block.offset + block.size;
        EXPECT_LE(end, size);
    }
    // A refused walk may stop short of the end, so full coverage is required only of a whole file.
    if (result.ok()) {
        EXPECT_EQ(end, size);
    }
}

TEST(CollisionLayout, BothTemplatesWalkToTheirKnownOffsets) {
    struct Expected {
        std::size_t size, names, groups, atkTag, table, records, oapData;
        const char* firstName;
    };
    // In template 0 the ATK tag is at 3669, its record count at 3677 and the table at 3685. 66
    // records of 217 bytes end at 18007, where the OAP block begins. Its data starts 12 bytes
    // later at 18019, and 28 bytes reach 18047.
    const Expected expected[2] = {{18047, 67, 5, 3669, 3685, 66, 28, "縦斬り"},
                                  {1339, 4, 2, 423, 439, 4, 20, "大剣キック"}};
    for (int fileIndex : {0, 1}) {
        const Expected& e = expected[fileIndex];
        const Bytes bytes = templateBytes(fileIndex);
        const LayoutWalk result = walk(bytes);
        ASSERT_TRUE(result.ok()) << faultText(result);
        const CollisionLayout& layout = result.layout;
        EXPECT_EQ(layout.fileSize, e.size);
        expectBlocksTile(result, e.size);

        const auto& blocks = layout.blocks;
        // Header, names, CLND, one block per group, ATK and OAP: 5 fixed blocks plus the groups.
        ASSERT_EQ(blocks.size(), 5 + e.groups);
        EXPECT_EQ(blocks[0].kind, BlockKind::header);
        EXPECT_EQ(blocks[0].count, e.names);
        EXPECT_EQ(blocks[2].kind, BlockKind::clnd);
        EXPECT_EQ(blocks[2].count, e.groups);
        const helper::LayoutBlock& atk = blocks[blocks.size() - 2];
        EXPECT_EQ(atk.kind, BlockKind::atk);
        // The ATK block starts 4 bytes before its tag.
        EXPECT_EQ(atk.offset + 4, e.atkTag);
        EXPECT_EQ(atk.count, e.records);
        EXPECT_EQ(blocks.back().kind, BlockKind::oap);
        // The OAP count is the size of its data: 18047 − 18019 = 28 for template 0.
        EXPECT_EQ(blocks.back().count, e.oapData);

        EXPECT_EQ(layout.recordTable, e.table);
        EXPECT_EQ(layout.recordCount, e.records);
        // On a whole file every record counted is read. A stopped walk reads fewer.
        EXPECT_EQ(layout.recordsRead, e.records);
        EXPECT_EQ(bytes[layout.recordOffset(static_cast<int>(e.records))], 241);  // the OAP block's first byte

        ASSERT_EQ(layout.names.size(), e.names);
        // Name entries begin right after the 20-byte header.
        EXPECT_EQ(layout.names[0].offset, 20u);
        ASSERT_NE(layout.nameOfSlot(0), nullptr);
        EXPECT_EQ(layout.nameOfSlot(0)->textIn(bytes.data()), e.firstName);
    }
    // The name table's empty entries belong to no record.
    const Bytes wp00Bytes = templateBytes(0);
    const LayoutWalk wp00 = walk(wp00Bytes);
    // Entry 7 is empty, has slot -1 and an all-ones category, so no slot finds it. Slot 10 still
    // maps to its own entry.
    EXPECT_EQ(wp00.layout.names[7].textIn(wp00Bytes.data()), "");
    EXPECT_EQ(wp00.layout.names[7].slot, -1);
    EXPECT_EQ(wp00.layout.names[7].category, 0xFFFFFFFFu);
    EXPECT_EQ(wp00.layout.nameOfSlot(7), nullptr);
    EXPECT_EQ(wp00.layout.nameOfSlot(10)->textIn(wp00Bytes.data()), "強溜め斬りLv3");
}

TEST(CollisionLayout, DamagedCopiesAreRefusedAtTheOffsetOfTheFault) {
    struct Case {
        const char* what;
        int fileIndex;
        std::function<void(Bytes&)> damage;
        std::size_t offset;
        const char* reason;
    };
    // The "does not fit" numbers are traced from the layout. With a name count of 0xFFFFFFFF, at
    // least 20 bytes per entry gives 85899345900 bytes, while 18047 − 20 = 18027 bytes remain.
    // With 67 records, 67 × 217 = 14539 bytes are needed, but 18047 − 3685 = 14362 remain. A cut
    // at 9000 leaves 9000 − 3685 = 5315 bytes for the 66 × 217 = 14322 that are needed.
    const Case cases[] = {
        {"empty", 0, [](Bytes& b) { b.clear(); }, 0,
         "expected the header (20 bytes), found the end of the file"},
        {"cut in the header", 0, [](Bytes& b) { b = cut(b, 10); }, 0,
         "expected the header (20 bytes), found the end of the file after 10 bytes"},
        {"file tag", 0, [](Bytes& b) { b[0] = 'X'; }, 0, "expected the tag COL, found XOL"},
        {"another version", 0, [](Bytes& b) { setU32(b, 4, 99); }, 4, "expected the value 98, found 99"},
        {"name count too large", 0, [](Bytes& b) { setU32(b, 16, 0xFFFFFFFF); }, 16,
         "the name count 4294967295 does not fit: it needs at least 85899345900 bytes, 18027 bytes are left"},
        {"cut before the names", 0, [](Bytes& b) { b = cut(b, 100); }, 16,
         "the name count 67 does not fit: it needs at least 1340 bytes, 80 bytes are left"},
        {"cut in a name", 0, [](Bytes& b) { b = cut(b, 2140); }, 2130,  // entry 56
         "expected a name ending in a zero byte, found the end of the file"},
        {"cut after a name", 0, [](Bytes& b) { b = cut(b, 2160); }, 2155,
         "expected the rest of name entry 56 (19 bytes), found the end of the file after 5 bytes"},
        {"one name too many", 0, [](Bytes& b) { setU32(b, 16, 68); }, 2518 + 25,  // "CLNDb" read as a name
         "expected the tag CLND, found"},
        {"CLND tag", 0, [](Bytes& b) { b[2518] = 'K'; }, 2518, "expected the tag CLND, found KLND"},
        {"CLND version", 0, [](Bytes& b) { setU32(b, 2522, 0); }, 2522, "expected the value 98, found 0"},
        {"group count too large", 0, [](Bytes& b) { setU32(b, 2526, 1000); }, 2526,
         "the group count 1000 does not fit: it needs at least 39000 bytes, 15513 bytes are left"},
        {"CLGM tag", 0, [](Bytes& b) { b[3045] = 0; }, 3045, "expected the tag CLGM, found 00 4C 47 4D"},
        {"CLGM n too large", 0, [](Bytes& b) { setU32(b, 2543, 1000000); }, 2543,
         "the CLGM block's n 1000000 does not fit: it needs 72000039 bytes, 15513 bytes are left"},
        {"CLGM n changed", 1, [](Bytes& b) { setU32(b, 197 + 9, 0); }, 197 + 37,
         "expected the group position 0, found"},
        {"group position", 0, [](Bytes& b) { b[2789 + 253] = 7; }, 2789 + 253,
         "expected the group position 1, found 7"},
        {"cut in a group", 0, [](Bytes& b) { b = cut(b, 3100); }, 3053,
         "the CLGM block's n 1 does not fit: it needs 111 bytes, 56 bytes are left"},
        {"ATK tag", 0, [](Bytes& b) { b[3671] = 'L'; }, 3669, "expected the tag ATK, found ATL"},
        {"ATK tag, second file", 1, [](Bytes& b) { b[423] = 'a'; }, 423, "expected the tag ATK, found aTK"},
        {"record count too large", 0, [](Bytes& b) { setU32(b, 3677, 67); }, 3677,
         "the record count 67 does not fit: it needs 14539 bytes, 14362 bytes are left"},
        {"record count beyond one-byte ids", 0, [](Bytes& b) { setU32(b, 3677, 300); }, 3677,
         "the record count 300 is more than 256 (record ids are one byte)"},
        {"record count too small", 0, [](Bytes& b) { setU32(b, 3677, 65); }, 3685 + 65 * 217 + 4,
         "expected the tag OAP, found"},
        {"an id that does not match", 0, [](Bytes& b) { b[3685 + 30 * 217] = 31; }, 3685 + 30 * 217,
         "expected the record id 30, found 31"},
        {"cut in the record table (9,000 bytes)", 0, [](Bytes& b) { b = cut(b, 9000); }, 3677,
         "the record count 66 does not fit: it needs 14322 bytes, 5315 bytes are left"},
        {"cut in the OAP head", 0, [](Bytes& b) { b = cut(b, 18010); }, 18007,
         "expected the OAP block head (12 bytes), found the end of the file after 3 bytes"},
        {"OAP tag", 1, [](Bytes& b) { b[1311] = 'Q'; }, 1311, "expected the tag OAP, found QAP"},
        {"OAP version", 0, [](Bytes& b) { setU32(b, 18015, 97); }, 18015, "expected the value 98, found 97"},
        {"cut in the OAP data", 0, [](Bytes& b) { b.pop_back(); }, 18043,
         "expected the end of the file, found 3 bytes more (the OAP block holds whole 4-byte words)"},
        {"one byte more", 0, [](Bytes& b) { b.push_back(0); }, 18047,
         "expected the end of the file, found 1 byte more"},
        {"three bytes more", 1, [](Bytes& b) { b.insert(b.end(), {1, 2, 3}); }, 1339,
         "expected the end of the file, found 3 bytes more"},
    };
    for (const Case& c : cases) {
        Bytes bytes = templateBytes(c.fileIndex);
        c.damage(bytes);
        const LayoutWalk result = walk(bytes);
        ASSERT_FALSE(result.ok()) << c.what;
        // Compared as an optional, so a fault that carries no offset fails here.
        EXPECT_EQ(result.fault->offset, std::optional<std::uint64_t>(c.offset)) << c.what << ": " << faultText(result);
        // A match at position 0 means "starts with", so a reason ending at "found" leaves the
        // found bytes unchecked.
        EXPECT_EQ(faultReason(result).rfind(c.reason, 0), 0u) << c.what << ": " << faultText(result);
        EXPECT_EQ(faultText(result).rfind("at " + std::to_string(c.offset) + ": ", 0), 0u) << c.what;
        // A refused walk must still keep its blocks contiguous and inside the file.
        expectBlocksTile(result, bytes.size());
    }
}

TEST(CollisionLayout, AWalkThatStopsKeepsWhatItRead) {
    Bytes bytes = templateBytes(0);
    // Slot 30 expects id 30, so a zero stops the walk with 30 records read.
    bytes[3685 + 30 * 217] = 0;  // slot 30's id
    const LayoutWalk result = walk(bytes);
    ASSERT_FALSE(result.ok());
    const CollisionLayout& layout = result.layout;
    EXPECT_EQ(layout.names.size(), 67u);
    // The walk stopped inside the ATK block, so no OAP block follows it.
    ASSERT_EQ(layout.blocks.size(), 9u);  // header, names, CLND, 5 groups, ATK
    EXPECT_EQ(layout.blocks.back().kind, BlockKind::atk);
    EXPECT_EQ(layout.recordTable, 3685u);
    EXPECT_EQ(layout.recordsRead, 30u);

    bytes = templateBytes(0);
    bytes[3671] = 'L';
    const LayoutWalk atk = walk(bytes);
    // A broken ATK tag keeps header, names, CLND and 5 groups: 8 blocks, and no record is read.
    EXPECT_EQ(atk.layout.blocks.size(), 8u);  // up to the last group
    EXPECT_EQ(atk.layout.recordsRead, 0u);
}

TEST(CollisionLayout, AFileOfAnyShapeFollowsTheLayout) {
    // Groups with n = 0, a record table elsewhere, names that share a slot.
    const Bytes bytes = testing_support::generatedFile(0);
    const LayoutWalk result = walk(bytes);
    ASSERT_TRUE(result.ok()) << faultText(result);
    EXPECT_EQ(result.layout.recordCount, 6u);
    EXPECT_NE(result.layout.recordTable, 3685u);
    // Two entries share slot 3, and nameOfSlot gives the first. Slot 4 has no entry and gives
    // null.
    EXPECT_EQ(result.layout.nameOfSlot(3)->textIn(bytes.data()), "気刃斬り1");  // the first of two entries
    EXPECT_EQ(result.layout.nameOfSlot(4), nullptr);
    expectBlocksTile(result, bytes.size());
}

// What a fuzzer would check, on every cut of the templates and on copies with
// random bytes changed: the walk stays inside the buffer, keeps its block
// invariants and tells a whole file from a damaged one.
TEST(CollisionLayout, NoCutOrDamageBreaksTheWalk) {
    for (int fileIndex : {0, 1}) {
        const Bytes full = templateBytes(fileIndex);
        // The OAP block has no length of its own: a cut inside its data at a
        // whole word leaves a file that follows the layout.
        const std::size_t oapData = walk(full).layout.blocks.back().offset + 12;
        // Every size below the full one is tried. The full size was checked by the first test.
        for (std::size_t size = 0; size < full.size(); ++size) {
            const Bytes part = cut(full, size);  // a buffer of its own, so that reading past it shows
            const LayoutWalk result = walk(part);
            // Only a cut at the OAP data start plus a multiple of 4 passes. For template 0 that is
            // 18019, 18023 and so on up to 18043; 18044 fails.
            ASSERT_EQ(result.ok(), size >= oapData && (size - oapData) % 4 == 0) << "cut at " << size;
            if (!result.ok()) {
                // value_or(size + 1) makes a fault without an offset fail, as does one reported
                // past the cut.
                ASSERT_LE(result.fault->offset.value_or(size + 1), size);
            }
            expectBlocksTile(result, size);
        }
    }
    // A fixed seed gives the same changes on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const Bytes full = templateBytes(1);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = full;
        // Rounds cycle through 1 to 4 changed bytes. A changed byte may by chance keep its value.
        for (int changes = 1 + round % 4; changes > 0; --changes) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        const LayoutWalk result = walk(bytes);
        if (result.ok()) {
            // A walk that passes must place the whole record table inside the buffer. Each
            // record's first byte must also equal its slot.
            ASSERT_LE(result.layout.recordTable + 217 * result.layout.recordCount, bytes.size());
            for (std::uint32_t slot = 0; slot < result.layout.recordCount; ++slot) {
                ASSERT_EQ(bytes[result.layout.recordOffset(static_cast<int>(slot))], slot);
            }
        } else {
            ASSERT_LE(result.fault->offset.value_or(bytes.size() + 1), bytes.size());
        }
        expectBlocksTile(result, bytes.size());
    }
    // A null buffer of size zero is refused like an empty file.
    EXPECT_FALSE(helper::walkCollisionFile(nullptr, 0).ok());
}

// Each byte of invalid UTF-8, including overlong forms, surrogates and cut sequences, becomes one
// replacement character, as do controls such as newline, tab and C1 codes. The result is valid
// text on a single line.
TEST(DisplayText, MakesAnyBytesValidTextOnOneLine) {
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"縦斬り", "縦斬り"},
        {"Lv1 ok", "Lv1 ok"},
        {"\xFF", replacement},
        {"a\nb\tc", "a" + replacement + "b" + replacement + "c"},
        {"\xC0\x80", replacement + replacement},          // overlong
        {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
        {"\xE6\x96", replacement + replacement},          // cut short
        {"\xC2\x85", replacement},                        // a C1 control
    };
    for (const auto& c : cases) EXPECT_EQ(helper::displayText(c.bytes), c.text) << c.bytes;
}

}  // namespace

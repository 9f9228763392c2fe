/*
 * Walks a collision file in a fixed order: header, name table, CLND head, its CLGM groups, the ATK
 * head with the record table, then OAP. It records each block's offset, size and count. Walker
 * keeps one read position that each step advances. The steps are chained with &&, so the first
 * failure stops the walk and leaves its Refusal in walk_.fault, while what was read before it
 * stays in the layout. Every count read from the file is checked against the bytes left before
 * anything is reserved or looped over.
 */
#include "collision_layout.h"

#include <cstring>
#include <string>

namespace helper {

namespace {

constexpr std::size_t headerSize = 20;
constexpr std::size_t nameFieldsSize = 19;  // after the name's zero byte
// An entry is at least its zero byte plus the 19 fields. A name count can therefore be checked
// against the bytes left divided by 20 before any entry is read; a count of 1000 needs 20000
// bytes.
constexpr std::size_t smallestNameEntry = 1 + nameFieldsSize;
constexpr std::size_t clndSize = 16;
constexpr std::size_t clgmBaseSize = 38;
constexpr std::size_t clgmSizePerN = 72;
// The smallest CLGM group, with n = 0: a one-byte lead plus the 38-byte base. A group with n is 39
// + 72n bytes.
constexpr std::size_t smallestGroup = 1 + clgmBaseSize;
constexpr std::size_t atkHeadSize = 20;
constexpr std::size_t oapHeadSize = 12;
constexpr std::size_t oapWord = 4;

// The walk's promise of at most 32 bytes per name entry of at least 20.
static_assert(sizeof(NameEntry) <= 32 && smallestNameEntry == 20);

std::uint32_t u32At(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Four tag bytes as text when they are printable ASCII padded with zero
// bytes ("ATK"), otherwise as hex ("F1 57 19 FF").
std::string tagText(const std::uint8_t* p) {
    std::size_t length = 4;
    while (length > 0 && p[length - 1] == 0) --length;
    bool printable = length > 0;
    for (std::size_t i = 0; i < length; ++i) printable &= p[i] >= 0x20 && p[i] < 0x7F;
    if (printable) return std::string(reinterpret_cast<const char*>(p), length);
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i) text += ' ';
        text += hex[p[i] >> 4];
        text += hex[p[i] & 0xF];
    }
    return text;
}

class Walker {
public:
    Walker(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { walk_.layout.fileSize = size; }

    LayoutWalk run() {
        header() && nameTable() && clnd() && groups() && atk() && oap();
        return std::move(walk_);
    }

private:
    CollisionLayout& layout() { return walk_.layout; }
    std::size_t left() const { return size_ - pos_; }

    bool fail(std::size_t at, Refusal refusal) {
        refusal.at(at);
        walk_.fault = std::move(refusal);
        return false;
    }

    // `count` more bytes from the current position for `part` (the
    // `index`th of its kind), or a fault there.
    bool need(std::size_t count, LayoutPart part, std::size_t index = 0) {
        if (count <= left()) return true;
        // The fault sits at the current position and carries the part, its index, the bytes wanted
        // and the bytes left; a 12-byte file asked for the 20-byte header reports 20 and 12.
        return fail(pos_, Refusal(Why::endOfFile).with({static_cast<std::uint64_t>(part), index, count, left()}));
    }

    bool tag(std::size_t at, const char* expected) {
        const std::uint8_t* p = data_ + at;
        char wanted[4] = {};
        // expected is padded with zero bytes to four, so COL must match C, O, L, 0 exactly;
        // expected must be at most four characters.
        std::memcpy(wanted, expected, std::strlen(expected));
        if (std::memcmp(p, wanted, 4) == 0) return true;
        return fail(at, Refusal(Why::unexpectedTag).quoting({expected, tagText(p)}));
    }

    bool version(std::size_t at) {
        const std::uint32_t found = u32At(data_ + at);
        if (found == layoutVersion) return true;
        return fail(at, Refusal(Why::unexpectedNumber).with({layoutVersion, found}));
    }

    // A count read at `at` whose items need `perItem` bytes each (at least,
    // when `atLeast`) plus `extra`, of the `available` bytes that follow.
    bool fits(std::size_t at, LayoutCount what, std::uint32_t count, std::uint64_t perItem, std::uint64_t extra,
              bool atLeast, std::size_t available) {
        // Computed in 64 bits, so a count near 2^32 times 72 cannot wrap. With atLeast, items may
        // be longer than perItem, so passing proves only a lower bound.
        const std::uint64_t needed = std::uint64_t{count} * perItem + extra;
        if (needed <= available) return true;
        return fail(at, Refusal(Why::countDoesNotFit)
                            .with({static_cast<std::uint64_t>(what), count, needed, available, atLeast ? 1u : 0u}));
    }

    void addBlock(BlockKind kind, std::size_t offset, std::size_t size, std::size_t count) {
        layout().blocks.push_back({kind, offset, size, count});
    }

    bool header() {
        if (!need(headerSize, LayoutPart::header)) return false;
        if (!tag(0, "COL") || !version(4)) return false;
        nameCount_ = u32At(data_ + 16);
        pos_ = headerSize;
        if (!fits(16, LayoutCount::names, nameCount_, smallestNameEntry, 0, true, left())) return false;
        addBlock(BlockKind::header, 0, headerSize, nameCount_);
        return true;
    }

    bool nameTable() {
        const std::size_t start = pos_;
        layout().names.reserve(nameCount_);  // at most left() / 20 entries: checked above
        for (std::uint32_t i = 0; i < nameCount_; ++i) {
            const std::uint8_t* text = data_ + pos_;
            // The name runs to the first zero byte within the rest of the file. A name with no
            // zero byte is a fault, not a read past the end.
            const void* end = std::memchr(text, 0, left());
            if (!end) return fail(pos_, Refusal(Why::unterminatedName));
            const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - text);
            NameEntry entry{pos_, length, 0, 0, 0, 0};
            pos_ += length + 1;
            if (!need(nameFieldsSize, LayoutPart::nameEntryRest, i)) return false;
            const std::uint8_t* fields = data_ + pos_;
            entry.category = u32At(fields);
            entry.slot = static_cast<std::int32_t>(u32At(fields + 4));
            entry.flag = static_cast<std::int32_t>(u32At(fields + 8));
            // Only the fields at offsets 0, 4, 8 and 15 of the 19 are read, and the other bytes
            // are skipped. u32At reads byte by byte, so the unaligned offset 15 works too.
            entry.number = u32At(fields + 15);
            pos_ += nameFieldsSize;
            // Only slots 0 to maxRecords - 1 are indexed, and only the first entry per slot
            // counts; a later entry with the same slot leaves firstNameOfSlot as it is.
            if (entry.slot >= 0 && entry.slot < static_cast<std::int32_t>(maxRecords)) {
                std::uint32_t& first = layout().firstNameOfSlot[static_cast<std::size_t>(entry.slot)];
                if (first == CollisionLayout::noName) first = i;
            }
            layout().names.push_back(entry);
        }
        addBlock(BlockKind::names, start, pos_ - start, nameCount_);
        return true;
    }

    bool clnd() {
        if (!need(clndSize, LayoutPart::clndHead)) return false;
        const std::size_t start = pos_;
        if (!tag(start, "CLND") || !version(start + 4)) return false;
        groupCount_ = u32At(data_ + start + 8);
        pos_ += clndSize;
        if (!fits(start + 8, LayoutCount::groups, groupCount_, smallestGroup, 0, true, left())) return false;
        addBlock(BlockKind::clnd, start, clndSize, groupCount_);
        return true;
    }

    bool groups() {
        for (std::uint32_t position = 0; position < groupCount_; ++position) {
            const std::size_t start = pos_;
            // The 13 bytes cover the lead byte, the CLGM tag, the version and n at start + 9, all
            // read before fits checks the whole group.
            if (!need(1 + 12, LayoutPart::group, position)) return false;
            if (!tag(start + 1, "CLGM") || !version(start + 5)) return false;
            const std::uint32_t n = u32At(data_ + start + 9);
            if (!fits(start + 9, LayoutCount::clgmN, n, clgmSizePerN, 1 + clgmBaseSize, false, left())) return false;
            const std::size_t size = 1 + clgmBaseSize + clgmSizePerN * std::size_t{n};
            // Each group ends in a two-byte position that must equal its index. With n = 1 the
            // group is 111 bytes, and the position sits at start + 109.
            const std::size_t positionAt = start + size - 2;
            const std::uint32_t found = std::uint32_t{data_[positionAt]} | std::uint32_t{data_[positionAt + 1]} << 8;
            if (found != position) {
                return fail(positionAt, Refusal(Why::unexpectedGroupPosition).with({position, found}));
            }
            pos_ += size;
            addBlock(BlockKind::clgm, start, size, n);
        }
        return true;
    }

    bool atk() {
        if (!need(atkHeadSize, LayoutPart::atkHead)) return false;
        const std::size_t start = pos_;
        if (!tag(start + 4, "ATK") || !version(start + 8)) return false;
        const std::uint32_t count = u32At(data_ + start + 12);
        if (count > maxRecords) {
            return fail(start + 12, Refusal(Why::tooManyRecords).with({count, maxRecords}));
        }
        pos_ += atkHeadSize;
        if (!fits(start + 12, LayoutCount::records, count, recordSize, 0, false, left())) return false;
        layout().recordTable = pos_;
        layout().recordCount = count;
        const std::size_t size = atkHeadSize + recordSize * count;
        addBlock(BlockKind::atk, start, size, count);
        for (std::uint32_t slot = 0; slot < count; ++slot) {
            const std::size_t at = layout().recordOffset(static_cast<int>(slot));
            // Each record's first byte must be its slot. recordsRead counts the records that
            // passed, so a fault at slot 3 leaves it at 3.
            if (data_[at] != slot) {
                return fail(at, Refusal(Why::unexpectedRecordId).with({slot, data_[at]}));
            }
            ++layout().recordsRead;
        }
        pos_ = start + size;
        return true;
    }

    bool oap() {
        if (!need(oapHeadSize, LayoutPart::oapHead)) return false;
        const std::size_t start = pos_;
        if (!tag(start + 4, "OAP") || !version(start + 8)) return false;
        // need leaves at least 12 bytes, so this cannot wrap. If 6 bytes follow the head, 2 are
        // extra, and the fault is reported at start + 16, where the last whole word ends.
        const std::size_t data = left() - oapHeadSize;
        // The block has no length of its own: it runs to the end of the file
        // in whole words, so bytes beyond the last whole word are extra.
        if (data % oapWord != 0) {
            const std::size_t end = start + oapHeadSize + data - data % oapWord;
            return fail(end, Refusal(Why::trailingBytes).with({data % oapWord}));
        }
        addBlock(BlockKind::oap, start, oapHeadSize + data, data);
        pos_ = size_;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint32_t nameCount_ = 0;
    std::uint32_t groupCount_ = 0;
    LayoutWalk walk_;
};

}  // namespace

const NameEntry* CollisionLayout::nameOfSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(maxRecords)) return nullptr;
    const std::uint32_t index = firstNameOfSlot[static_cast<std::size_t>(slot)];
    // Null for a slot out of range or one with no name entry; otherwise the first entry read for
    // that slot.
    return index == noName ? nullptr : &names[index];
}

LayoutWalk walkCollisionFile(const std::uint8_t* data, std::size_t size) {
    // A null pointer is walked as zero bytes, so the walk ends with an end-of-file fault at offset
    // 0 instead of reading through null.
    static const std::uint8_t none = 0;  // so that an empty buffer may be null
    return Walker(data ? data : &none, data ? size : 0).run();
}

const char* blockTag(BlockKind kind) {
    switch (kind) {
        case BlockKind::header: return "COL";
        case BlockKind::names: return "names";
        case BlockKind::clnd: return "CLND";
        case BlockKind::clgm: return "CLGM";
        case BlockKind::atk: return "ATK";
        case BlockKind::oap: return "OAP";
    }
    return "";
}

}  // namespace helper

/*
 * Reads the editable action records of a family's two collision files into ActionRows and patches
 * edited rows back into the staged copies. loadRes reads each staged file, checks its layout and
 * keeps the records whose damage byte names a type. writeFileAndRead checks every row before any
 * file is opened, then patches file 0 and file 1 in turn through writeRecords. Values are read
 * into ActionRow as formatted text and written from ExportRow's doubles as 32-bit floats at fixed
 * offsets in a record.
 */
#include "records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "collision_check.h"
#include "display_text.h"
#include "file_io.h"
#include "float32.h"
#include "format_float.h"

namespace helper {

namespace {

constexpr std::size_t damageOffset = damageTypeOffset;
constexpr std::size_t usedBytes = usedRecordBytes;

constexpr std::size_t valueOffset(std::size_t field) { return valueOffsets[field]; }

ActionRow rowFrom(const std::uint8_t* record, std::string_view weaponType, int fileIndex, int slot,
                  std::optional<std::string> name) {
    ActionRow row = action();
    row.weaponType = std::string(weaponType);
    row.fileIndex = fileIndex;
    row.actIndex = slot;
    row.actName = std::move(name);
    // The damage byte is kept as its number; appendActionRows has already skipped bytes with no
    // type name.
    row.damageType = record[damageOffset];
    for (std::size_t field = 0; field < valueMembers<ActionRow>.size(); ++field) {
        row.*valueMembers<ActionRow>[field] = formatFloat(loadFloat32(record + valueOffset(field)));
    }
    return row;
}

// The catalogue's name of a record when the family has a name table there,
// otherwise the file's own name for the record's slot.
std::optional<std::string> nameOf(const std::uint8_t* file, const CollisionLayout& layout, int fileIndex, int slot,
                                  const ActionNameTable* names) {
    if (names) {
        if (auto name = actionName(*names, actionKey(fileIndex, slot))) return std::string(*name);
        // With a catalogue table, a slot it lacks gets no name; the file's own names are not
        // consulted.
        return std::nullopt;
    }
    const NameEntry* entry = layout.nameOfSlot(slot);
    if (!entry || entry->length == 0) return std::nullopt;
    return displayText(entry->textIn(file));
}

std::optional<std::uint32_t> tableOffsetOf(const TableOffsets* offsets, int fileIndex) {
    if (!offsets) return std::nullopt;
    // offsets holds one table offset per file, indexed by file index. Without offsets,
    // checkedLayout is given no offset.
    return (*offsets)[static_cast<std::size_t>(fileIndex)];
}

float storedValue(double value, const ExportRow& row) {
    // The check runs before the narrowing cast, so the cast only sees values that pass it.
    if (!nearestFloatIsFinite(value)) {
        throw std::invalid_argument("writeFile: a value of slot " + std::to_string(row.actIndex) +
                                    " is not a finite 32-bit float");
    }
    return static_cast<float>(value);
}

std::uint8_t damageByte(const ExportRow& row) {
    for (const auto& type : damageTypes) {
        // An export row's damageType is a code text matched against each entry's code, whose
        // digits become the stored byte; code "12" stores 12.
        if (type.code == row.damageType) return static_cast<std::uint8_t>(std::stoi(std::string(type.code)));
    }
    throw std::invalid_argument("writeFile: slot " + std::to_string(row.actIndex) +
                                " has no damage type code (\"" + row.damageType + "\")");
}

void checkPreconditions(const std::vector<ExportRow>& actions) {
    // All rows must be of one family, with file 0's rows first and then file 1's, each slot in [0,
    // maxRecords). File 0 needs at least one row, and file 1 may have none.
    if (actions.empty()) throw std::invalid_argument("writeFile: no rows to write");
    if (actions.front().fileIndex != 0) throw std::invalid_argument("writeFile: the first row must be of file 0");
    int previousFile = 0;
    for (const ExportRow& row : actions) {
        if (row.weaponType != actions.front().weaponType) {
            throw std::invalid_argument("writeFile: rows of two families (" + actions.front().weaponType + ", " +
                                        row.weaponType + ")");
        }
        if (row.fileIndex != 0 && row.fileIndex != 1) throw std::invalid_argument("writeFile: file index must be 0 or 1");
        if (row.fileIndex < previousFile) throw std::invalid_argument("writeFile: a row of file 0 after rows of file 1");
        // maxRecords bounds the slot before any layout is known. writeRecords later checks it
        // against the table's own record count.
        if (row.actIndex < 0 || row.actIndex >= static_cast<int>(maxRecords)) {
            throw std::invalid_argument("writeFile: slot " + std::to_string(row.actIndex) + " out of range");
        }
        previousFile = row.fileIndex;
    }
}

// Patches the rows of one file, [first, last), into its staged copy: the file
// is read whole once and walked, the records are patched in memory, and the
// span from the first to the last record written goes back with one write.
// Between the 29 bytes of each row the span is written back exactly as it was
// read. Returns the file's whole content as it is afterwards.
std::vector<std::uint8_t> writeRecords(const Folders& folders, std::string_view weaponType, int fileIndex,
                                       std::vector<ExportRow>::const_iterator first,
                                       std::vector<ExportRow>::const_iterator last,
                                       std::optional<std::uint32_t> tableOffset) {
    UpdateFile file = UpdateFile::open(stagedFile(folders, weaponType, fileIndex));
    const std::uint64_t size = file.size();
    // Refused before reading. The limit is reported in MiB, as maxCollisionFileBytes shifted right
    // by 20.
    if (size > maxCollisionFileBytes) {
        throw Refused(Refusal(Why::collisionFileTooLarge)
                          .doing(Doing::reading)
                          .file(file.path())
                          .with({size, maxCollisionFileBytes >> 20}));
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    // content is cut to the count that readAt returns.
    content.resize(file.readAt(0, content.data(), content.size()));
    const CollisionLayout layout = checkedLayout(content.data(), content.size(), file.path(), tableOffset);
    // With no rows for this file, nothing is written, but the layout is still checked and the
    // content returned.
    if (first != last) {
        // Rows need not be sorted by slot. For rows at slots 7, 3 and 5, the span runs from
        // recordOffset(3) to recordOffset(7) plus usedBytes.
        const auto [low, high] = std::minmax_element(
            first, last, [](const ExportRow& a, const ExportRow& b) { return a.actIndex < b.actIndex; });
        if (static_cast<std::uint32_t>(high->actIndex) >= layout.recordCount) {
            // A record the table does not hold: writing there would change other blocks.
            throw Refused(Refusal(Why::slotOutsideTable)
                              .doing(Doing::writing)
                              .file(file.path())
                              .with({static_cast<std::uint64_t>(high->actIndex), layout.recordCount}));
        }
        const std::size_t spanStart = layout.recordOffset(low->actIndex);
        const std::size_t spanEnd = layout.recordOffset(high->actIndex) + usedBytes;
        for (auto row = first; row != last; ++row) {
            // Two rows for the same slot both land here, and the later one in the list wins.
            writeActionRecord(content.data() + layout.recordOffset(row->actIndex), *row);
        }
        file.writeAt(spanStart, content.data() + spanStart, spanEnd - spanStart);
    }
    file.close();
    return content;
}

}  // namespace

void appendActionRows(const std::uint8_t* file, const CollisionLayout& layout, std::string_view weaponType,
                      int fileIndex, const ActionNameTable* names, std::vector<ActionRow>& rows) {
    for (std::uint32_t slot = 0; slot < layout.recordCount; ++slot) {
        const std::uint8_t* record = file + layout.recordOffset(static_cast<int>(slot));
        // Records whose damage byte has no type name are left out, so the slot numbers in rows can
        // skip values.
        if (!damageTypeName(record[damageOffset])) continue;  // not an editable action
        const int n = static_cast<int>(slot);
        rows.push_back(rowFrom(record, weaponType, fileIndex, n, nameOf(file, layout, fileIndex, n, names)));
    }
}

void writeActionRecord(std::uint8_t* record, const ExportRow& row) {
    const std::uint8_t damage = damageByte(row);
    // The damage byte and all values are computed before any byte changes, so a refusal leaves the
    // record as it was.
    float values[valueMembers<ExportRow>.size()];
    for (std::size_t field = 0; field < valueMembers<ExportRow>.size(); ++field) {
        values[field] = storedValue(row.*valueMembers<ExportRow>[field], row);
    }
    record[damageOffset] = damage;
    for (std::size_t field = 0; field < valueMembers<ExportRow>.size(); ++field) {
        storeFloat32(record + valueOffset(field), values[field]);
    }
}

std::vector<ActionRow> loadRes(std::string_view weaponType, const TableOffsets* offsets,
                               const ActionNameTable* names, const Folders& folders) {
    std::vector<ActionRow> rows;
    rows.reserve(64);
    for (int fileIndex = 0; fileIndex < filesPerFamily; ++fileIndex) {
        const std::filesystem::path path = stagedFile(folders, weaponType, fileIndex);
        const std::vector<std::uint8_t> bytes = readCollisionFile(path);
        const CollisionLayout layout =
            checkedLayout(bytes.data(), bytes.size(), path, tableOffsetOf(offsets, fileIndex));
        // Rows of file 0 come before those of file 1, each in slot order.
        appendActionRows(bytes.data(), layout, weaponType, fileIndex, names, rows);
    }
    return rows;
}

std::array<std::vector<std::uint8_t>, filesPerFamily> writeFileAndRead(const std::vector<ExportRow>& actions,
                                                          const TableOffsets* offsets, const Folders& folders) {
    checkPreconditions(actions);
    for (const ExportRow& row : actions) {
        // These calls run only for their throws; their results are dropped and computed again in
        // writeActionRecord.
        damageByte(row);  // refuse a bad row before any file is touched
        for (auto member : valueMembers<ExportRow>) storedValue(row.*member, row);
    }
    const std::string& weaponType = actions.front().weaponType;
    // Rows are ordered by file, so the first row of file 1 splits the list. When file 1 has no
    // rows, it gets an empty range.
    const auto secondFile = std::find_if(actions.begin(), actions.end(),
                                         [](const ExportRow& row) { return row.fileIndex == 1; });
    std::array<std::vector<std::uint8_t>, filesPerFamily> contents;
    // Each file gets its own table offset, and contents holds both files whole, as they stand
    // after patching.
    contents[0] = writeRecords(folders, weaponType, 0, actions.begin(), secondFile, tableOffsetOf(offsets, 0));
    contents[1] = writeRecords(folders, weaponType, 1, secondFile, actions.end(), tableOffsetOf(offsets, 1));
    return contents;
}

void writeFile(const std::vector<ExportRow>& actions, const TableOffsets* offsets, const Folders& folders) {
    // The same write, without handing back the files' contents.
    writeFileAndRead(actions, offsets, folders);
}

}  // namespace helper

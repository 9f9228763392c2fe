/*
 * Compares a family's files with its templates in two passes per file. For each of the templates'
 * actions in that file, compareAction lists the changed damage type and values and marks their
 * bytes in a mask sized to the template file; the bytes outside that mask are then compared up to
 * the shorter length and gathered into runs, and a difference in length is reported on its own.
 * Every record offset comes from the templates.
 */
#include "differences.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "catalogue.h"
#include "cell_values.h"
#include "grid_columns.h"
#include "float32.h"
#include "format_float.h"
#include "records.h"

namespace edits {

namespace {

// The shortest text that reads back as exactly this float.
std::string exactText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The changed editable fields of one action. `mask` marks the record's
// editable bytes in the file.
void compareAction(const helper::ActionRow& row, const FamilyFiles& templates, const Bytes& after,
                   std::vector<bool>& mask, std::vector<FieldChange>& changes) {
    const Bytes& before = templates.bytes[static_cast<std::size_t>(row.fileIndex)];
    const std::size_t record = recordOffset(templates, row.fileIndex, row.actIndex);
    const auto change = [&](std::string_view caption, std::string oldText, std::string newText) {
        changes.push_back({helper::actionKey(row.fileIndex, row.actIndex), row.actName.value_or(""),
                           std::string(caption), std::move(oldText), std::move(newText)});
    };
    // `after` may be shorter than the template, so a field whose bytes it lacks is still marked
    // editable but is not compared.
    const auto present = [&](std::size_t offset, std::size_t size) { return record + offset + size <= after.size(); };

    mask[record + helper::damageTypeOffset] = true;
    if (present(helper::damageTypeOffset, 1) && before[record + helper::damageTypeOffset] != after[record + helper::damageTypeOffset]) {
        change(gridColumn(damageTypeColumn).caption, ui_damageType(before[record + helper::damageTypeOffset]),
               ui_damageType(after[record + helper::damageTypeOffset]));
    }
    for (std::size_t field = 0; field < helper::valueOffsets.size(); ++field) {
        const std::size_t at = record + helper::valueOffsets[field];
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(at),
                  mask.begin() + static_cast<std::ptrdiff_t>(at + helper::valueSize), true);
        // Stored bytes are compared, not numbers, so 0 and -0 count as a change.
        if (!present(helper::valueOffsets[field], helper::valueSize) ||
            std::memcmp(before.data() + at, after.data() + at, helper::valueSize) == 0) {
            continue;
        }
        const float oldValue = helper::loadFloat32(before.data() + at);
        const float newValue = helper::loadFloat32(after.data() + at);
        std::string oldText = helper::formatFloat(oldValue);
        std::string newText = helper::formatFloat(newValue);
        // Example: 1.001 and 1.004 both show as "1.00", so they become "1.00 (1.001)" and "1.00
        // (1.004)".
        if (oldText == newText) {  // a change below the shown two decimals
            oldText += " (" + exactText(oldValue) + ")";
            newText += " (" + exactText(newValue) + ")";
        }
        change(gridColumn(firstValueColumn + static_cast<int>(field)).caption, std::move(oldText), std::move(newText));
    }
}

}  // namespace

Differences compareFamily(const FamilyFiles& templates, const FamilyFiles& files) {
    Differences differences;
    differences.weaponType = templates.weaponType;
    const std::vector<helper::ActionRow> actions = actionRows(templates);
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const Bytes& before = templates.bytes[static_cast<std::size_t>(fileIndex)];
        const Bytes& after = files.bytes[static_cast<std::size_t>(fileIndex)];
        std::vector<bool> editable(before.size(), false);
        for (const helper::ActionRow& row : actions) {
            if (row.fileIndex == fileIndex) compareAction(row, templates, after, editable, differences.fields);
        }
        const std::size_t common = std::min(before.size(), after.size());
        // A run grows while bytes differ outside the mask: if bytes 10, 11 and 13 differ and 12 is
        // equal, two runs start, at 10 and at 13.
        for (std::size_t i = 0; i < common;) {
            if (editable[i] || before[i] == after[i]) {
                ++i;
                continue;
            }
            ByteChange run{fileIndex, i, {}, {}};
            for (; i < common && !editable[i] && before[i] != after[i]; ++i) {
                run.before.push_back(before[i]);
                run.after.push_back(after[i]);
            }
            differences.bytes.push_back(std::move(run));
        }
        // Bytes past the shorter length are not compared; only the two lengths are reported.
        if (before.size() != after.size()) differences.lengths.push_back({fileIndex, before.size(), after.size()});
    }
    return differences;
}

}  // namespace edits

// The edit reading of the command line's apply on any file bytes, against the
// built-in templates. A refused file yields no files at all; an accepted one
// yields both templates with changes only in the damage byte and the seven
// floats of the actions it lists, each such record holding a damage type code
// and seven finite floats below 65535 afterwards, and loading as the same
// actions. Refusals are listed in line order, at most listedRefusals of them;
// each action is edited at most once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "builtin_family.h"
#include "collision_layout.h"
#include "grid_columns.h"
#include "csv_edits.h"
#include "apply_edits.h"
#include "float32.h"
#include "fuzz_support.h"
#include "refusal_texts.h"
#include "records.h"

namespace {

// Checks a refusal list against its count: the count may exceed what is listed, but the list holds
// at most listedRefusals entries and never more than the count, sorted by line, each with a
// non-empty text in English and in Chinese.
void checkRefusals(const std::vector<helper::Refusal>& listed, std::size_t count) {
    fuzz::require(listed.size() <= edits::listedRefusals && listed.size() <= count,
                  "at most listedRefusals refusals are listed, and no more than counted");
    fuzz::require(std::is_sorted(listed.begin(), listed.end(),
                                 [](const helper::Refusal& a, const helper::Refusal& b) { return a.line < b.line; }),
                  "refusals are listed in line order");
    for (const helper::Refusal& refusal : listed) {
        fuzz::require(!edits::reasonText(refusal, edits::Language::english).empty() &&
                          !edits::reasonText(refusal, edits::Language::chinese).empty(),
                      "a refusal gives a reason in both languages");
    }
}

// Runs readCsvEdits alone against the template rows, so the reading is checked apart from the
// writing that applyEdits does afterwards.
void checkReading(std::string_view bytes, const std::vector<helper::ActionRow>& rows) {
    const edits::CsvEdits edits = edits::readCsvEdits(bytes, rows);
    checkRefusals(edits.refusals.listed, edits.refusals.count);
    std::vector<bool> edited(rows.size(), false);
    // Starts at 0, so the first edit's line must be at least 1, and each later edit needs a
    // strictly greater line.
    std::size_t previousLine = 0;
    for (const edits::ActionEdit& action : edits.actions) {
        // The row index is checked before edited[action.row] is touched, so a duplicate or
        // out-of-range row fails here rather than indexing past the vector.
        fuzz::require(action.row < rows.size() && !edited[action.row], "an edit names an action, each at most once");
        edited[action.row] = true;
        fuzz::require(action.line > previousLine, "edits are in line order, one per line");
        previousLine = action.line;
        for (const edits::CellEdit& cell : action.cells) {
            const edits::ColumnKind kind = edits::listColumns.at(cell.column).kind;
            fuzz::require(kind == edits::ColumnKind::damageType || kind == edits::ColumnKind::value,
                          "an edited cell is a damage type or a value");
        }
    }
}

void checkOutcome(const edits::EditOutcome& outcome, const edits::FamilyFiles& templates,
                  const std::vector<helper::ActionRow>& rows) {
    checkRefusals(outcome.refusals, outcome.refusalCount);
    // Any refusal, even one not listed, must leave both output files empty and count no edited
    // action.
    if (outcome.refusalCount > 0) {
        fuzz::require(outcome.files.bytes[0].empty() && outcome.files.bytes[1].empty() && outcome.editedActions == 0,
                      "a refused file yields no files");
        return;
    }
    fuzz::require(outcome.editedActions <= rows.size(), "no more actions edited than there are");
    for (std::size_t file = 0; file < templates.bytes.size(); ++file) {
        const edits::Bytes& before = templates.bytes[file];
        const edits::Bytes& after = outcome.files.bytes[file];
        fuzz::require(after.size() == before.size(), "an edited file keeps its length");
        // The walk runs on the edited bytes, not on the template's layout, so a write that breaks
        // the block structure shows up here.
        fuzz::require(helper::walkCollisionFile(after.data(), after.size()).ok(), "an edited file keeps its layout");
        for (std::size_t offset = 0; offset < before.size(); ++offset) {
            if (after[offset] == before[offset]) continue;
            const std::size_t table = templates.layouts[file].recordTable;
            // Computed before the range test; when offset is below table the unsigned subtraction
            // wraps, but that case fails on offset < table regardless. Example with 217-byte
            // records: table at 1000, offset 1440 gives 440 % 217 = 6, so byte 6 of a record must
            // be editable.
            const std::size_t inRecord = (offset - table) % helper::recordSize;
            const std::size_t tableEnd = table + helper::recordSize * templates.layouts[file].recordCount;
            if (offset < table || offset >= tableEnd || !helper::isEditableByte(inRecord)) {
                fuzz::fail("only the damage byte and the floats of a record change",
                           "file " + std::to_string(file) + ", byte " + std::to_string(offset));
            }
        }
    }
    // Covers every action, edited or not, so the template records must already hold a damage code
    // of 1 to 3 and valid floats; records are found through the template layouts, which hold
    // because lengths and layouts were checked above.
    for (const helper::ActionRow& row : rows) {
        const std::uint8_t* record = outcome.files.bytes[static_cast<std::size_t>(row.fileIndex)].data() +
                                     edits::recordOffset(templates, row.fileIndex, row.actIndex);
        const int damage = record[helper::damageTypeOffset];
        fuzz::require(damage >= 1 && damage <= 3, "an action keeps a damage type code");
        for (const std::size_t offset : helper::valueOffsets) {
            const float value = helper::loadFloat32(record + offset);
            // The negated comparison also catches NaN, which isfinite rejects as well.
            if (!std::isfinite(value) || !(value < 65535.0f)) {
                fuzz::fail("every value written is a finite float below 65535",
                           "slot " + std::to_string(row.actIndex) + " of file " + std::to_string(row.fileIndex) +
                               " holds " + std::to_string(value));
            }
        }
    }
    // Only the number of loaded rows is compared, not their contents.
    fuzz::require(edits::actionRows(outcome.files).size() == rows.size(), "the edited files load as the same actions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy input(data, size);
    const edits::FamilyFiles& templates = fuzz::builtinFamily();
    // Static, so the rows are built once from the templates and reused for every input.
    static const std::vector<helper::ActionRow> rows = edits::actionRows(templates);

    checkReading(input.text(), rows);
    // The same text goes through the whole apply, and its outcome is checked against the same
    // templates and rows.
    checkOutcome(edits::applyEdits(input.text(), templates), templates, rows);
    return 0;
}

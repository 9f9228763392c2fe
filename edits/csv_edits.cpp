/*
 * Turns the bytes of an edited list into action edits matched with the given rows, gathering
 * refusals line by line instead of stopping at the first where it can. EditReader indexes the rows
 * by action key and by file and slot, then `read` checks the size, decodes the text, picks the
 * separator and takes the records in order: the first record with any non-empty field maps fields
 * to columns, and each later one becomes at most one ActionEdit. A reader is used once, since
 * `read` moves its results out. Refusals count every refusal but keep a list of only the first
 * listedRefusals, and mergeRefusals joins two such lists by line.
 */
#include "csv_edits.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "ascii.h"
#include "catalogue.h"
#include "grid_columns.h"
#include "csv.h"
#include "formula_guard.h"
#include "text_decoding.h"

namespace edits {

namespace {

using helper::Refusal;
using helper::Why;

// Counted in characters, not bytes: only a byte that does not continue a UTF-8 sequence starts
// one.
constexpr std::size_t excerptCharacters = 40;

// The position of a column kind in listColumns, worked out at compile time for the three constants
// below; listColumns.size() when no column has that kind.
constexpr std::size_t listIndexOf(ColumnKind kind) {
    for (std::size_t i = 0; i < listColumns.size(); ++i) {
        if (listColumns[i].kind == kind) return i;
    }
    return listColumns.size();
}
constexpr std::size_t keyListed = listIndexOf(ColumnKind::key);
constexpr std::size_t fileListed = listIndexOf(ColumnKind::fileIndex);
constexpr std::size_t slotListed = listIndexOf(ColumnKind::slot);

struct Excerpt {
    std::string text;  // control characters and byte-order marks made visible
    bool cut;
};

Excerpt excerptOf(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    Excerpt excerpt{"", false};
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation && characters++ == excerptCharacters) {
            excerpt.cut = true;
            break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            excerpt.text += "\\x";
            excerpt.text += hex[byte >> 4];
            excerpt.text += hex[byte & 0xF];
        } else if (text.substr(i, 3) == "\xEF\xBB\xBF") {
            excerpt.text += "\\uFEFF";  // invisible where it stands
            i += 2;
        } else {
            excerpt.text += text[i];
        }
    }
    return excerpt;
}

bool allEmpty(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& field) { return field.empty(); });
}

// The decimal digits of a whole number without leading zeros ("05" -> "5",
// "00" -> "0"), also when written with a fraction of zeros ("5.0"), as a
// spreadsheet may; nothing for any other text.
std::optional<std::string> wholeNumber(std::string_view text) {
    // Traced: "05" has digits "05" whose first non-zero is at 1, giving "5"; "00" has none, and
    // the min with size - 1 keeps its last zero, giving "0"; "5.0" gives "5" since its fraction is
    // all zeros, while "5." and "5.1" give nothing.
    const std::size_t point = text.find('.');
    const std::string_view digits = text.substr(0, point);
    if (!helper::isDigitsOnly(digits)) return std::nullopt;
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    }
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    return std::string(digits.substr(first));
}

class EditReader {
public:
    // byPlace_ holds both indices as decimal text without leading zeros, the form wholeNumber
    // gives, so a line's "05" and "3.0" find file 5, slot 3. On a duplicate key emplace keeps the
    // first row. listedOn_ starts at 0 for each row: not listed yet.
    explicit EditReader(const std::vector<helper::ActionRow>& rows) : rows_(rows), listedOn_(rows.size(), 0) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            byKey_.emplace(helper::actionKey(rows_[i].fileIndex, rows_[i].actIndex), i);
            byPlace_.emplace(std::make_pair(std::to_string(rows_[i].fileIndex), std::to_string(rows_[i].actIndex)), i);
        }
    }

    CsvEdits read(std::string_view fileBytes) {
        // The size is checked before decoding, so an oversized file costs no conversion; the limit
        // is quoted in MiB.
        if (fileBytes.size() > maxCsvBytes) {
            refuse(Refusal(Why::listTooLarge).with({maxCsvBytes >> 20}));
            return std::move(edits_);
        }
        DecodedText decoded;
        try {
            // An oversized file or a decoding failure is the only refusal, and no record is read.
            decoded = decodeText(fileBytes);
        } catch (const helper::Refused& error) {
            refuse(notCsv(error.refusal()));
            return std::move(edits_);
        }
        // The separator comes from the decoded first line before any record is read; valueText
        // relies on it for every value.
        separator_ = detectSeparator(decoded.text);
        try {
            CsvReader reader(decoded.text, separator_, maxFieldsPerLine);
            CsvRecord record;
            bool captioned = false;
            while (reader.next(record)) {
                // "'=1" written by a list is the text "=1", whether or not the spreadsheet kept the apostrophe.
                for (std::string& field : record.fields) {
                    if (withoutFormulaGuard(field).size() < field.size()) field.erase(0, 1);  // the apostrophe
                }
                // Skipped before and after the captions alike, so the captions are the first line
                // with any text.
                if (allEmpty(record.fields)) continue;  // an empty row of a spreadsheet
                if (captioned) {
                    readAction(record);
                    continue;
                }
                captioned = true;
                readCaptions(record);
                // With refused captions no line is read against them, so later lines do not each
                // repeat the same fault.
                if (!edits_.refusals.empty()) break;
            }
            // Only when the text has no record, or every record is all empty.
            if (!captioned) refuse(Refusal(Why::listEmpty).onLine(1).quoting({captionList()}));
        } catch (const helper::Refused& error) {
            // A syntax refusal ends the reading at its line; the actions and refusals of the lines
            // before it stay in the result.
            refuse(notCsv(error.refusal()));
        }
        return std::move(edits_);
    }

private:
    // Every refusal is counted, though only the first listedRefusals are kept.
    void refuse(Refusal refusal) { edits_.refusals.add(std::move(refusal)); }

    // Text or CSV syntax that the reader refused, with its line.
    static Refusal notCsv(const Refusal& why) {
        const std::size_t line = why.line;
        return Refusal(Why::notCsv).onLine(line).alsoSay(Refusal(why).onLine(0));
    }

    // fieldColumns_ gets one entry per caption, so a field past the last caption has no column.
    // captionedFields_ ends one past the last non-empty caption: captions in fields 1 and 3 with
    // fields 2 and 4 empty give 3, and each later line needs at least 3 fields. A column captioned
    // twice is refused and keeps its first field.
    void readCaptions(const CsvRecord& captions) {
        fieldColumns_.assign(captions.fields.size(), std::nullopt);
        for (std::size_t field = 0; field < captions.fields.size(); ++field) {
            const std::string& caption = captions.fields[field];
            if (caption.empty()) continue;  // its cells must be empty
            captionedFields_ = field + 1;
            const auto column = columnByCaption(caption);
            if (!column) {
                refuse(Refusal(Why::unknownColumn)
                           .onLine(captions.line)
                           .inColumn(excerpt(caption))
                           .quoting({excerpt(caption), captionList()}));
            } else if (fieldOf_[*column]) {
                refuse(Refusal(Why::columnTwice).onLine(captions.line).inColumn(caption));
            } else {
                fieldOf_[*column] = field;
                fieldColumns_[field] = *column;
            }
        }
        // 文件序号 and 实际动作序号 together name an action as well as its number.
        if (!fieldOf_[keyListed] && !(fieldOf_[fileListed] && fieldOf_[slotListed])) {
            refuse(Refusal(Why::noKeyColumn).onLine(captions.line).quoting({std::string(listColumns[keyListed].caption)}));
        }
    }

    // A line of fewer fields than captionedFields_ is refused whole. More fields are allowed, but
    // each field without a column must be empty; every non-empty one is refused, numbered from 1,
    // before the line is given up. A matched row records its line in listedOn_, lines counting
    // from 1, so a second line naming it is refused with the first one's number. Only damage-type
    // and value columns give cells, in field order; key, file and slot only find the row.
    void readAction(const CsvRecord& record) {
        const std::vector<std::string>& fields = record.fields;
        if (fields.size() < captionedFields_) {
            refuse(Refusal(Why::fieldCount).onLine(record.line).with({fields.size(), captionedFields_}));
            return;
        }
        bool stray = false;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (field < fieldColumns_.size() && fieldColumns_[field]) continue;
            if (fields[field].empty()) continue;
            refuse(Refusal(Why::strayField).onLine(record.line).with({field + 1}).quoting({excerpt(fields[field])}));
            stray = true;
        }
        if (stray) return;

        // With both file and slot captioned they find the row, and the key, if captioned, only has
        // to agree.
        const bool placed = fieldOf_[fileListed] && fieldOf_[slotListed];
        const std::optional<std::size_t> row = placed ? rowByPlace(record) : rowByKey(record);
        if (!row) return;
        if (const std::size_t first = listedOn_[*row]) {
            refuse(Refusal(Why::listedTwice)
                       .onLine(record.line)
                       .inColumn(std::string(listColumns[keyListed].caption))
                       .quoting({key(*row)})
                       .with({first}));
            return;
        }
        listedOn_[*row] = record.line;

        ActionEdit edit{record.line, *row, {}};
        // Every field with a column lies below captionedFields_, which the count check made sure
        // the line reaches, so fields[field] stays in range.
        for (std::size_t field = 0; field < fieldColumns_.size(); ++field) {
            if (!fieldColumns_[field]) continue;
            const Column& column = listColumns[*fieldColumns_[field]];
            if (column.kind == ColumnKind::damageType) edit.cells.push_back({*fieldColumns_[field], fields[field]});
            if (column.kind == ColumnKind::value) edit.cells.push_back({*fieldColumns_[field], valueText(fields[field])});
        }
        edits_.actions.push_back(std::move(edit));
    }

    // A spreadsheet in a locale that writes "1,5" for 1.5 separates its fields
    // with semicolons or tabs, so that a comma there can only be the decimal
    // one. A comma file has none in a value, nor a value with two marks.
    std::string valueText(const std::string& text) const {
        // With a semicolon or a tab, "1,5" becomes "1.5", while "1,234.5" (a point too) and
        // "1,2,3" (two commas) stay as they are; with commas nothing changes.
        if (separator_ == ',' || std::count(text.begin(), text.end(), ',') != 1 ||
            text.find('.') != std::string::npos) {
            return text;
        }
        std::string withPoint = text;
        withPoint[withPoint.find(',')] = '.';
        return withPoint;
    }

    // Only for a captioned column, on a line that passed the field count.
    const std::string& field(const CsvRecord& record, std::size_t column) const {
        return record.fields[*fieldOf_[column]];
    }

    std::string key(std::size_t row) const { return helper::actionKey(rows_[row].fileIndex, rows_[row].actIndex); }

    // The action in the line's file and slot, whose 动作序号 must be the same number.
    std::optional<std::size_t> rowByPlace(const CsvRecord& record) {
        // File and slot are both checked before either refusal returns, so a line with two bad
        // numbers gets two refusals. A captioned key is compared as a whole number, so "5" agrees
        // with the key "05".
        const std::string& fileText = field(record, fileListed);
        const std::string& slotText = field(record, slotListed);
        const auto file = wholeNumber(fileText);
        const auto slot = wholeNumber(slotText);
        if (!file) {
            refuse(Refusal(Why::notFileIndex)
                       .onLine(record.line)
                       .inColumn(std::string(listColumns[fileListed].caption))
                       .quoting({excerpt(fileText)}));
        }
        if (!slot) {
            refuse(Refusal(Why::notSlot)
                       .onLine(record.line)
                       .inColumn(std::string(listColumns[slotListed].caption))
                       .quoting({excerpt(slotText)}));
        }
        if (!file || !slot) return std::nullopt;
        const auto found = byPlace_.find({*file, *slot});
        if (found == byPlace_.end()) {
            refuse(Refusal(Why::noActionAt).onLine(record.line).quoting({*file, *slot}));
            return std::nullopt;
        }
        if (!fieldOf_[keyListed]) return found->second;
        const std::string& keyText = field(record, keyListed);
        if (wholeNumber(keyText) != wholeNumber(key(found->second))) {
            refuse(Refusal(Why::keyNotOfPlace)
                       .onLine(record.line)
                       .inColumn(std::string(listColumns[keyListed].caption))
                       .quoting({excerpt(keyText), *file, *slot, key(found->second)}));
            return std::nullopt;
        }
        return found->second;
    }

    // The action of the line's 动作序号 exactly; a lone 文件序号 or 实际动作序号
    // must agree with it.
    std::optional<std::size_t> rowByKey(const CsvRecord& record) {
        // Unlike rowByPlace, the key must match its text exactly, so "5" does not find "05" and
        // gets the leading-zero hint instead. Each captioned file or slot column is compared as a
        // whole number with the row's index, and every disagreement is refused before the line is
        // dropped.
        const std::string& keyText = field(record, keyListed);
        const auto found = byKey_.find(keyText);
        if (found == byKey_.end()) {
            refuse(withLeadingZeroHint(Refusal(Why::unknownActionKey)
                                           .onLine(record.line)
                                           .inColumn(std::string(listColumns[keyListed].caption))
                                           .quoting({excerpt(keyText)}),
                                       keyText));
            return std::nullopt;
        }
        const helper::ActionRow& row = rows_[found->second];
        bool agrees = true;
        for (const std::size_t column : {fileListed, slotListed}) {
            if (!fieldOf_[column]) continue;
            const bool file = column == fileListed;
            const int expected = file ? row.fileIndex : row.actIndex;
            const std::string& text = field(record, column);
            if (wholeNumber(text) == std::to_string(expected)) continue;
            refuse(withLeadingZeroHint(Refusal(file ? Why::keyNotOfFile : Why::keyNotOfSlot)
                                           .onLine(record.line)
                                           .inColumn(std::string(listColumns[column].caption))
                                           .quoting({excerpt(text), keyText})
                                           .with({static_cast<std::uint64_t>(expected)}),
                                       keyText));
            agrees = false;
        }
        if (!agrees) return std::nullopt;
        return found->second;
    }

    // Why a key may be unknown or belong to another action: a spreadsheet that
    // took it for a number and dropped its leading zero ("05" -> "5").
    Refusal withLeadingZeroHint(Refusal refusal, const std::string& keyText) const {
        // Only one lost zero is recognised: "5" gets the hint when a key "05" exists, but not when
        // only "005" does. The hint is also added when "5" names another action while "05" exists.
        if (helper::isDigitsOnly(keyText) && byKey_.count("0" + keyText)) {
            refusal.alsoSay(Refusal(Why::leadingZeroLost).quoting({keyText}));
        }
        return refusal;
    }

    // A reference: the rows must outlive the reader, as they do in readCsvEdits.
    const std::vector<helper::ActionRow>& rows_;
    std::map<std::string, std::size_t> byKey_;                         // action key -> row
    std::map<std::pair<std::string, std::string>, std::size_t> byPlace_;  // file index, slot -> row
    std::vector<std::size_t> listedOn_;                                // row -> line that listed it, 0: none
    std::array<std::optional<std::size_t>, listColumns.size()> fieldOf_{};  // column -> field of a line
    std::vector<std::optional<std::size_t>> fieldColumns_;              // field of a line -> column; none: no caption
    std::size_t captionedFields_ = 0;  // fields up to the last one with a caption
    char separator_ = ',';
    CsvEdits edits_;
};

}  // namespace

// The count grows with every refusal and the list only up to listedRefusals, so `empty` looks at
// the count.
void Refusals::add(Refusal refusal) {
    ++count;
    if (listed.size() < listedRefusals) listed.push_back(std::move(refusal));
}

Refusals mergeRefusals(const Refusals& first, const Refusals& second) {
    // The first listedRefusals of both lists together are among those each keeps.
    Refusals merged;
    merged.listed = first.listed;
    merged.listed.insert(merged.listed.end(), second.listed.begin(), second.listed.end());
    std::stable_sort(merged.listed.begin(), merged.listed.end(),
                     [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
    if (merged.listed.size() > listedRefusals) merged.listed.resize(listedRefusals);
    // The count sums all refusals, also those that neither list kept.
    merged.count = first.count + second.count;
    return merged;
}

CsvEdits readCsvEdits(std::string_view fileBytes, const std::vector<helper::ActionRow>& rows) {
    // The reader is a temporary, so `rows` need only live for the call.
    return EditReader(rows).read(fileBytes);
}

std::string excerpt(std::string_view text) {
    const Excerpt shown = excerptOf(text);
    // "..." is added only when the text was cut.
    return shown.cut ? shown.text + "..." : shown.text;
}

}  // namespace edits

// Records made of any bytes, written with csvLine, read back to the same
// records on the lines they were written to. The input spells the records:
// 0xFF ends a record, 0xFE ends a field, 0xFD stands for a UTF-8 byte-order
// mark, and every other byte is itself; an input whose first byte is odd gets
// a byte-order mark before its first line, as the list's CSV has. Every record
// has at least one field (an empty one when nothing is spelled).
//
// When the first byte has bit 1 set, every field is written as a list writes
// its cells, with the formula guard: then no field read back begins with =,
// +, -, @, a tab or a carriage return unless it is a number, and each one,
// taken without its guard, is the field that was written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "formula_guard.h"
#include "fuzz_support.h"

namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> recordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Fields> records;
    Fields fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        switch (data[i]) {
            case 0xFF:
                records.push_back(std::move(fields));
                fields.assign(1, "");
                break;
            case 0xFE: fields.emplace_back(); break;
            case 0xFD: fields.back() += edits::utf8ByteOrderMark; break;
            default: fields.back() += static_cast<char>(data[i]);
        }
    }
    if (fields.size() > 1 || !fields[0].empty()) records.push_back(std::move(fields));
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool marked = data[0] & 1;
    const bool guarded = data[0] & 2;
    const std::vector<Fields> records = recordsOf(data + 1, size - 1);

    std::string written(marked ? edits::utf8ByteOrderMark : "");
    std::size_t widest = 0;
    for (const Fields& fields : records) {
        Fields cells = fields;
        if (guarded) {
            for (std::string& cell : cells) cell = edits::withFormulaGuard(cell);
        }
        written += edits::csvLine(cells);
        widest = std::max(widest, fields.size());
    }
    const fuzz::ExactCopy text(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());

    fuzz::require(edits::detectSeparator(text.text()) == ',', "the separator found in written records is the comma");
    std::vector<edits::CsvRecord> read;
    try {
        edits::CsvReader reader(text.text(), ',', widest);  // the widest record is within the limit
        edits::CsvRecord record;
        while (reader.next(record)) read.push_back(record);
    } catch (const helper::Refused& error) {
        fuzz::fail("written records read back", std::string(error.what()) + " on line " +
                                                    std::to_string(error.refusal().line));
    }
    if (read.size() != records.size()) {
        fuzz::fail("written records read back as as many",
                   std::to_string(records.size()) + " written, " + std::to_string(read.size()) + " read");
    }
    if (guarded) {
        for (edits::CsvRecord& record : read) {
            for (std::string& field : record.fields) {
                if (!field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos &&
                    field.find_first_not_of("+-.0123456789eE") != std::string::npos) {
                    fuzz::fail("no guarded field read back is a formula", fuzz::visible(field));
                }
                field = std::string(edits::withoutFormulaGuard(field));
            }
        }
    }
    std::size_t line = 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (read[i].fields != records[i]) {
            fuzz::fail("written records read back to the same fields",
                       fuzz::visibleFields(records[i]) + " reads back as " + fuzz::visibleFields(read[i].fields));
        }
        if (read[i].line != line) {
            fuzz::fail("a record read back starts on the line it was written to",
                       "record " + std::to_string(i + 1) + " on line " + std::to_string(read[i].line) +
                           " for " + std::to_string(line));
        }
        for (const std::string& field : records[i]) line += fuzz::lineBreaks(field);
        ++line;
    }
    return 0;
}

#include "differences_text.h"

#include "text_table.h"

namespace cli {

namespace {

std::string hexBytes(const edits::Bytes& bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t byte : bytes) {
        if (!out.empty()) out += ' ';
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    }
    return out;
}

}  // namespace

std::string differencesText(const edits::Differences& differences) {
    std::vector<std::vector<std::string>> lines;
    for (const edits::FieldChange& change : differences.fields) {
        lines.push_back({change.key, change.name, change.caption, change.before, "->", change.after});
    }
    std::string out = layoutColumns(lines, {Align::left, Align::left, Align::left, Align::right});

    constexpr std::size_t shownBytes = 16;
    std::size_t changedBytes = 0;
    for (const edits::ByteChange& run : differences.bytes) {
        changedBytes += run.before.size();
        const std::string file = helper::collisionFileName(differences.weaponType, run.fileIndex);
        const std::size_t last = run.offset + run.before.size() - 1;
        out += file + ": " + (run.before.size() == 1 ? "byte " + std::to_string(run.offset)
                                                     : "bytes " + std::to_string(run.offset) + " to " +
                                                           std::to_string(last));
        out += " changed outside the editable fields";
        if (run.before.size() <= shownBytes) out += ": " + hexBytes(run.before) + " -> " + hexBytes(run.after);
        out += '\n';
    }
    for (const edits::LengthChange& length : differences.lengths) {
        out += helper::collisionFileName(differences.weaponType, length.fileIndex) + ": " + std::to_string(length.after) +
               " bytes long, the template " + std::to_string(length.before) + "\n";
    }

    if (differences.empty()) return "no differences\n";
    const std::size_t fields = differences.fields.size();
    out += std::to_string(fields) + (fields == 1 ? " changed field" : " changed fields");
    if (changedBytes) {
        out += ", " + std::to_string(changedBytes) + (changedBytes == 1 ? " changed byte" : " changed bytes") +
               " outside the editable fields";
    }
    if (!differences.lengths.empty()) {
        out += ", " + std::to_string(differences.lengths.size()) +
               (differences.lengths.size() == 1 ? " file of another length" : " files of another length");
    }
    return out + "\n";
}

}  // namespace cli

/*
 * Builds the text that `diff` prints from an edits::Differences. It lays the changed fields out as
 * aligned columns, adds one line per run of bytes changed outside the editable fields, then one
 * per file whose length differs from the template, and ends with a summary count. Every piece is
 * chosen between Chinese and English by `language`. The whole text is built in memory and returned
 * as one string.
 */
#include "differences_text.h"

#include "bidi_escapes.h"
#include "text_table.h"

namespace cli {

namespace {

// Each byte becomes two upper-case hex digits, and the bytes are separated by single spaces:
// {0x3A, 0x05} gives "3A 05".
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

std::string differencesText(const edits::Differences& differences, Language language) {
    const bool chinese = language == Language::chinese;
    // The Chinese unit is added as it is. The English unit is picked by number: 1 gives "1 changed
    // field", 2 gives "2 changed fields".
    const auto count = [chinese](std::size_t n, const char* chineseUnit, const char* one, const char* many) {
        return std::to_string(n) + (chinese ? std::string(chineseUnit) : std::string(n == 1 ? one : many));
    };
    std::vector<std::vector<std::string>> lines;
    for (const edits::FieldChange& change : differences.fields) {
        lines.push_back(
            {change.key, withBidiControlsEscaped(change.name), change.caption, change.before, "->", change.after});
    }
    // Each field row has six cells: key, name with bidi controls escaped, caption, old value,
    // "->", new value.
    std::string out = layoutColumns(lines, {Align::left, Align::left, Align::left, Align::right});

    // A run longer than this is reported by its range only. Its bytes are not listed, so a long
    // run cannot make the line huge.
    constexpr std::size_t shownBytes = 16;
    std::size_t changedBytes = 0;
    for (const edits::ByteChange& run : differences.bytes) {
        // The summary counts the bytes of every run, including runs too long to list.
        changedBytes += run.before.size();
        const std::string file = helper::collisionFileName(differences.weaponType, run.fileIndex);
        const std::string first = std::to_string(run.offset);
        // An inclusive range: offset 40 with 3 bytes shows "bytes 40 to 42". A run of one byte
        // shows "byte 40".
        const std::string last = std::to_string(run.offset + run.before.size() - 1);
        const bool one = run.before.size() == 1;
        if (chinese) {
            out += file + "：第 " + (one ? first : first + " 到 " + last) + " 字节在可修改字段之外被改动";
        } else {
            out += file + ": " + (one ? "byte " + first : "bytes " + first + " to " + last) +
                   " changed outside the editable fields";
        }
        if (run.before.size() <= shownBytes) {
            out += (chinese ? "：" : ": ") + hexBytes(run.before) + " -> " + hexBytes(run.after);
        }
        out += '\n';
    }
    for (const edits::LengthChange& length : differences.lengths) {
        const std::string file = helper::collisionFileName(differences.weaponType, length.fileIndex);
        out += chinese ? file + "：长 " + std::to_string(length.after) + " 字节，模板长 " +
                             std::to_string(length.before) + " 字节\n"
                       : file + ": " + std::to_string(length.after) + " bytes long, the template " +
                             std::to_string(length.before) + "\n";
    }

    // When the differences are empty, anything built above is dropped and only the short message
    // is returned, without the count line.
    if (differences.empty()) return chinese ? "没有差别\n" : "no differences\n";
    out += count(differences.fields.size(), " 个字段被改动", " changed field", " changed fields");
    // The byte part of the summary appears only when some byte changed. The length part below
    // appears only when some file's length differs.
    if (changedBytes) {
        out += chinese ? "，可修改字段之外有 " + std::to_string(changedBytes) + " 个字节被改动"
                       : ", " + count(changedBytes, "", " changed byte", " changed bytes") +
                             " outside the editable fields";
    }
    if (!differences.lengths.empty()) {
        out += chinese ? "，" + std::to_string(differences.lengths.size()) + " 个文件长度不同"
                       : ", " + count(differences.lengths.size(), "", " file of another length",
                                      " files of another length");
    }
    return out + "\n";
}

}  // namespace cli

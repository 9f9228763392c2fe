/*
 * Reads and writes CSV text with a chosen separator. CsvReader walks the text once, using pos_ for
 * the position and line_ for the line. It sends each field to quotedField or plainField, counts
 * lines so that a refusal can name the line a record starts on, and skips empty unquoted lines.
 * detectSeparator picks the separator from the first non-empty line. csvLine quotes any field that
 * the reader would otherwise split, skip or drop.
 */
#include "csv.h"

#include <array>

namespace edits {

namespace {

constexpr std::string_view separators = ",;\t";

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

bool needsQuotes(std::string_view field, bool onlyField) {
    if (onlyField && field.empty()) return true;  // else an empty line, which is no record
    if (field.substr(0, utf8ByteOrderMark.size()) == utf8ByteOrderMark) return true;  // else skipped at the start
    return field.find_first_of(",;\t\"\r\n") != std::string_view::npos;
}

}  // namespace

CsvReader::CsvReader(std::string_view text, char separator, std::size_t maxFields)
    : text_(text), separator_(separator), maxFields_(maxFields) {
    // A UTF-8 byte order mark is skipped only at the very start of the text.
    if (text_.substr(0, utf8ByteOrderMark.size()) == utf8ByteOrderMark) pos_ = utf8ByteOrderMark.size();
}

bool CsvReader::next(CsvRecord& record) {
    while (pos_ < text_.size()) {
        record.line = line_;
        std::size_t count = 0;
        bool quoted = false;
        for (;;) {
            // The check runs before each new field, so a record may hold up to maxFields_ fields.
            // With maxFields_ 3, the line "a,b,c,d" throws when its fourth field begins.
            if (count == maxFields_) {
                throw helper::Refused(helper::Refusal(helper::Why::csvTooManyFields).onLine(record.line).with({maxFields_}));
            }
            // Fields of the previous record are overwritten, keeping their storage.
            if (count == record.fields.size()) record.fields.emplace_back();
            std::string& field = record.fields[count++];
            field.clear();
            if (atQuote()) {
                quoted = true;
                quotedField(field);
            } else {
                plainField(field);
            }
            // A separator always starts another field, so a trailing "a," yields two fields, "a"
            // and "".
            if (pos_ < text_.size() && text_[pos_] == separator_) {
                ++pos_;
                continue;
            }
            skipLineBreak();  // or the end of the text
            break;
        }
        // Fields left over from a longer earlier record are dropped here.
        record.fields.resize(count);
        // Only a single unquoted empty field counts as an empty line. A line holding just "" is a
        // record with one empty field.
        const bool emptyLine = count == 1 && record.fields[0].empty() && !quoted;
        if (!emptyLine) return true;
    }
    return false;
}

bool CsvReader::atQuote() const { return pos_ < text_.size() && text_[pos_] == '"'; }
bool CsvReader::atLineBreak() const { return pos_ < text_.size() && isLineBreak(text_[pos_]); }

void CsvReader::skipLineBreak() {
    if (!atLineBreak()) return;
    // CRLF counts as one line break, and so does a lone CR or a lone LF.
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

void CsvReader::plainField(std::string& field) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != separator_ && !atLineBreak()) {
        // A quote inside an unquoted field is refused rather than kept as text.
        if (text_[pos_] == '"') throw helper::Refused(helper::Refusal(helper::Why::csvQuoteInside).onLine(line_));
        ++pos_;
    }
    field.assign(text_.substr(start, pos_ - start));
}

void CsvReader::quotedField(std::string& field) {
    const std::size_t startLine = line_;
    ++pos_;  // the opening quote
    for (;;) {
        const std::size_t quote = text_.find('"', pos_);
        if (quote == std::string_view::npos) throw helper::Refused(helper::Refusal(helper::Why::csvUnclosedQuote).onLine(startLine));
        // Line breaks inside are kept as they stand; only the line count needs their form.
        for (std::size_t i = pos_; i < quote; ++i) {
            // CRLF is counted once, at its LF. A CR is counted alone only when no LF follows it,
            // including when the closing quote follows it directly.
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == quote || text_[i + 1] != '\n'))) ++line_;
        }
        field.append(text_.substr(pos_, quote - pos_));
        pos_ = quote + 1;
        // Two quotes in a row stand for one literal quote, and the field goes on.
        if (pos_ < text_.size() && text_[pos_] == '"') {  // a doubled quote
            field += '"';
            ++pos_;
            continue;
        }
        break;  // the closing quote
    }
    // After the closing quote, only a separator, a line break or the end of the text may follow.
    if (pos_ < text_.size() && text_[pos_] != separator_ && !atLineBreak()) {
        throw helper::Refused(helper::Refusal(helper::Why::csvTextAfterQuote).onLine(line_));
    }
}

std::vector<CsvRecord> parseCsv(std::string_view text, char separator) {
    std::vector<CsvRecord> records;
    CsvReader reader(text, separator);
    CsvRecord record;
    while (reader.next(record)) records.push_back(record);
    return records;
}

char detectSeparator(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isLineBreak(text[i])) ++i;
    std::array<std::size_t, separators.size()> counts{};
    bool quoted = false;
    // The scan stops at the first line break outside quotes, so a quoted field that spans lines
    // stays within the first record.
    for (; i < text.size() && (quoted || !isLineBreak(text[i])); ++i) {
        if (text[i] == '"') quoted = !quoted;  // a doubled quote toggles twice
        if (quoted) continue;
        const std::size_t which = separators.find(text[i]);
        if (which != std::string_view::npos) ++counts[which];
    }
    // Ties go to the earlier separator in ",;\t". "a;b,c" counts one of each and gives ',', and a
    // line without any separator also gives ','.
    std::size_t best = 0;
    for (std::size_t k = 1; k < counts.size(); ++k) {
        if (counts[k] > counts[best]) best = k;
    }
    return separators[best];
}

std::string csvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += separator;
        const std::string& field = fields[i];
        if (!needsQuotes(field, fields.size() == 1)) {
            line += field;
            continue;
        }
        line += '"';
        for (char c : field) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    // Every line ends with CRLF, whatever breaks the input used.
    return line + "\r\n";
}

}  // namespace edits

#include "formula_guard.h"

#include "ascii.h"

namespace edits {

namespace {

bool startsFormula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r'; }

// A decimal number as spreadsheets read one: an optional sign, digits with
// an optional point (at least one digit), an optional exponent.
bool isNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && helper::isAsciiDigit(text[i])) ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Whether the text after any leading apostrophes would run as a formula.
// Looking past the apostrophes keeps the guard reversible: a text that begins
// with an apostrophe of its own is guarded exactly when the text after it is.
bool needsGuard(std::string_view text) {
    const std::size_t start = text.find_first_not_of('\'');
    if (start == std::string_view::npos) return false;
    const std::string_view rest = text.substr(start);
    return startsFormula(rest.front()) && !isNumber(rest);
}

}  // namespace

std::string withFormulaGuard(std::string_view text) {
    return needsGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view withoutFormulaGuard(std::string_view cell) {
    if (!cell.empty() && cell.front() == '\'' && needsGuard(cell.substr(1))) return cell.substr(1);
    return cell;
}

}  // namespace edits

/*
 * Orders a column's cell texts for the grid's header sorts. ColumnSorter::sort copies the column's
 * texts into cache_ in row order, gives each row its row number as key, and has the target sort
 * its rows with a Comparator. The target's comparisons come back through compare, which looks both
 * keys up with cached. The cache stays until the next sort replaces it.
 */
#include "sort_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ascii.h"

namespace lvGrid {

namespace {

// Only A to Z are folded; every other byte keeps its value.
unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// Case-insensitive byte order; when one text is a prefix of the other the shorter comes first, so
// "Abc" sorts before "abcd".
int compareText(std::string_view a, std::string_view b) noexcept {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = folded(a[i]);
        const unsigned char y = folded(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// " -1.5 " reads as -1.5: blanks are trimmed, one sign is allowed, then a digit or '.' must follow
// and from_chars must use up every remaining character, so "1,000", "1e400" (out of range) and
// "--1" are not numbers.
std::optional<double> readNumber(std::string_view text) noexcept {
    text = trimmed(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // from_chars would also read "inf" and "nan", and a second sign after "+".
    if (digits.empty() || !(helper::isAsciiDigit(digits.front()) || digits.front() == '.')) return std::nullopt;
    const bool negative = text.front() == '-';

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// Numbers come before non-numbers, and two non-numbers fall back to text order; the descending
// comparators swap the arguments, so there the non-numbers come first.
int compareNumber(std::string_view a, std::string_view b) noexcept {
    const std::optional<double> x = readNumber(a);
    const std::optional<double> y = readNumber(b);
    if (x && y) return (*x > *y) - (*x < *y);
    if (x || y) return x ? -1 : 1;
    return sign(compareText(a, b));
}

std::optional<Comparator> comparatorFor(std::string_view type, bool descending) {
    if (type == "num") return descending ? Comparator::cmpNumDesc : Comparator::cmpNum;
    if (type == "str") return descending ? Comparator::cmpStrDesc : Comparator::cmpStr;
    return std::nullopt;
}

// "3:num" gives column 3 with type "num"; the type is kept unchecked, and a column part that is
// empty, below 1, signed with '+' or followed by other characters before the colon is refused.
std::optional<std::pair<int, std::string>> parseSortEntry(std::string_view entry) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view number = entry.substr(0, colon);
    int column = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), column);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || column < 1) {
        return std::nullopt;
    }
    return std::make_pair(column, std::string(entry.substr(colon + 1)));
}

// Only a column showing the up arrow sorts descending, so the first click on a column ascends and
// later clicks alternate. The returned order holds, for each new position, the row number the row
// had before the sort; it is empty for a column out of range or an unknown type.
std::vector<int> ColumnSorter::sort(int column, std::string_view type, SortTarget& target) {
    if (column < 1 || column > target.columnCount()) return {};
    const bool descending = target.columnImage(column) == upArrow;

    const int rows = target.rowCount();
    cache_.clear();
    cache_.reserve(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        cache_.push_back(target.cellText(row, column));
        // The keys are 1-based row numbers matching cache_ positions, which cached relies on.
        target.setRowKey(row, row);
    }

    std::vector<int> order;
    if (const std::optional<Comparator> comparator = comparatorFor(type, descending)) {
        target.sortRows(*comparator);
        order.reserve(static_cast<std::size_t>(rows));
        for (int row = 1; row <= rows; ++row) order.push_back(static_cast<int>(target.rowKey(row)));
    }

    target.setColumnImage(column, descending ? downArrow : upArrow);
    if (column != lastSortInd_) target.setColumnImage(lastSortInd_, -1);
    lastSortInd_ = column;
    return order;
}

int ColumnSorter::compare(Comparator comparator, std::intptr_t a, std::intptr_t b) const noexcept {
    switch (comparator) {
    case Comparator::cmpStr: return compareText(cached(a), cached(b));
    case Comparator::cmpStrDesc: return compareText(cached(b), cached(a));
    case Comparator::cmpNum: return compareNumber(cached(a), cached(b));
    case Comparator::cmpNumDesc: return compareNumber(cached(b), cached(a));
    }
    return 0;
}

std::string_view ColumnSorter::cached(std::intptr_t key) const noexcept {
    if (key < 1 || static_cast<std::size_t>(key) > cache_.size()) return {};
    return cache_[static_cast<std::size_t>(key - 1)];
}

}  // namespace lvGrid

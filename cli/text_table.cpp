/*
 * Measures how many terminal cells UTF-8 text takes, and pads cells into columns by that width.
 * displayWidth decodes one character at a time with nextCharacter, then counts it as zero, two or
 * one cells by binary search in the two range tables. writeColumns asks for every row twice, first
 * to find each column's widest cell and then to build and hand on one padded line. layoutColumns
 * feeds it rows held in memory and collects the lines.
 */
#include "text_table.h"

#include <algorithm>
#include <cstdint>

namespace cli {

namespace {

struct Range {
    char32_t first, last;
};

// East Asian Width "W" and "F" blocks (Unicode 15), in ascending order.
constexpr Range wideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks and zero-width characters that commonly occur in names.
constexpr Range zeroWidthRanges[] = {
    {0x0300, 0x036F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
    const Range* end = ranges + N;
    // lower_bound finds the first range whose last is not below c, and c is in it only if its
    // first is not above c. For 0x4E2D, {0x4E00, 0x9FFF} is found and gives true. For 0x3040,
    // {0x3041, 0x33FF} is found but starts above it, so the result is false. The tables must stay
    // ascending and not overlapping.
    const Range* it = std::lower_bound(ranges, end, c, [](const Range& r, char32_t value) { return r.last < value; });
    return it != end && it->first <= c;
}

// Decodes one character at `text[i]` and advances `i`; a byte that does not
// start a valid sequence decodes as itself.
char32_t nextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    // The lead byte only chooses a length. A sequence cut off by the end of the text, or one with
    // a byte that is not 10xxxxxx after the lead, falls back to one byte.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > text.size() - i) length = 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) length = 1;
    }
    if (length == 1) return byte(i++);
    // 0x7F >> length keeps the lead's payload bits, 0x0F for three bytes: E4 B8 AD gives 0x4 << 12
    // | 0x38 << 6 | 0x2D = 0x4E2D.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (byte(i + k) & 0x3F);
    i += length;
    return c;
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        if (inRanges(zeroWidthRanges, c)) continue;
        width += inRanges(wideRanges, c) ? 2 : 1;
    }
    return width;
}

void writeColumns(std::size_t rowCount, const RowSource& rowAt, const std::vector<Align>& align,
                  const std::function<void(std::string_view)>& writeLine) {
    std::vector<std::string> cells;
    std::vector<std::size_t> widths;
    for (std::size_t row = 0; row < rowCount; ++row) {
        rowAt(row, cells);
        if (cells.size() > widths.size()) widths.resize(cells.size(), 0);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            widths[column] = std::max(widths[column], displayWidth(cells[column]));
        }
    }
    std::string line;
    for (std::size_t row = 0; row < rowCount; ++row) {
        rowAt(row, cells);
        line.clear();
        std::size_t length = 1;  // the line end
        for (std::size_t column = 0; column < cells.size(); ++column) length += 2 + widths[column] + cells[column].size();
        line.reserve(length);  // a line of a name of megabytes is made without growing by doubling
        for (std::size_t column = 0; column < cells.size(); ++column) {
            if (column) line += "  ";
            // This cannot go below zero as long as rowAt gives the same cells in both passes,
            // since widths holds the first pass's maximum.
            const std::size_t padding = widths[column] - displayWidth(cells[column]);
            const bool right = column < align.size() && align[column] == Align::right;
            if (right) line.append(padding, ' ');
            line += cells[column];
            if (!right) line.append(padding, ' ');
        }
        // Blanks at the end of the last cell's own text go too. For a line of no cells or only
        // blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole line is erased
        // before the line end.
        line.erase(line.find_last_not_of(' ') + 1);
        line += '\n';
        writeLine(line);
    }
}

std::string layoutColumns(const std::vector<std::vector<std::string>>& rows, const std::vector<Align>& align) {
    std::string out;
    writeColumns(
        rows.size(), [&rows](std::size_t row, std::vector<std::string>& cells) { cells = rows[row]; }, align,
        [&out](std::string_view line) { out += line; });
    return out;
}

}  // namespace cli

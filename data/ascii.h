// Character classes of the ASCII texts in files and cells, independent of the
// C library's locale.
#pragma once

#include <string_view>

namespace helper {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// True for a text of one or more decimal digits and nothing else.
constexpr bool isDigitsOnly(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!isAsciiDigit(c)) return false;
    }
    return true;
}

}  // namespace helper

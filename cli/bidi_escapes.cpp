#include "bidi_escapes.h"

#include <cstdint>

namespace cli {

namespace {

bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The character of the two- or three-byte UTF-8 sequence at `text[i]`, and
// its length; 0 for anything else (the controls all take two or three bytes).
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[i + k]); };
    const std::size_t left = text.size() - i;
    if (left >= 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80) {
        c = char32_t(byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        return 2;
    }
    if (left >= 3 && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80) {
        c = char32_t(byte(0) & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        return 3;
    }
    return 0;
}

}  // namespace

std::string withBidiControlsEscaped(std::string text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t copied = 0;  // text before this is in `out`
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = sequenceAt(text, i, c);
        if (length == 0 || !isBidiControl(c)) {
            i += length ? length : 1;
            continue;
        }
        out.append(text, copied, i - copied);
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        i += length;
        copied = i;
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

}  // namespace cli

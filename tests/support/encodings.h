// UTF-8 test texts re-encoded as a spreadsheet program may save them: UTF-16
// little-endian, and the Chinese Windows code page 936 through the platform's
// own converter (the reverse of the one under test).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include "utf16_win32.h"
#else
#include <iconv.h>
#endif

namespace testing_support {

// Without a byte-order mark; the text must be valid UTF-8.
inline std::string utf16LittleEndian(std::string_view utf8) {
    std::string out;
    // Each UTF-16 unit is written low byte first.
    const auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        i += length;
        // Code points above the Basic Multilingual Plane become a surrogate pair; for example
        // U+1F600 minus 0x10000 is 0xF600, which gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 =
        // 0xDE00.
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

inline std::string codePage936(std::string_view utf8) {
    if (utf8.empty()) return {};
#ifdef _WIN32
    const std::wstring wide = helper::widen(utf8);
    // The first call, with no buffer, only measures the output length.
    const int length = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                           nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr, nullptr);
    return out;
#else
    const iconv_t converter = iconv_open("CP936", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP936 converter");
    // Code page 936 takes at most two bytes per character, and every character takes at least one
    // UTF-8 byte, so twice the input is enough.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &next, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible to CP936");
    // The buffer is cut back to the bytes iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
#endif
}

}  // namespace testing_support

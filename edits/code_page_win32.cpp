#include <windows.h>

#include <climits>
#include <stdexcept>

#include "code_page.h"
#include "utf16_win32.h"

namespace edits {

std::optional<std::string> utf8FromCodePage936(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    if (bytes.size() > INT_MAX) throw helper::Refused(helper::Refusal(helper::Why::gbkNotConverted));
    constexpr UINT chinese = 936;
    const int size = static_cast<int>(bytes.size());
    // With MB_ERR_INVALID_CHARS a byte sequence the code page does not define
    // fails the call instead of becoming a replacement character.
    const int length = MultiByteToWideChar(chinese, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) {
        if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) return std::nullopt;
        throw helper::Refused(helper::Refusal(helper::Why::noGbkConverter));
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(chinese, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return helper::narrow(wide);
}

}  // namespace edits

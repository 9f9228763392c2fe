/*
 * Turns a Win32 error code into the system's message in UTF-8, with the code appended in brackets.
 */
#include "system_message_win32.h"

#include <windows.h>

#include "utf16_win32.h"

namespace helper {

std::string systemErrorText(unsigned long error) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates `message`, which must be released
    // with LocalFree. A length of 0 means the system has no text for the code.
    std::wstring text = length && message ? std::wstring(message, length) : std::wstring();
    if (message) LocalFree(message);
    // The trailing characters are stripped one at a time, so "Access denied.\r\n" becomes "Access
    // denied".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.' || text.back() == L'\x3002')) {  // 。
        text.pop_back();
    }
    const std::string code = "(" + std::to_string(error) + ")";
    return text.empty() ? code : narrow(text) + " " + code;
}

}  // namespace helper

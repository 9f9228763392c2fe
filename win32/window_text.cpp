/*
 * Reads a window's caption into a buffer of the reported length plus a terminator, then trims it
 * to the characters copied.
 */
#include <windows.h>

#include <algorithm>

#include "window_text.h"

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// Text on the system's clipboard, as UTF-16 (CF_UNICODETEXT), which every
// program reads and writes: spreadsheets put tab-separated cells there.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The clipboard's text; nothing when it holds none or cannot be opened.
std::optional<std::wstring> clipboardText(HWND owner);

// Puts `text` on the clipboard, in place of whatever it held; false when the
// clipboard cannot be opened or the memory cannot be had.
bool setClipboardText(HWND owner, const std::wstring& text);

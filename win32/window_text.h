// Texts of windows, in UTF-16 as the W functions give them; the program's
// UTF-8 texts cross over with helper::widen and helper::narrow.
#pragma once

#include <windows.h>

#include <string>

#include "utf16_win32.h"

using helper::narrow;
using helper::widen;

// The text (caption) of a window.
std::wstring windowText(HWND window);

// The one way the program shows a message: a modal box with the information
// icon, one OK button and the title "提示", brought to the front.
#pragma once

#include <windows.h>

#include <string_view>

// Returns when the user has closed the box. `owner` may be null (before the
// main window exists, or after it has gone).
void showMessageBox(HWND owner, std::string_view text);

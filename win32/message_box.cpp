/*
 * Widens the UTF-8 text and shows it in an information box.
 */
#include "message_box.h"

#include "window_text.h"

void showMessageBox(HWND owner, std::string_view text) {
    MessageBoxW(owner, widen(text).c_str(), L"提示", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

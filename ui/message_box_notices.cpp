#include "message_box_notices.h"

#include "text.h"

void MessageBoxNotices::notice(const std::string& text) {
    // Saved here as well as on deactivation: the box disables its owner,
    // and a system may take the focus from a disabled window first.
    focus_.save();
    MessageBoxW(owner_, widen(text).c_str(), L"提示", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    focus_.restore();
}

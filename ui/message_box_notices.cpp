#include "message_box_notices.h"

#include "message_box.h"

void MessageBoxNotices::notice(const std::string& text) {
    // Saved here as well as on deactivation: the box disables its owner,
    // and a system may take the focus from a disabled window first.
    focus_.save();
    showMessageBox(owner_, text);
    focus_.restore();
}

#include "message_box_notices.h"

#include "message_box.h"

void MessageBoxNotices::notice(const std::string& text) { showMessageBox(owner_, text); }

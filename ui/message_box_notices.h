#pragma once

#include <windows.h>

#include "focus_memory.h"
#include "grid_cells.h"

// Every message of the editor: a modal box owned by the main window, with the
// information icon, one OK button and the title "提示", brought to the front.
// The control that had the focus has it again when the box closes.
class MessageBoxNotices : public Notices {
public:
    MessageBoxNotices(HWND owner, FocusMemory& focus) : owner_(owner), focus_(focus) {}
    void notice(const std::string& text) override;

private:
    HWND owner_;
    FocusMemory& focus_;
};

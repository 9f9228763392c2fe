// The control of the main window that had the keyboard focus, given back
// when the window is active again, as dialogs do: after another program was
// in front (Alt+Tab), and after a modal message box of ours.
#pragma once

#include <windows.h>

class FocusMemory {
public:
    FocusMemory() = default;
    // `fallback` takes the focus when the remembered control cannot.
    FocusMemory(HWND window, HWND fallback) : window_(window), fallback_(fallback) {}

    void remember(HWND control) { saved_ = control; }
    // Remembers the window's control that has the focus now. When the focus
    // is outside the window, the last one remembered stays: a window whose
    // message box opens may have lost the focus before it is deactivated.
    void save();
    // While the window is the active one, gives the remembered control the
    // focus back; one that is gone, hidden or disabled meanwhile (an editor
    // that closed) leaves it to the fallback.
    void restore() const;

private:
    HWND window_ = nullptr;
    HWND fallback_ = nullptr;
    HWND saved_ = nullptr;
};

/*
 * Saves the window's focused child and gives the focus back to it, or to the fallback, but only
 * while the window is the active one.
 */
#include "focus_memory.h"

void FocusMemory::save() {
    const HWND focus = GetFocus();
    if (focus && window_ && IsChild(window_, focus)) saved_ = focus;
}

void FocusMemory::restore() const {
    if (!window_ || GetActiveWindow() != window_) return;
    const auto canTakeIt = [this](HWND control) {
        return control && IsWindow(control) && IsChild(window_, control) && IsWindowVisible(control) &&
               IsWindowEnabled(control);
    };
    // The fallback is tried only when the saved control fails these checks.
    if (canTakeIt(saved_)) {
        SetFocus(saved_);
    } else if (canTakeIt(fallback_)) {
        SetFocus(fallback_);
    }
}

// A tip shown beside a cell the pointer rests on: a tracking tooltip of the
// common controls, placed and shown by its owner, made at its first use.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace lvGrid {

class CellTip {
public:
    explicit CellTip(HWND owner) : owner_(owner) {}
    CellTip(const CellTip&) = delete;
    CellTip& operator=(const CellTip&) = delete;
    ~CellTip();

    // Shows `text` with its top left at `screen`; false when the system
    // refuses the tooltip.
    bool show(const std::wstring& text, POINT screen);
    void hide();
    bool shown() const { return shown_; }
    const std::wstring& text() const { return text_; }
    // The tooltip window; null until the first tip.
    HWND window() const { return tip_; }

private:
    bool create();
    TTTOOLINFOW tool() const;

    HWND owner_;
    HWND tip_ = nullptr;
    bool shown_ = false;
    std::wstring text_;  // the tooltip keeps a pointer to it
};

}  // namespace lvGrid

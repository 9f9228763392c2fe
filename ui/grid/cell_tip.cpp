/*
 * Creates the tracking tooltip on the first show, registers its single tool, then shows and hides
 * it by switching tracking on and off. tool() rebuilds the same description on each call, pointing
 * at text_, so the owner and id 1 match in every message to the tooltip.
 */
#include "cell_tip.h"

#include <commctrl.h>

namespace lvGrid {

CellTip::~CellTip() {
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
}

TTTOOLINFOW CellTip::tool() const {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = owner_;
    info.uId = 1;
    info.lpszText = const_cast<wchar_t*>(text_.c_str());
    return info;
}

bool CellTip::create() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner_, GWLP_HINSTANCE));
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, instance,
                           nullptr);
    if (!tip_) return false;
    TTTOOLINFOW info = tool();
    // A tooltip without its tool can show nothing: it is destroyed, and the next show tries again
    // from the start.
    if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
        DestroyWindow(tip_);
        tip_ = nullptr;
        return false;
    }
    return true;
}

bool CellTip::show(const std::wstring& text, POINT screen) {
    if (!tip_ && !create()) return false;
    // text_ is set before tool() so the update points the tooltip at the new text.
    text_ = text;
    TTTOOLINFOW info = tool();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    shown_ = true;
    return true;
}

void CellTip::hide() {
    // Hiding before the first tip, or hiding twice, does nothing.
    if (!tip_ || !shown_) return;
    TTTOOLINFOW info = tool();
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    shown_ = false;
}

}  // namespace lvGrid

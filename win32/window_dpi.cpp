/*
 * Answers DPI questions for windows through user32's per-DPI functions where the running system
 * has them, and through screen-wide values where it does not. Each function looks its user32 entry
 * up once, on its first call, and keeps the result in a function-local static. screenDpi is the
 * shared fallback: windowDpi uses it directly, and nonClientMetricsForDpi uses it to rescale fonts
 * when the system only gives metrics at its own DPI.
 */
#include "window_dpi.h"

#include <initializer_list>

#include "dpi_scale.h"
#include "system_library_win32.h"

namespace {

// A function of user32 that older systems lack, or null there.
template <typename Function>
Function fromUser32(const char* name) {
    return helper::systemFunction<Function>(L"user32.dll", name);
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

}  // namespace

int windowDpi(HWND window) {
    static const auto getDpiForWindow = fromUser32<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // A zero answer falls through to the screen DPI, as does a null window.
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return screenDpi();
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // When no screen DC is available, or it reports a non-positive value, the result is
    // defaultDpi.
    return dpi > 0 ? dpi : defaultDpi;
}

void adjustWindowRectForDpi(RECT& rect, DWORD style, DWORD extendedStyle, int dpi) {
    static const auto adjustForDpi = fromUser32<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    // The failed per-DPI call may have changed rect, so the fallback starts again from this saved
    // client rectangle.
    const RECT client = rect;
    if (adjustForDpi && adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi))) return;
    rect = client;
    // The frame at the screen's DPI, the only one such a system has.
    AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
}

bool nonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) {
    static const auto forDpi = fromUser32<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    metrics = {};
    metrics.cbSize = sizeof metrics;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) return true;
    // Without it the system gives its sizes at the screen's DPI.
    metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    const int screen = screenDpi();
    if (screen != dpi) {
        for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                               &metrics.lfStatusFont, &metrics.lfMessageFont}) {
            // For example, an lfHeight of -12 with a screen of 96 and a dpi of 144 becomes
            // MulDiv(-12, 144, 96) = -18, and the sign is kept.
            font->lfHeight = MulDiv(font->lfHeight, dpi, screen);
        }
    }
    return true;
}

int systemMetricForDpi(int index, int dpi) {
    static const auto forDpi = fromUser32<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    // Where the per-DPI function is missing, dpi is ignored.
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

// The main window repaints cleanly: what it shows after a scroll or a resize
// is what a full repaint of it shows, with no trace of where a control or an
// editor was before.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editor_window.h"

namespace {

// The pixels of a window's client area on screen once its painting has come
// through: the same in two looks apart.
int pixelsThatDiffer(const gui::ScreenImage& a, const gui::ScreenImage& b, const RECT& screen) {
    int differing = 0;
    for (LONG y = screen.top; y < screen.bottom; ++y) {
        for (LONG x = screen.left; x < screen.right; ++x) differing += a.at({x, y}) != b.at({x, y});
    }
    return differing;
}

RECT clientOnScreen(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

gui::ScreenImage settledImage(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const RECT screen = clientOnScreen(window);
    gui::ScreenImage last(screen);
    for (int look = 0; look < 50; ++look) {
        gui::pumpUntil([] { return false; }, gui::Limit{40});
        gui::ScreenImage now(screen);
        if (pixelsThatDiffer(last, now, screen) == 0) return now;
        last = now;
    }
    return last;
}

// How many pixels of the window a full repaint of it changes.
int pixelsARepaintChanges(HWND window) {
    const gui::ScreenImage shown = settledImage(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const gui::ScreenImage repainted = settledImage(window);
    return pixelsThatDiffer(shown, repainted, clientOnScreen(window));
}

TEST_F(Window, ACombosRowScrolledAwayByTheWheelLeavesNoCopyOfTheCombo) {
    loadGreatSword();
    openComboOn(10);
    gui::wheel(list(), cellCentre(20, 6), -1);
    ASSERT_TRUE(gui::pumpUntil([&] { return !IsWindowVisible(combo()); }));
    ASSERT_GT(ListView_GetTopIndex(list()), 0);
    EXPECT_EQ(pixelsARepaintChanges(list()), 0);

    // Nor does the window's next resize bring one back.
    RECT frame{0, 0, 900, 640};
    AdjustWindowRectEx(&frame, GetWindowLongW(editor->window(), GWL_STYLE), FALSE, 0);
    SetWindowPos(editor->window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(pixelsARepaintChanges(list()), 0);
}

TEST_F(Window, AResizeLeavesNoOldFrameOrFieldBehind) {
    loadGreatSword();
    for (const SIZE size : {SIZE{1000, 700}, SIZE{900, 600}, SIZE{800, 560}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        RECT frame{0, 0, size.cx, size.cy};
        AdjustWindowRectEx(&frame, GetWindowLongW(editor->window(), GWL_STYLE), FALSE, 0);
        SetWindowPos(editor->window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(pixelsARepaintChanges(editor->window()), 0);
    }
}

}  // namespace

// Where the keyboard focus goes in the main window: to the grid whenever an
// editor closes while it has the focus, so that no key lands in a hidden
// editor, and back to the control that had it after a message box and after
// another program was in front.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor_window.h"
#include "real_keys.h"

namespace {

// The focus is on `control` or inside it (the selector's edit field).
bool focusIn(HWND control) {
    const HWND focus = GetFocus();
    return focus && (focus == control || IsChild(control, focus));
}

using testing_support::Bytes;
using testing_support::templateBytes;

class Focus : public Window {
protected:
    int selectedRow() const { return ListView_GetNextItem(list(), -1, LVNI_SELECTED) + 1; }
    int focusedRow() const { return ListView_GetNextItem(list(), -1, LVNI_FOCUSED) + 1; }
    HWND comboField() const {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo(), &info);
        return info.hwndItem;
    }
    // A click into the open combo's field, which takes the focus there.
    void focusComboField() {
        RECT field{};
        GetClientRect(comboField(), &field);
        gui::click(comboField(), gui::centre(field));
        ASSERT_TRUE(gui::pumpUntil([&] { return GetFocus() == comboField(); }));
    }
    void reloadAsItsCommandRunsIt() {
        HWND reload = editor->control(Control::btn_reload);
        SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(reload), BN_CLICKED),
                     reinterpret_cast<LPARAM>(reload));
    }
    // The window goes behind another program's and comes to the front again,
    // as with Alt+Tab, without anyone setting its focus.
    void switchAwayAndBack() {
        const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                           nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(other);
        ASSERT_TRUE(gui::activate(other));
        SetForegroundWindow(editor->window());
        ASSERT_TRUE(gui::pumpUntil([&] { return GetForegroundWindow() == editor->window(); }));
        ASSERT_TRUE(gui::settle());
        DestroyWindow(other);
    }
};

// A new user's keys after choosing a damage type: Enter closes the combo, the
// arrows move in the grid and a letter seeks a row, and nothing of it
// reaches the cell.
TEST_F(Focus, KeysAfterTheCombosEnterGoToTheGrid) {
    RealKeys keys;
    loadGreatSword();
    openComboOn(2);  // action 01, slot 1 of wp00.col
    chooseWithTheMouse(1);
    ASSERT_EQ(GetFocus(), comboField());
    ASSERT_TRUE(keys.enter(editor->window()));
    EXPECT_FALSE(IsWindowVisible(combo()));
    EXPECT_EQ(GetFocus(), list());

    gui::pressKey(VK_DOWN);
    gui::pressKey(VK_DOWN);
    gui::typeText(L"x");
    ASSERT_TRUE(gui::settle());
    EXPECT_EQ(selectedRow(), 4);
    EXPECT_EQ(cell(2, 4), L"打击");
    EXPECT_EQ(cell(3, 4), L"切断");

    EXPECT_EQ(clickForMessage(Control::btn_out), L"导出成功，在程序运行目录下的out文件夹");
    Bytes expected = templateBytes(0);
    expected[3906] = 2;  // slot 1's damage byte: 3685 + 217 + 4
    EXPECT_EQ(exported(0), expected);
    EXPECT_EQ(exported(1), templateBytes(1));
}

TEST_F(Focus, EveryWayTheComboClosesWithTheFocusLeavesItOnTheGrid) {
    RealKeys keys;
    const auto comboClosed = [&] { return !IsWindowVisible(combo()); };
    const struct {
        const char* way;
        std::function<void()> close;
        std::function<bool()> closed;
        int selected;  // the row selected afterwards
        bool writes;   // the way commits a choice into the cell
    } ways[] = {
        {"Enter", [&] { ASSERT_TRUE(keys.enter(editor->window())); }, comboClosed, 3, false},
        {"a list choice and Enter", [&] {
             chooseWithTheMouse(2);
             ASSERT_TRUE(keys.enter(editor->window()));
         }, comboClosed, 3, true},
        {"a second click on its row", [&] { gui::click(list(), cellCentre(3, 9)); }, comboClosed, 3, false},
        // That row's combo opens instead.
        {"a click on another row", [&] { gui::click(list(), cellCentre(6, 3)); },
         [&] { return editor->state().rowN == 6; }, 6, false},
        {"a reload", [&] { reloadAsItsCommandRunsIt(); }, comboClosed, 0, false},
        {"the wheel", [&] { gui::wheel(list(), cellCentre(8, 6), -1); }, comboClosed, 3, false},
    };
    loadGreatSword();
    const auto templates = dataCells();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        reloadAsItsCommandRunsIt();
        openComboOn(3);
        focusComboField();
        way.close();
        ASSERT_TRUE(gui::pumpUntil(way.closed));
        ASSERT_TRUE(gui::settle());
        EXPECT_EQ(GetFocus(), list());
        EXPECT_EQ(selectedRow(), way.selected);
        if (way.selected != 0) {
            EXPECT_EQ(focusedRow(), way.selected);
        }
        // Typed now, a digit seeks no row and changes no cell.
        gui::typeText(L"7");
        ASSERT_TRUE(gui::settle());
        EXPECT_EQ(selectedRow(), way.selected);
        auto expected = templates;
        if (way.writes) expected[2][4 - 2] = L"弹";
        EXPECT_EQ(dataCells(), expected);
    }
}

TEST_F(Focus, EveryWayTheEditBoxClosesWithTheFocusLeavesItOnTheGrid) {
    const struct {
        const char* way;
        std::function<void()> close;
        int selected;
    } ways[] = {
        {"Enter", [&] { gui::pressKey(VK_RETURN); }, 5},
        // Not held by the box, the click reaches the list and selects its row.
        {"a click outside", [&] { gui::click(list(), cellCentre(9, 3)); }, 9},
        {"a scroll", [&] { SendMessageW(list(), WM_VSCROLL, SB_LINEDOWN, 0); }, 5},
        {"the wheel", [&] { gui::wheel(list(), cellCentre(9, 6), -1); }, 5},
        {"a reload", [&] { reloadAsItsCommandRunsIt(); }, 0},
    };
    loadGreatSword();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        reloadAsItsCommandRunsIt();
        openEditBox(5, 7);
        ASSERT_EQ(GetFocus(), grid().editBox());
        way.close();
        ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen(); }));
        ASSERT_TRUE(gui::settle());
        EXPECT_EQ(GetFocus(), list());
        EXPECT_EQ(selectedRow(), way.selected);
        if (way.selected != 0) {
            EXPECT_EQ(focusedRow(), way.selected);
        }
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(Focus, AMessageBoxGivesTheFocusBackToTheButtonThatOpenedIt) {
    for (Control button : {Control::btn_reload, Control::btn_out}) {
        SCOPED_TRACE(static_cast<int>(button));
        boxes.clear();
        SetFocus(editor->control(button));
        gui::pressKey(VK_SPACE);  // 请选择武器类型, 列表为空
        ASSERT_TRUE(gui::pumpUntil([&] { return boxes.lastClosed(); }));
        ASSERT_TRUE(gui::settle());
        EXPECT_EQ(GetFocus(), editor->control(button));
    }
}

TEST_F(Focus, ComingBackToTheWindowGivesTheFocusBackToWhereItWas) {
    loadGreatSword();
    SetFocus(selector());
    switchAwayAndBack();
    EXPECT_TRUE(focusIn(selector()));

    SetFocus(list());
    switchAwayAndBack();
    EXPECT_EQ(GetFocus(), list());

    openComboOn(2);
    focusComboField();
    switchAwayAndBack();
    EXPECT_EQ(GetFocus(), comboField());
    EXPECT_TRUE(IsWindowVisible(combo()));

    // Closed meanwhile, the combo leaves the focus to the grid.
    focusComboField();
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(gui::activate(other));
    reloadAsItsCommandRunsIt();
    SetForegroundWindow(editor->window());
    ASSERT_TRUE(gui::pumpUntil([&] { return GetForegroundWindow() == editor->window(); }));
    DestroyWindow(other);
    EXPECT_EQ(GetFocus(), list());
}

TEST(FocusAtStart, TheSelectorHasIt) {
    testing_support::TempFolders temp;
    const auto editor = MainWindow::start(GetModuleHandleW(nullptr), temp.folders);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(gui::pumpUntil([&] { return focusIn(editor->control(Control::cb_type)); }));
}

}  // namespace

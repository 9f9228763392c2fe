// The workbench in the real window, driven by real keys and clicks: the
// current cell and editing from the keyboard, finding a row by typing, marked
// cells and their tips, undo and redo, and the clipboard with a spreadsheet.
// Each way ends in an export whose bytes are what was done.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "clipboard_text.h"
#include "editor_window.h"
#include "float32.h"
#include "window_text.h"

namespace {

using testing_support::Bytes;
using testing_support::templateBytes;

constexpr std::size_t table0 = 3685;  // wp00.col's record table
constexpr std::size_t record = 217;

class Workbench : public Window {
protected:
    // A key with Ctrl (and Shift) held.
    static void chord(WORD key, bool shift = false) {
        gui::keyDown(VK_CONTROL);
        if (shift) gui::keyDown(VK_SHIFT);
        gui::pressKey(key);
        if (shift) gui::keyUp(VK_SHIFT);
        gui::keyUp(VK_CONTROL);
    }
    std::pair<int, int> current() const { return grid().currentCell(); }
    int focusedRow() const { return ListView_GetNextItem(list(), -1, LVNI_FOCUSED) + 1; }
    void exportSucceeds() { ASSERT_EQ(clickForMessage(Control::btn_out), L"导出成功，在程序运行目录下的out文件夹"); }
    float exportedValue(int slot, std::size_t offset) const {
        return helper::loadFloat32(exported(0).data() + table0 + record * static_cast<std::size_t>(slot) + offset);
    }
    std::uint8_t exportedDamage(int slot) const {
        return exported(0)[table0 + record * static_cast<std::size_t>(slot) + 4];
    }
};

TEST_F(Workbench, TheKeyboardMovesTheCurrentCellAndEditsItEveryWay) {
    loadGreatSword();
    ASSERT_EQ(GetFocus(), list());
    EXPECT_EQ(current(), std::make_pair(1, 2));
    gui::pressKey(VK_LEFT);  // stays on the action number
    for (int i = 0; i < 3; ++i) gui::pressKey(VK_RIGHT);
    ASSERT_TRUE(gui::settle());
    EXPECT_EQ(current(), std::make_pair(1, 5));

    // A character typed opens the box with it alone.
    gui::typeText(L"2");
    ASSERT_TRUE(gui::pumpUntil([&] { return editBoxOpen(); }));
    gui::typeText(L"50");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(1, 5) == L"250"; }));
    EXPECT_EQ(GetFocus(), list());

    // F2 opens it on the cell's text, all of it selected.
    gui::pressKey(VK_DOWN);
    gui::pressKey(VK_RIGHT);
    gui::pressKey(VK_F2);
    ASSERT_TRUE(gui::pumpUntil([&] { return editBoxOpen(); }));
    EXPECT_EQ(textOf(grid().editBox()), L"1");
    gui::typeText(L"1.5");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(2, 6) == L"1.5"; }));

    // Enter on the damage type opens its combo, as a click on an armed row does.
    gui::pressKey(VK_LEFT);
    gui::pressKey(VK_LEFT);
    ASSERT_TRUE(gui::settle());
    EXPECT_EQ(current(), std::make_pair(2, 4));
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return IsWindowVisible(combo()) && IsChild(combo(), GetFocus()); }));
    gui::typeText(L"弹");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !IsWindowVisible(combo()); }));
    EXPECT_EQ(cell(2, 4), L"弹");
    EXPECT_EQ(GetFocus(), list());

    exportSucceeds();
    EXPECT_EQ(exportedValue(0, 8), 250.0f);
    EXPECT_EQ(exportedValue(1, 16), 1.5f);
    EXPECT_EQ(exportedDamage(1), 3);
}

// A row whose selection was set by the grid (after its box closed) and moved
// on by a key keeps no trace of the highlight, not even in the margin left of
// its first visible column.
TEST_F(Workbench, ARowLeftByTheSelectionKeepsNoHighlight) {
    loadGreatSword();
    openEditBox(3, 5);
    gui::typeText(L"70");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(3, 5) == L"70"; }));
    gui::pressKey(VK_DOWN);
    gui::pressKey(VK_DOWN);
    ASSERT_TRUE(gui::pumpUntil([&] { return focusedRow() == 5; }));
    UpdateWindow(list());
    RECT row = cellRect(3, 2);
    row.left = 0;
    MapWindowPoints(list(), nullptr, reinterpret_cast<POINT*>(&row), 2);
    const gui::ScreenImage image(row);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    int highlighted = 0;
    for (LONG y = row.top; y < row.bottom; ++y) {
        for (LONG x = row.left; x < row.right; ++x) highlighted += image.at({x, y}) == highlight;
    }
    EXPECT_EQ(highlighted, 0);
}

TEST_F(Workbench, TypingOnTheActionNumberOrTheNameFindsTheRow) {
    loadGreatSword();
    gui::typeText(L"045");
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(focusedRow(), 2) == L"045"; }));
    ASSERT_TRUE(gui::settle());
    Sleep(1200);  // the list forgets what was typed after a pause
    gui::typeText(L"冲撞攻击1");
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(focusedRow(), 3) == L"冲撞攻击1"; }));
    EXPECT_FALSE(editBoxOpen());
}

TEST_F(Workbench, AnEditedCellIsMarkedBoldInItsColourWithTheTemplatesValueAsItsTip) {
    loadGreatSword();
    // Row 1 gets its own template's text back, row 2 the same text over another.
    for (const int row : {1, 2}) {
        openEditBox(row, 5);
        gui::typeText(L"48");
        gui::pressKey(VK_RETURN);
        ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(row, 5) == L"48"; }));
    }
    SetFocus(selector());  // no selection drawn over the rows
    ASSERT_TRUE(gui::pumpUntil([&] { return GetFocus() == selector() || IsChild(selector(), GetFocus()); }));
    UpdateWindow(list());
    const auto ink = [&](int row, bool markColour) {
        RECT rect = cellRect(row, 5);
        MapWindowPoints(list(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
        const gui::ScreenImage image(rect);
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y) {
            for (LONG x = rect.left; x < rect.right; ++x) {
                const COLORREF pixel = image.at({x, y});
                const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
                // Ink as the darkest channel tells it, the same for black
                // and for the mark colour.
                const int ink = 255 - std::min({r, g, b});
                const bool mark = r > g + 60 && r > b + 60;
                count += markColour ? mark : ink;
            }
        }
        return count;
    };
    EXPECT_EQ(ink(1, true), 0);
    EXPECT_GT(ink(2, true), 0);
    // Bold: the same text has more ink where it is marked.
    EXPECT_GT(ink(2, false), ink(1, false) * 5 / 4);

    gui::moveTo(list(), cellCentre(2, 5));
    ASSERT_TRUE(gui::pumpUntil([&] { return grid().tip().shown(); }));
    EXPECT_EQ(grid().tip().text(), L"模板值：26");
    gui::moveTo(list(), cellCentre(1, 5));
    ASSERT_TRUE(gui::pumpUntil([&] { return !grid().tip().shown(); }));
    ASSERT_TRUE(gui::settle());
    Sleep(700);  // longer than a hover takes
    ASSERT_TRUE(gui::settle());
    EXPECT_FALSE(grid().tip().shown());  // an unmarked cell has none

    exportSucceeds();
    EXPECT_EQ(exportedValue(0, 8), 48.0f);
    EXPECT_EQ(exportedValue(1, 8), 48.0f);
}

TEST_F(Workbench, UndoAndRedoWorkFromEveryControlAndAcrossAReload) {
    loadGreatSword();
    openEditBox(3, 5);
    gui::typeText(L"70");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(3, 5) == L"70"; }));
    openEditBox(4, 5);
    gui::typeText(L"80");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen() && cell(4, 5) == L"80"; }));

    // Inside the open box Ctrl+Z is the box's own.
    openEditBox(5, 5);
    gui::typeText(L"9");
    chord('Z');
    ASSERT_TRUE(gui::settle());
    EXPECT_TRUE(editBoxOpen());
    EXPECT_EQ(cell(4, 5), L"80");
    gui::pressKey(VK_ESCAPE);
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen(); }));

    SetFocus(selector());
    chord('Z');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(4, 5) == L"16"; }));
    SetFocus(editor->control(Control::btn_out));
    chord('Z');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(3, 5) == L"38"; }));
    SetFocus(list());
    chord('Y');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(3, 5) == L"70"; }));
    chord('Z', true);
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(4, 5) == L"80"; }));

    // A reload takes the edits away; its undo brings them back, with the family.
    HWND reload = editor->control(Control::btn_reload);
    RECT button{};
    GetClientRect(reload, &button);
    gui::click(reload, gui::centre(button));
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(3, 5) == L"38" && cell(4, 5) == L"16"; }));
    chord('Z');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(3, 5) == L"70" && cell(4, 5) == L"80"; }));
    EXPECT_EQ(editor->selectedFamily(), "大剑");

    exportSucceeds();
    EXPECT_EQ(exportedValue(2, 8), 70.0f);
    EXPECT_EQ(exportedValue(3, 8), 80.0f);
}

TEST_F(Workbench, CopyAndPasteWithASpreadsheet) {
    loadGreatSword();
    // The row of the current cell on its action number, under its captions.
    for (int i = 0; i < 2; ++i) gui::pressKey(VK_DOWN);
    chord('C');
    ASSERT_TRUE(gui::settle());
    EXPECT_EQ(clipboardText(editor->window()).value_or(L""),
              L"动作序号\t招式名称\t伤害类型\t动作值\t物理倍率\t属性倍率\t异常属性倍率\t眩晕值\t夺取耐力值\t骑乘值\t文件序号\t"
              L"实际动作序号\r\n02\t上捞斩\t切断\t38\t1\t1\t1\t0\t0\t0\t0\t2\r\n");

    // A block from a spreadsheet, from the current cell right and down.
    for (int i = 0; i < 3; ++i) gui::pressKey(VK_RIGHT);
    ASSERT_TRUE(setClipboardText(editor->window(), L"60\t1.25\r\n70\t\r\n"));
    chord('V');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(3, 5) == L"60" && cell(4, 5) == L"70"; }));
    EXPECT_EQ(cell(3, 6), L"1.25");
    EXPECT_EQ(cell(4, 6), L"");

    // A list by action, wherever the current cell is; one undo takes it back.
    ASSERT_TRUE(setClipboardText(editor->window(), L"动作序号\t动作值\r\n04\t\"88\"\r\n"));
    chord('V');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(5, 5) == L"88"; }));
    chord('Z');
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(5, 5) == L"48"; }));

    // A block that does not fit is refused with why, and changes nothing.
    const auto before = dataCells();
    for (int i = 0; i < 6; ++i) gui::pressKey(VK_RIGHT);  // 骑乘值
    ASSERT_TRUE(setClipboardText(editor->window(), L"1\t2\r\n"));
    boxes.clear();
    chord('V');
    ASSERT_TRUE(gui::pumpUntil([&] { return !boxes.boxes().empty(); }));
    EXPECT_EQ(narrow(boxes.boxes().back().text),
              "无法粘贴：要粘贴的内容有 2 列，从第 11 列开始会超出最后一列“骑乘值”");
    EXPECT_EQ(dataCells(), before);

    SetFocus(list());
    openEditBox(4, 6);
    gui::typeText(L"1");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen(); }));
    exportSucceeds();
    EXPECT_EQ(exportedValue(2, 8), 60.0f);
    EXPECT_EQ(exportedValue(2, 16), 1.25f);
    EXPECT_EQ(exportedValue(3, 8), 70.0f);
    EXPECT_EQ(exportedValue(4, 8), 48.0f);
}

// The box holds no mouse capture: a press that takes no focus (the caption)
// writes it all the same, and that press does what it does.
TEST_F(Workbench, APressOnTheCaptionWritesTheOpenBox) {
    loadGreatSword();
    openEditBox(2, 7);
    EXPECT_EQ(GetCapture(), nullptr);
    gui::typeText(L"3");
    RECT frame{};
    GetWindowRect(editor->window(), &frame);
    SetCursorPos(frame.left + 200, frame.top + 8);
    INPUT press[2]{};
    for (INPUT& input : press) input.type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
    ASSERT_TRUE(gui::pumpUntil([&] { return !editBoxOpen(); }));
    EXPECT_EQ(cell(2, 7), L"3");
    exportSucceeds();
    EXPECT_EQ(exportedValue(1, 20), 3.0f);
}

}  // namespace

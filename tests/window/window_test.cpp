// The editor's main window under real input: the window as it starts, the
// family selector, export and the single-instance guard.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_executable.h"
#include "editor_window.h"
#include "file_io.h"
#include "single_instance.h"
#include "window_text.h"

namespace {

using testing_support::Bytes;
using testing_support::templateBytes;

namespace fs = std::filesystem;

// EqualRect returns a BOOL, so it is compared with FALSE to give a bool.
bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Prints the rectangle as "left,top,right,bottom" for failure output; for example {16, 96, 784,
// 536} becomes "16,96,784,536".
std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// Checks the window the fixture started, before any load: the captions, the selector's 14 families
// in order with none chosen, and an empty grid.
TEST_F(Window, StartsWithItsCaptionsTheFamiliesAndAnEmptyGrid) {
    EXPECT_EQ(textOf(editor->window()), L"Brakvell-招式编辑器v0.1 by tessaly");
    EXPECT_EQ(textOf(editor->control(Control::groupbox)), L"武器类型 qtl版本168031");
    EXPECT_EQ(textOf(editor->control(Control::btn_reload)), L"重新载入");
    EXPECT_EQ(textOf(editor->control(Control::btn_out)), L"导出");

    std::vector<std::wstring> families;
    for (LRESULT i = 0; i < SendMessageW(selector(), CB_GETCOUNT, 0, 0); ++i) {
        // The family names are short, so 32 characters hold each one that CB_GETLBTEXT copies.
        wchar_t name[32] = {};
        SendMessageW(selector(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        families.push_back(name);
    }
    EXPECT_EQ(families, (std::vector<std::wstring>{L"大剑", L"片手剑", L"双刀", L"太刀", L"锤子", L"狩猎笛", L"长枪",
                                                   L"铳", L"斩斧", L"盾斧", L"操虫棍", L"弓", L"重弩", L"轻弩"}));
    // CB_ERR, which is -1, means no item is selected.
    EXPECT_EQ(SendMessageW(selector(), CB_GETCURSEL, 0, 0), CB_ERR);

    EXPECT_EQ(ListView_GetItemCount(list()), 0);
    // headerItems reports all 14 columns, hidden ones included.
    const std::vector<HeaderItem> columns = headerItems(list());
    ASSERT_EQ(columns.size(), 14u);
    std::vector<std::wstring> visible;
    for (const HeaderItem& column : columns) {
        // A column of width 0 is hidden; only the 10 shown columns go into the comparison.
        if (column.width > 0) visible.push_back(column.caption);
    }
    EXPECT_EQ(visible, (std::vector<std::wstring>{L"动作序号", L"招式名称", L"伤害类型", L"动作值", L"物理倍率",
                                                  L"属性倍率", L"异常属性倍率", L"眩晕值", L"夺取耐力值", L"骑乘值"}));
}

// The window has a sizing frame but no maximize box. Its client area starts at exactly 800 by 560.
TEST_F(Window, HasItsFrameSizeAndControlsWhereTheyBelong) {
    const LONG style = GetWindowLongW(editor->window(), GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_SYSMENU);
    RECT client{};
    GetClientRect(editor->window(), &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 560);

    const HWND main = editor->window();
    // clientRectIn gives each control's rectangle in the main window's client coordinates.
    EXPECT_TRUE(same(clientRectIn(main, list()), {16, 96, 784, 536}));
    EXPECT_TRUE(same(clientRectIn(main, editor->control(Control::groupbox)), {16, 16, 275, 80}));
    EXPECT_TRUE(same(clientRectIn(main, editor->control(Control::btn_reload)), {196, 35, 260, 72}));
    EXPECT_TRUE(same(clientRectIn(main, editor->control(Control::btn_out)), {320, 32, 384, 72}));
    // The selector's field may grow a little beyond its 22 pixels where its
    // 14-pixel font needs the room.
    const RECT field = clientRectIn(main, selector());
    EXPECT_EQ(field.left, 40);
    EXPECT_EQ(field.top, 40);
    EXPECT_EQ(field.right, 184);
    EXPECT_GE(field.bottom, 62);
    EXPECT_LE(field.bottom, 64);

    const LONG listStyle = GetWindowLongW(list(), GWL_STYLE);
    // LVS_TYPEMASK keeps only the view bits, so report view is checked without the other style
    // bits getting in the way.
    EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(listStyle & LVS_SINGLESEL);
    EXPECT_FALSE(listStyle & LVS_SHOWSELALWAYS);
    // Masked, so extended styles other than these two do not affect the check.
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list()) & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}

// Example for the list at 900 x 600. It starts at {16, 96, 784, 536}, and the factors are 900 /
// 800 = 1.125 and 600 / 560. That gives 16 → 18, 96 → 102.86 → 103, 784 → 882 and 536 → 574.29 →
// 574.
TEST_F(Window, ResizingScalesEveryControlInProportion) {
    // Horizontal edges by width / 800, vertical ones by height / 560, rounded.
    const struct {
        int width, height;
        RECT list, groupbox, reload, out;
    } sizes[] = {
        {1000, 700, {20, 120, 980, 670}, {20, 20, 344, 100}, {245, 44, 325, 90}, {400, 40, 480, 90}},
        {900, 600, {18, 103, 882, 574}, {18, 17, 309, 86}, {221, 38, 293, 77}, {360, 34, 432, 77}},
    };
    const HWND main = editor->window();
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        RECT frame{0, 0, size.width, size.height};
        // AdjustWindowRectEx turns the wanted client size into the frame size for this style;
        // FALSE means no menu bar.
        AdjustWindowRectEx(&frame, GetWindowLongW(main, GWL_STYLE), FALSE, 0);
        SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
        // The client area and the layout settle only after the resize messages are handled, so the
        // loop pumps until the client size matches.
        ASSERT_TRUE(gui::pumpUntil([&] {
            RECT client{};
            GetClientRect(main, &client);
            return client.right == size.width && client.bottom == size.height;
        }));
        EXPECT_TRUE(same(clientRectIn(main, list()), size.list)) << describe(clientRectIn(main, list()));
        const RECT groupbox = clientRectIn(main, editor->control(Control::groupbox));
        EXPECT_TRUE(same(groupbox, size.groupbox)) << describe(groupbox);
        const RECT reload = clientRectIn(main, editor->control(Control::btn_reload));
        EXPECT_TRUE(same(reload, size.reload)) << describe(reload);
        const RECT out = clientRectIn(main, editor->control(Control::btn_out));
        EXPECT_TRUE(same(out, size.out)) << describe(out);
    }
}

// loadGreatSword must move the focus to the list and show no message box. cell takes a row and a
// column, both checked from row 1.
TEST_F(Window, ChoosingTheGreatSwordByKeyboardFillsTheGrid) {
    loadGreatSword();
    EXPECT_EQ(GetFocus(), list());
    EXPECT_EQ(cell(1, 2), L"00");
    EXPECT_EQ(cell(1, 3), L"直斩");
    EXPECT_EQ(cell(1, 4), L"切断");
    EXPECT_EQ(cell(60, 2), L"13");
    EXPECT_EQ(cell(60, 3), L"冲撞攻击3");
    EXPECT_EQ(cell(60, 6), L"1.5");
    EXPECT_EQ(cell(60, 12), L"4;combobox;{切断,打击,弹}");
    EXPECT_TRUE(boxes.boxes().empty());
}

// Right after a load and a reload, before anything is painted, the list's
// vertical scroll bar is shown and spans the 60 rows a page at a time.
TEST_F(Window, TheScrollBarSpansTheRowsRightAfterALoad) {
    HWND reload = editor->control(Control::btn_reload);
    // Selects the first family without a notification; the loop then sends the selection change
    // and the reload click as WM_COMMAND.
    SendMessageW(selector(), CB_SETCURSEL, 0, 0);
    for (const auto& [control, event] : {std::pair{selector(), CBN_SELCHANGE}, std::pair{reload, BN_CLICKED}}) {
        SCOPED_TRACE(event);
        // Sent rather than pumped, so the rows and the scroll bar are checked before any paint has
        // happened.
        SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), event),
                     reinterpret_cast<LPARAM>(control));
        ASSERT_EQ(grid().rowCount(), 60);
        const int perPage = ListView_GetCountPerPage(list());
        ASSERT_GT(perPage, 0);
        ASSERT_LT(perPage, 60);
        EXPECT_TRUE(GetWindowLongW(list(), GWL_STYLE) & WS_VSCROLL);
        EXPECT_TRUE(IsWindowVisible(list()));
        SCROLLINFO bar{};
        bar.cbSize = sizeof bar;
        bar.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(list(), SB_VERT, &bar));
        EXPECT_EQ(bar.nMin, 0);
        // 60 rows give a range from 0 to 59, and the page equals the number of rows the list shows
        // at once.
        EXPECT_EQ(bar.nMax, 59);
        EXPECT_EQ(bar.nPage, static_cast<UINT>(perPage));
        EXPECT_EQ(bar.nPos, 0);
    }
}

TEST_F(Window, AnotherFamilyIsRefusedWithAMessageAndAnEmptyGrid) {
    loadGreatSword();
    SetFocus(selector());
    // With 大剑 chosen, the down arrow on the closed selector moves to the next family and sends a
    // selection change.
    gui::pressKey(VK_DOWN);  // 片手剑
    ASSERT_TRUE(gui::pumpUntil([&] { return !boxes.boxes().empty(); }));
    const SeenMessageBox& box = boxes.boxes().front();
    EXPECT_EQ(box.text, L"目前只做了大剑 ：)");
    EXPECT_EQ(box.title, L"提示");
    EXPECT_EQ(box.owner, editor->window());
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(ListView_GetItemCount(list()), 0);
    // With the grid emptied, export must refuse with the empty-list message.
    EXPECT_EQ(clickForMessage(Control::btn_out), L"列表为空");
}

// A damaged file in res\ that would replace a template is refused in the
// window's language: its path, then where and why, in Chinese.
TEST_F(Window, ADamagedTemplateInResIsRefusedInChinese) {
    const fs::path loose = temp.folders.program / "res" / "wp00.col";
    fs::create_directories(loose.parent_path());
    testing_support::Bytes cut = testing_support::templateBytes(0);
    // The template is cut to 9000 bytes, so the file ends before all its records.
    cut.resize(9000);
    testing_support::writeBytes(loose, cut);
    SetFocus(selector());
    // No family is selected yet, so the down arrow selects the first, 大剑, which loads from res.
    gui::pressKey(VK_DOWN);  // 大剑
    ASSERT_TRUE(gui::pumpUntil([&] { return !boxes.boxes().empty(); }));
    // The whole message is compared: the prefix and the file's path, then a newline and the
    // position and sizes the load reports.
    EXPECT_EQ(narrow(boxes.boxes().front().text),
              "载入失败：" + helper::pathText(loose) + "\n位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节");
    EXPECT_EQ(ListView_GetItemCount(list()), 0);
}

TEST_F(Window, AHeaderDragChangesNoColumnWidth) {
    loadGreatSword();
    HWND header = ListView_GetHeader(list());
    std::vector<int> widths;
    // Records all 14 widths before the drags, hidden columns included.
    for (int i = 0; i < 14; ++i) widths.push_back(ListView_GetColumnWidth(list(), i));
    // Each divider is dragged 60 pixels to the right, in two moves. The test waits for the input
    // to settle after each drag before the next one starts.
    for (int divider : {1, 10}) {  // after 动作序号, and after 骑乘值 where the hidden columns sit
        RECT item{};
        Header_GetItemRect(header, divider, &item);
        // right - 1 is the item's last pixel, which lies on the divider.
        const POINT start{item.right - 1, (item.top + item.bottom) / 2};
        gui::press(header, start);
        gui::moveTo(header, {start.x + 20, start.y});
        gui::moveTo(header, {start.x + 60, start.y});
        gui::release(header, {start.x + 60, start.y});
        ASSERT_TRUE(gui::settle());
    }
    for (int i = 0; i < 14; ++i) EXPECT_EQ(ListView_GetColumnWidth(list(), i), widths[static_cast<std::size_t>(i)]) << i;
}

// Clicks three header items, then checks the rows are still in loaded order and that no column
// shows an image.
TEST_F(Window, HeaderClicksReorderNothing) {
    loadGreatSword();
    HWND header = ListView_GetHeader(list());
    for (int column : {1, 2, 4}) {
        RECT item{};
        Header_GetItemRect(header, column, &item);
        gui::click(header, gui::centre(item));
        ASSERT_TRUE(gui::settle());
        gui::moveTo(header, {0, 0});  // apart, so that the next click is not a double-click
    }
    EXPECT_EQ(cell(1, 2), L"00");
    EXPECT_EQ(cell(2, 2), L"01");
    EXPECT_EQ(cell(60, 2), L"13");
    for (int column = 1; column <= 14; ++column) EXPECT_EQ(grid().columnImage(column), -1) << column;
}

TEST_F(Window, AnEditedValueIsExportedIntoItsRecordAndNothingElse) {
    loadGreatSword();
    // Opens the edit box on row 1, column 5, and types 250. The wait ends once the cell shows 250
    // and the box has closed.
    openEditBox(1, 5);
    gui::typeText(L"250");
    gui::pressKey(VK_RETURN);
    ASSERT_TRUE(gui::pumpUntil([&] { return cell(1, 5) == L"250" && !editBoxOpen(); }));

    EXPECT_EQ(clickForMessage(Control::btn_out), L"导出成功，在程序运行目录下的out文件夹");
    Bytes expected = templateBytes(0);
    const Bytes value = {0x00, 0x00, 0x7A, 0x43};  // 250.0f
    // Only these four bytes of the first output may differ from its template, and the second
    // output must equal its template unchanged.
    std::copy(value.begin(), value.end(), expected.begin() + 3685 + 8);
    EXPECT_EQ(exported(0), expected);
    EXPECT_EQ(exported(1), templateBytes(1));
}

TEST_F(Window, ALockedOutputFileGivesTheErrorAndNotTheSuccess) {
    loadGreatSword();
    ASSERT_EQ(clickForMessage(Control::btn_out), L"导出成功，在程序运行目录下的out文件夹");
    // The first export has created this file. It is then opened with share mode 0, so the second
    // export cannot open it while the handle is held.
    const fs::path locked = helper::outputFile(temp.folders, "00", 1);
    HANDLE lock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const std::wstring message = clickForMessage(Control::btn_out);
    CloseHandle(lock);
    // rfind at position 0 returns 0 only when the message starts with the failure prefix.
    EXPECT_EQ(message.rfind(L"导出失败：", 0), 0u) << narrow(message);
    EXPECT_NE(message.find(L"wp00_01.col"), std::wstring::npos) << narrow(message);
    // Exactly one box is recorded, so no success box follows the error.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(Window, ReloadWithNothingChosenAsksForAFamily) {
    // Nothing is chosen, so reload must ask for a family and leave the grid empty.
    EXPECT_EQ(clickForMessage(Control::btn_reload), L"请选择武器类型");
    EXPECT_EQ(ListView_GetItemCount(list()), 0);
}

TEST_F(Window, ClosingDeletesTheInstanceAtom) {
    EXPECT_EQ(SingleInstance::findRunningWindow(), editor->window());
    // reset destroys the editor and its window, which must delete the atom.
    editor.reset();
    EXPECT_EQ(GlobalFindAtomW(SingleInstance::key), 0);
    EXPECT_EQ(SingleInstance::findRunningWindow(), nullptr);
}

// Minimizes the fixture's window, then starts the editor executable as a second process. That
// process must end with 0, and the first window must be restored and brought to the foreground.
TEST_F(Window, ASecondStartRestoresTheFirstWindowAndEndsWithoutAWindow) {
    ShowWindow(editor->window(), SW_MINIMIZE);
    ASSERT_TRUE(gui::pumpUntil([&] { return IsIconic(editor->window()) != FALSE; }));

    std::wstring command = L"\"" + editorExecutable() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        << narrow(command);
    // pumpUntil keeps this thread's messages moving while waiting, since the first window belongs
    // to this thread and its restore is handled here.
    const bool ended = gui::pumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
                                      gui::Limit{20000});
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    // The handles are closed before the assertions, so a failed one leaks nothing.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(ended);
    EXPECT_EQ(exitCode, 0u);
    ASSERT_TRUE(gui::pumpUntil([&] { return !IsIconic(editor->window()); }));
    EXPECT_TRUE(gui::pumpUntil([&] { return GetForegroundWindow() == editor->window(); }));
}

// A started editor that ends with this object, whatever happens in the test.
class EditorProcess {
public:
    // started_ records whether CreateProcessW succeeded; the other members are used only when it
    // did.
    EditorProcess() {
        std::wstring command = L"\"" + editorExecutable() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != FALSE;
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    // If the process is still running, it is killed with 99 before both of its handles are closed.
    ~EditorProcess() {
        if (!started_) return;
        if (!ended()) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }
    bool ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
    // Preset to 99 in case GetExitCodeProcess fails; a process still running reports STILL_ACTIVE.
    DWORD exitCode() const {
        DWORD code = 99;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    // Its visible main windows.
    int windows() const {
        struct Count {
            DWORD processId;
            int windows = 0;
        } count{process_.dwProcessId};
        // EnumWindows walks top-level windows only. The lambda captures nothing, so it converts to
        // the callback type, and returning TRUE keeps the enumeration going.
        EnumWindows(
            [](HWND window, LPARAM context) -> BOOL {
                auto& count = *reinterpret_cast<Count*>(context);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                if (owner == count.processId && IsWindowVisible(window) &&
                    lstrcmpW(name, L"BrindlemarkMainWindow") == 0) {
                    ++count.windows;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count.windows;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

// Two starts at the same moment: exactly one editor stays, and the other
// brings it forward and ends.
TEST(SingleInstanceGuard, OfTwoStartsAtOnceOneStaysAndTheOtherEnds) {
    // Six rounds, since the two starts race and one round may not hit the close timing.
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EditorProcess first, second;
        ASSERT_TRUE(first.started() && second.started());
        // One of the two has to end; if neither does, the message reports how many main windows
        // they show between them.
        ASSERT_TRUE(gui::pumpUntil([&] { return first.ended() || second.ended(); }, gui::Limit{20000}))
            << "both run: " << first.windows() + second.windows() << " windows";
        // If both have ended, the first counts as the ended one; the later checks on the running
        // one then fail.
        const EditorProcess& ended = first.ended() ? first : second;
        const EditorProcess& running = first.ended() ? second : first;
        EXPECT_EQ(ended.exitCode(), 0u);
        // The survivor may still be creating its window, so the test waits for exactly one before
        // counting again.
        ASSERT_TRUE(gui::pumpUntil([&] { return running.windows() == 1; }, gui::Limit{20000}));
        const HWND window = SingleInstance::findRunningWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(running.windows(), 1);
        EXPECT_FALSE(running.ended());

        // WM_CLOSE is posted to the survivor, which must exit with 0 and delete the atom.
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(gui::pumpUntil([&] { return running.ended(); }, gui::Limit{20000}));
        EXPECT_EQ(running.exitCode(), 0u);
        EXPECT_EQ(GlobalFindAtomW(SingleInstance::key), 0);
    }
}

TEST(SingleInstanceGuard, AnAtomThatNoWindowCarriesIsReplaced) {
    testing_support::TempFolders temp;
    // As left by two instances that were killed.
    GlobalAddAtomW(SingleInstance::key);
    GlobalAddAtomW(SingleInstance::key);
    auto editor = MainWindow::start(GetModuleHandleW(nullptr), temp.folders);
    ASSERT_TRUE(editor);
    EXPECT_EQ(SingleInstance::findRunningWindow(), editor->window());
    editor.reset();
    EXPECT_EQ(GlobalFindAtomW(SingleInstance::key), 0);
}

}  // namespace

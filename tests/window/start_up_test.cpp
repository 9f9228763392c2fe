// What start-up does when the system refuses it something, the message loop's
// end, and the editor's own process closed with Alt+F4.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures.h"
#include "gui_driver.h"
#include "main_window.h"
#include "message_loop.h"
#include "refused_windows.h"
#include "single_instance.h"
#include "window_text.h"
#include "win32_failure.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;

// Each case refuses one window by its class while MainWindow::start runs. The start must throw a
// Win32Failure whose text names both what failed and the CreateWindowEx call. Nothing may be left
// behind: no single-instance atom, no main window and no queued WM_QUIT. A second start, run with
// the same folders once the refusal has ended, must then succeed.
TEST(StartUp, AWindowTheSystemRefusesFailsTheStartWithWhatFailedAndLeavesNothing) {
    // Registers the list-view and standard control classes in this process before either case
    // starts.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Pairs the text the failure must contain with the predicate handed to RefusedWindows. The
    // predicate sees each window being created and returns true for the one to refuse, which it
    // picks by class name.
    const struct {
        const char* failed;
        bool (*refuse)(HWND, const CREATESTRUCTW&);
    } cases[] = {
        {"主窗口", [](HWND window, const CREATESTRUCTW&) { return isOfClass(window, L"BrindlemarkMainWindow"); }},
        {"listview", [](HWND window, const CREATESTRUCTW&) { return isOfClass(window, WC_LISTVIEWW); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failed);
        // Fresh temporary folders for each case, so neither start sees files the other case made.
        testing_support::TempFolders temp;
        // Stays empty if start returns, which ADD_FAILURE reports; otherwise it holds what() of
        // the thrown Win32Failure.
        std::string failure;
        {
            // Scoped to the inner block, so the refusal ends before the checks and before the
            // unhindered start below; left in place, it would refuse that start too.
            RefusedWindows refused(c.refuse);
            try {
                // Reached only when nothing was refused; the returned editor is destroyed at the
                // end of the try block.
                const auto editor = MainWindow::start(GetModuleHandleW(nullptr), temp.folders);
                ADD_FAILURE() << "started";
            } catch (const Win32Failure& error) {
                failure = error.what();
            }
        }
        // For the list-view case the text must contain both "listview" and "CreateWindowEx".
        EXPECT_NE(failure.find(c.failed), std::string::npos) << failure;
        EXPECT_NE(failure.find("CreateWindowEx"), std::string::npos) << failure;
        // A failed start has to take back the single-instance atom and destroy any main window it
        // made; these two lookups check both.
        EXPECT_EQ(GlobalFindAtomW(SingleInstance::key), 0);
        EXPECT_EQ(FindWindowW(L"BrindlemarkMainWindow", nullptr), nullptr);
        MSG quit;
        EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // a message box would close at once

        // The next start, unhindered, runs.
        const auto editor = MainWindow::start(GetModuleHandleW(nullptr), temp.folders);
        // Runs with the temporary folders the refused start used, after the refusal has gone out
        // of scope.
        EXPECT_TRUE(editor);
    }
}

// Distinct codes must give distinct text, and the text must carry the numeric code:
// ERROR_INVALID_WINDOW_HANDLE is 1400. Code 0 carries no reason, so it must give the fixed text
// instead.
TEST(StartUp, TheSystemsReasonNamesItsError) {
    EXPECT_NE(systemReason(ERROR_ACCESS_DENIED), systemReason(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_NE(systemReason(ERROR_INVALID_WINDOW_HANDLE).find("1400"), std::string::npos);
    EXPECT_EQ(systemReason(0), "（系统未给出原因）");
}

// PostQuitMessage queues WM_QUIT with 7 on this thread, so the loop's first fetch ends it and it
// returns 7.
TEST(MessageLoop, EndsWithTheQuitCodeOrAFailureWhenNoMessageCanBeHad) {
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop(nullptr), 7);
    // Has GetMessageW's signature, so it stands in for GetMessageW; -1 is GetMessageW's error
    // return, and the loop must answer it with messageLoopFailed.
    const auto broken = [](LPMSG, HWND, UINT, UINT) -> BOOL { return -1; };
    EXPECT_EQ(runMessageLoop(nullptr, broken), messageLoopFailed);
}

// The editor's own executable and its output files, beside this test.
fs::path besideThisTest(const wchar_t* name) {
    // GetModuleFileNameW with a null module gives this test executable's path, cut off at MAX_PATH
    // characters.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path() / name;
}

// Starts the editor as a separate process, loads the first family and edits one value, then closes
// it with Alt+F4. The process must exit with 0 and leave both output files as they were seeded.
// The objects declared below are destroyed in reverse order: the process is ended first, then the
// files are restored, then the out folder is removed if the test created it.
TEST(EditorProcess, AltF4AfterAnEditEndsItAndLeavesTheOutputFilesAlone) {
    // The output tree as it was: absent, or with files of an earlier export.
    struct Tree {
        fs::path root;
        // Initialised after root because it is declared after it. It records whether the out
        // folder was already there, so the destructor removes only a tree this test created.
        bool existed = fs::exists(root);
        ~Tree() {
            std::error_code ignored;
            if (!existed) fs::remove_all(root, ignored);
        }
    } tree{besideThisTest(L"out")};
    const fs::path folder = tree.root / "nativePC" / "hm" / "wp" / "wp00" / "collision";
    const fs::path outputs[] = {folder / "wp00.col", folder / "wp00_01.col"};
    // Saves each output file's state before the test; the destructor writes the saved bytes back,
    // or deletes the file if it did not exist.
    struct Kept {
        fs::path path;
        bool existed = fs::exists(path);
        Bytes bytes = testing_support::fileBytes(path);
        ~Kept() {
            std::error_code ignored;
            if (existed) {
                testing_support::writeBytes(path, bytes);
            } else {
                fs::remove(path, ignored);
            }
        }
    } kept[] = {{outputs[0]}, {outputs[1]}};
    const Bytes earlier[] = {{'o', 'l', 'd', '0'}, {'o', 'l', 'd', '1'}};
    for (int i = 0; i < 2; ++i) testing_support::writeBytes(outputs[i], earlier[i]);

    // The path is quoted so that a space in the folder does not split it. With a null application
    // name, CreateProcessW takes the program from the command line, and it may write into that
    // buffer, hence data().
    std::wstring command = L"\"" + besideThisTest(L"brindlemark.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Declared after kept, so it is destroyed first: a process still running is killed with 99
    // before the files are restored.
    struct Handles {
        PROCESS_INFORMATION& process;
        ~Handles() {
            if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    } handles{process};

    HWND window = nullptr;
    // Waits with a longer limit than the default calls, since the process has to start and show
    // its window.
    ASSERT_TRUE(gui::pumpUntil([&] { return (window = SingleInstance::findRunningWindow()) && IsWindowVisible(window); },
                               gui::Limit{20000}));
    // Its great sword loaded through its own selector, then one value edited
    // in its grid with the mouse and the keyboard.
    const HWND selector = FindWindowExW(window, nullptr, WC_COMBOBOXW, nullptr);
    const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(selector && list);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the next line sends the WM_COMMAND the combo box
    // would have sent.
    SendMessageW(selector, CB_SETCURSEL, 0, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(selector), CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector));
    // The grid must now hold the 60 rows of the first family.
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 60);
    // Keyboard input goes to the foreground window, so the typing and Alt+F4 below reach the
    // editor only once it is in front.
    SetForegroundWindow(window);
    ASSERT_TRUE(gui::pumpUntil([&] { return GetForegroundWindow() == window; }));

    RECT header{};
    GetWindowRect(FindWindowExW(list, nullptr, WC_HEADERW, nullptr), &header);
    // Converts the header's screen rectangle into the list's client coordinates, so header.bottom
    // is the top of the first row.
    MapWindowPoints(HWND_DESKTOP, list, reinterpret_cast<POINT*>(&header), 2);
    const POINT firstValue{300 + 25, header.bottom + 8};  // 动作值 of row 1: after 60 + 180 + 60 pixels of columns
    gui::doubleClick(list, firstValue);
    HWND box = nullptr;
    // The edit box is created as a child of the list, so it is looked for there.
    ASSERT_TRUE(gui::pumpUntil([&] { return (box = FindWindowExW(list, nullptr, WC_EDITW, nullptr)) && IsWindowVisible(box); }));
    gui::typeText(L"250");
    gui::pressKey(VK_RETURN);
    // Waiting for the box to hide means Enter has ended the edit before the close is sent.
    ASSERT_TRUE(gui::pumpUntil([&] { return !IsWindowVisible(box); }));

    // Alt held while F4 is pressed forms the system key combination, which the default window
    // procedure turns into a close.
    gui::keyDown(VK_MENU);
    gui::pressKey(VK_F4);
    gui::keyUp(VK_MENU);
    ASSERT_TRUE(gui::pumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
                               gui::Limit{10000}));
    // Preset to 99, so a failed GetExitCodeProcess cannot read as a clean exit.
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    // Both files must still hold their markers: closing with an unexported edit writes nothing.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(testing_support::fileBytes(outputs[i]), earlier[i]) << i;
    // The editor process must delete the single-instance atom as it exits.
    EXPECT_EQ(GlobalFindAtomW(SingleInstance::key), 0);
}

}  // namespace

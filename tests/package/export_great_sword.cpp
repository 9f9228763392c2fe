// Drives brindlemark.exe from outside, as a user does with the mouse and the
// keyboard: starts the program named on the command line, chooses 大剑 in its
// selector, presses 导出, reads the message box that follows and answers it,
// and closes the window. Exit code 0 when the box told of a successful export
// and the editor ended cleanly; 1 otherwise, with the step that failed on
// standard error. The caller checks the files the editor wrote.
//
//   export_great_sword.exe C:\path\to\brindlemark.exe
//
// Every step waits for its effect with a time limit, never a fixed sleep. The
// editor is ended, whatever happens, before this program ends.
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "gui_driver.h"
#include "messages.h"
#include "window_text.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t mainWindowClass[] = L"BrindlemarkMainWindow";
constexpr wchar_t greatSword[] = L"大剑";
constexpr int greatSwordActions = 60;

// A step that did not happen; what() names it.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void say(const std::string& line) {
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The text of a control of another process: WM_GETTEXT, which the system
// carries across, where GetWindowTextW would give the window's own caption.
std::wstring controlText(HWND control) {
    wchar_t text[512] = {};
    SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A shown top-level window of the process, of the class and, when given, the title.
HWND findShownWindow(DWORD process, const wchar_t* className, const wchar_t* title = nullptr) {
    struct Search {
        DWORD process;
        const wchar_t* className;
        const wchar_t* title;
        HWND found = nullptr;
    } search{process, className, title};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s.process || !IsWindowVisible(window) || classOf(window) != s.className) return TRUE;
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (s.title && std::wstring(title) != s.title) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The editor's process, ended when this object goes if it has not ended by then.
class EditorProcess {
public:
    explicit EditorProcess(const std::wstring& program) {
        std::wstring commandLine = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_)) {
            throw StepFailed("cannot start " + narrow(program) + " (error " + std::to_string(GetLastError()) + ")");
        }
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    ~EditorProcess() {
        if (!ended()) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    DWORD id() const { return process_.dwProcessId; }
    bool ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
    DWORD exitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_{};
};

// The message box of the editor's, titled 提示, once it is shown.
HWND waitForNotice(const EditorProcess& editor, gui::Limit limit) {
    HWND box = nullptr;
    gui::pumpUntil([&] { return (box = findShownWindow(editor.id(), L"#32770", L"提示")) != nullptr; }, limit);
    return box;
}

// The message of a message box: its static text control.
std::wstring noticeText(HWND box) { return controlText(GetDlgItem(box, 0xFFFF)); }

HWND waitForMainWindow(const EditorProcess& editor) {
    HWND window = nullptr;
    const bool shown = gui::pumpUntil(
        [&] {
            window = findShownWindow(editor.id(), mainWindowClass);
            return window || editor.ended() || findShownWindow(editor.id(), L"#32770", L"提示");
        },
        20s);
    if (window) return window;
    // A start that failed says why in a message box.
    if (HWND box = findShownWindow(editor.id(), L"#32770", L"提示"))
        throw StepFailed("the editor did not start: " + narrow(noticeText(box)));
    throw StepFailed(shown ? "the editor ended without showing its window (exit code " +
                                 std::to_string(editor.exitCode()) + ")"
                           : "the editor's window did not show within 20 s");
}

void clickCentreOf(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    gui::click(control, gui::centre(client));
}

// 大剑 chosen as a user chooses it: a click into the selector's field, its
// list opened with F4, the first entry taken with Down and Return.
void chooseGreatSword(HWND window) {
    const HWND selector = FindWindowExW(window, nullptr, WC_COMBOBOXW, nullptr);
    const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    if (!selector || !list) throw StepFailed("the window has no selector or no grid");
    SetForegroundWindow(window);
    if (!gui::pumpUntil([&] { return GetForegroundWindow() == window; }))
        throw StepFailed("the editor's window did not come to the front");
    clickCentreOf(selector);
    for (const WORD key : {VK_F4, VK_DOWN, VK_RETURN}) gui::pressKey(key);
    const auto rows = [list] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); };
    if (!gui::pumpUntil([&] { return rows() == greatSwordActions; }, 10s))
        throw StepFailed("choosing 大剑 did not fill the grid with its " + std::to_string(greatSwordActions) +
                         " actions (it shows " + std::to_string(rows()) + " rows)");
    const HWND field = FindWindowExW(selector, nullptr, WC_EDITW, nullptr);
    const std::wstring chosen = controlText(field ? field : selector);
    if (chosen != greatSword) throw StepFailed("the selector shows " + narrow(chosen) + ", not 大剑");
}

// 导出 pressed; the notice that follows read and answered with Return, which
// presses its OK button. (A mouse click on OK within milliseconds of the box
// showing was lost about once in six runs under Wine 8; a key never was.)
std::wstring exportAndAnswer(const EditorProcess& editor, HWND window) {
    const HWND button = FindWindowExW(window, nullptr, WC_BUTTONW, L"导出");
    if (!button) throw StepFailed("the window has no 导出 button");
    clickCentreOf(button);
    const HWND box = waitForNotice(editor, 20s);
    if (!box) throw StepFailed("no 提示 message followed 导出 within 20 s");
    const std::wstring text = noticeText(box);
    // The box brings itself to the front (MB_SETFOREGROUND), and keys go there.
    if (!gui::pumpUntil([box] { return GetForegroundWindow() == box; }, 10s))
        throw StepFailed("the 提示 message did not come to the front");
    gui::pressKey(VK_RETURN);
    if (!gui::pumpUntil([box] { return !IsWindow(box); }, 10s))
        throw StepFailed("the 提示 message did not close on Return");
    return text;
}

void closeEditor(const EditorProcess& editor, HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (!gui::pumpUntil([&] { return editor.ended(); }, 10s))
        throw StepFailed("the editor did not end within 10 s of closing its window");
    if (editor.exitCode() != 0)
        throw StepFailed("the editor ended with exit code " + std::to_string(editor.exitCode()));
}

int run(const std::wstring& program) {
    EditorProcess editor(program);
    const HWND window = waitForMainWindow(editor);
    say("started: " + narrow(program));
    chooseGreatSword(window);
    say("chose 大剑: " + std::to_string(greatSwordActions) + " actions in the grid");
    const std::wstring notice = exportAndAnswer(editor, window);
    say("导出: 提示 \"" + narrow(notice) + "\"");
    closeEditor(editor, window);
    say("closed: exit code 0");
    if (narrow(notice) != messages::exported) throw StepFailed("the export did not succeed: " + narrow(notice));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 lines as written, LF ends
    _setmode(_fileno(stderr), _O_BINARY);
    if (argc != 2) {
        std::fputs("usage: export_great_sword.exe PATH\\brindlemark.exe\n", stderr);
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& failure) {
        const std::string text = std::string("export_great_sword: ") + failure.what() + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        return 1;
    }
}

// Timings of the editor under Windows (or Wine), in-process where the editor
// does the work:
//   window_timing.exe [PROGRAM]  start to visible window, and to waiting for
//                                input, of brindlemark.exe (or PROGRAM), of
//                                bare_window.exe and of bare_window.exe
//                                --controls, started in turn; load of 大剑,
//                                export (and the time of each step of its
//                                output pair's replacement), and a copy of
//                                the same two files, plain and flushed to
//                                disk; the same load
//                                and export with every row's values edited
//                                (pasted, so marked) over a long undo
//                                history, and the undo of such a load
// Medians of repeated runs, in milliseconds. The process has the editor's
// manifest (common controls 6, DPI awareness), so that the window it makes
// for the load and export is the editor's own.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "clipboard_text.h"
#include "file_io.h"
#include "collision_check.h"
#include "folders.h"
#include "staging.h"
#include "grid_cells.h"
#include "lv_grid.h"
#include "main_window.h"
#include "message_loop.h"
#include "fixtures.h"
#include "replacement_steps.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SilentNotices : Notices {
    std::string last;
    void notice(const std::string& text) override { last = text; }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double millisecondsOf(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window's messages handled, and time for the display server to draw
// what they painted, as before a user's next click. Without it, an export
// right after a load competed with the drawing of the loaded grid and took
// half as long again.
void settle() {
    pump();
    Sleep(50);
    pump();
}

std::wstring besideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + name;
}

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<Found*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == found.process && IsWindowVisible(window)) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

struct StartTimes {
    double visible;  // from the creation of the process to its first window being visible
    double ready;    // ... to the program waiting for input, its window painted
};

double millisecondsSinceCreation(HANDLE process) {
    FILETIME now{}, created{}, exited{}, kernel{}, user{};
    GetSystemTimePreciseAsFileTime(&now);
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

StartTimes startTimes(const std::wstring& program, const wchar_t* arguments = nullptr) {
    std::wstring command = L"\"" + program + L"\"";
    if (arguments) command += std::wstring(L" ") + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", program.c_str());
        std::exit(1);
    }
    Found found{process.dwProcessId, nullptr};
    for (;;) {
        EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&found));
        if (found.window) break;
        // A millisecond between looks: spinning, the look-ups would take a
        // core and the window server's attention from the program measured.
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "the program ended without a window (is an editor running already?)\n");
            std::exit(1);
        }
    }
    StartTimes times{};
    times.visible = millisecondsSinceCreation(process.hProcess);
    WaitForInputIdle(process.hProcess, 10000);
    times.ready = millisecondsSinceCreation(process.hProcess);
    PostMessageW(found.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return times;
}

// A copy of `from` into `folder` that is on disk when it returns, as an
// export's files are: read whole, written, flushed.
void copyFlushed(const std::filesystem::path& from, const std::filesystem::path& folder) {
    const std::vector<std::uint8_t> bytes = helper::readCollisionFile(from);
    const std::filesystem::path to = folder / from.filename();
    const HANDLE file = CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok) {
        std::fprintf(stderr, "the flushed copy failed\n");
        std::exit(1);
    }
}

// Ctrl with a key, as the window's message loop takes it from the list.
void pressWithControl(MainWindow& editor, WPARAM key) {
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG message{editor.control(Control::listview), WM_KEYDOWN, key, 1, 0, {}};
    const KeyboardNavigation navigation = editor.navigation();
    dispatchMessage(message, &navigation);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// A list by action from a spreadsheet: every row's 动作值 and 物理倍率 set
// to other values, `round` apart.
std::wstring editedList(const lvGrid::Grid& grid, int round) {
    std::wstring text = L"动作序号\t动作值\t物理倍率\r\n";
    for (int row = 1; row <= grid.rowCount(); ++row) {
        text += grid.itemText(row, 2) + L"\t" + std::to_wstring(100 + row + round) + L"\t1." +
                std::to_wstring(round % 10) + L"\r\n";
    }
    return text;
}

// Where an export's time goes: the time of each step of the output pair's
// replacement, from the step before it (the first from the export's start).
struct StepClock {
    static inline Clock::time_point last;
    static inline std::vector<std::pair<helper::ReplacementStep, double>> steps;
    static void start() {
        steps.clear();
        last = Clock::now();
    }
    static void onStep(helper::ReplacementStep step, const std::filesystem::path&) {
        const auto now = Clock::now();
        steps.emplace_back(step, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    static double sinceLast() { return std::chrono::duration<double, std::milli>(Clock::now() - last).count(); }
};

const char* stepName(helper::ReplacementStep step) {
    using helper::ReplacementStep;
    switch (step) {
        case ReplacementStep::folderLocked: return "staged copies written, folder locked";
        case ReplacementStep::newFileWritten: return "new file written";
        case ReplacementStep::recordWritten: return "record written";
        case ReplacementStep::oldFileMovedAside: return "old file moved aside";
        case ReplacementStep::newFileRenamed: return "new file renamed";
        case ReplacementStep::folderSynced: return "folder synced";
        case ReplacementStep::oldFileRemoved: return "old file removed";
        case ReplacementStep::recordRemoved: return "record removed";
        default: return "other step";
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A start-up varies with whatever else the machine does: many starts, in
    // turn, so that the medians of the programs see the same load.
    constexpr int starts = 101;
    constexpr int runs = 15;

    std::vector<StartTimes> editorStarts, bareStarts, controlsStarts;
    const std::wstring program = argc > 1 ? argv[1] : besideThisProgram(L"brindlemark.exe");
    const std::wstring bareProgram = besideThisProgram(L"bare_window.exe");
    for (int i = 0; i < starts; ++i) {
        bareStarts.push_back(startTimes(bareProgram));
        controlsStarts.push_back(startTimes(bareProgram, L"--controls"));
        editorStarts.push_back(startTimes(program));
    }

    testing_support::TempFolder root;
    const helper::Folders folders = helper::foldersFor(root.path() / "appdata", root.path() / "program");
    SilentNotices notices;
    auto editor = MainWindow::start(GetModuleHandleW(nullptr), folders, &notices);
    if (!editor) return 1;
    pump();
    HWND selector = editor->control(Control::cb_type);
    HWND exportButton = editor->control(Control::btn_out);

    std::vector<double> loads, exports, copies, flushedCopies, dataLoads, dataExports;
    std::vector<std::vector<std::pair<helper::ReplacementStep, double>>> exportSteps;
    std::vector<double> afterLastStep;
    for (int i = 0; i < runs; ++i) {
        std::vector<helper::ActionRow> rows;
        dataLoads.push_back(millisecondsOf([&] { rows = helper::getActions("大剑", folders); }));
        const std::vector<helper::ExportRow> out = testing_support::uneditedExportRows(rows);
        dataExports.push_back(millisecondsOf([&] { helper::outputRes(out, folders); }));
    }
    for (int i = 0; i < runs; ++i) {
        SendMessageW(selector, CB_SETCURSEL, 0, 0);
        loads.push_back(millisecondsOf([&] {
            SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(selector), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(selector));
        }));
        if (editor->grid().rowCount() != 60) return 1;
        settle();
        helper::setReplacementStepHook(&StepClock::onStep);
        StepClock::start();
        exports.push_back(millisecondsOf([&] {
            SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(exportButton), BN_CLICKED),
                         reinterpret_cast<LPARAM>(exportButton));
        }));
        afterLastStep.push_back(StepClock::sinceLast());
        helper::setReplacementStepHook(nullptr);
        exportSteps.push_back(StepClock::steps);
        if (notices.last.rfind("导出成功", 0) != 0) return 1;
        settle();
        const std::filesystem::path copyFolder = root.path() / "copy";
        std::filesystem::create_directories(copyFolder);
        copies.push_back(millisecondsOf([&] {
            for (int fileIndex : {0, 1}) {
                const auto from = helper::stagedFile(folders, "00", fileIndex);
                CopyFileW(from.c_str(), (copyFolder / from.filename()).c_str(), FALSE);
            }
        }));
        flushedCopies.push_back(millisecondsOf([&] {
            for (int fileIndex : {0, 1}) copyFlushed(helper::stagedFile(folders, "00", fileIndex), copyFolder);
        }));
    }

    // The workbench in place: a history of a thousand single-cell pastes,
    // then each round pastes a list over every row, exports (every value
    // marked), loads again and takes that load back.
    SetFocus(editor->control(Control::listview));
    for (int i = 0; i < 1000; ++i) {
        editor->grid().setCurrentCell(1 + i % 60, 5 + i % 7);
        if (!setClipboardText(editor->window(), std::to_wstring(i % 97) + L"\r\n")) return 1;
        pressWithControl(*editor, 'V');
    }
    pump();
    std::vector<double> markedLoads, markedExports, undoneLoads;
    for (int i = 0; i < runs; ++i) {
        if (!setClipboardText(editor->window(), editedList(editor->grid(), i))) return 1;
        pressWithControl(*editor, 'V');
        if (editor->grid().itemText(1, 5) != std::to_wstring(101 + i)) return 1;
        settle();
        markedExports.push_back(millisecondsOf([&] {
            SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(exportButton), BN_CLICKED),
                         reinterpret_cast<LPARAM>(exportButton));
        }));
        if (notices.last.rfind("导出成功", 0) != 0) return 1;
        settle();
        SendMessageW(selector, CB_SETCURSEL, 0, 0);
        markedLoads.push_back(millisecondsOf([&] {
            SendMessageW(editor->window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(selector), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(selector));
        }));
        settle();
        SetFocus(editor->control(Control::listview));
        undoneLoads.push_back(millisecondsOf([&] { pressWithControl(*editor, 'Z'); }));
        if (editor->grid().itemText(1, 5) != std::to_wstring(101 + i)) return 1;
        settle();
    }

    auto medianOf = [](const std::vector<StartTimes>& times, double StartTimes::*figure) {
        std::vector<double> values;
        for (const StartTimes& time : times) values.push_back(time.*figure);
        return median(values);
    };
    auto pairRatio = [&](double StartTimes::*figure) {
        std::vector<double> ratios;
        for (int i = 0; i < starts; ++i) ratios.push_back(editorStarts[i].*figure / bareStarts[i].*figure);
        return median(ratios);
    };
    for (const auto& [name, figure] : {std::pair{"visible window", &StartTimes::visible},
                                       std::pair{"waiting for input", &StartTimes::ready}}) {
        std::printf("start to %-17s %8.2f ms (median of %d)\n", name, medianOf(editorStarts, figure), starts);
        std::printf("  bare window program     %8.2f ms\n", medianOf(bareStarts, figure));
        std::printf("  with the editor's controls %5.2f ms\n", medianOf(controlsStarts, figure));
        std::printf("  editor / bare           %8.2f\n", medianOf(editorStarts, figure) / medianOf(bareStarts, figure));
        std::printf("  median of the %d pairs %8.2f\n", starts, pairRatio(figure));
    }
    std::printf("load of the great sword  %8.3f ms (median of %d)\n", median(loads), runs);
    std::printf("  the first, into the empty grid %8.3f ms\n", loads.front());
    std::printf("export                   %8.3f ms\n", median(exports));
    std::printf("plain copy of both files %8.3f ms\n", median(copies));
    std::printf("  export / plain copy    %8.2f\n", median(exports) / median(copies));
    std::printf("flushed copy             %8.3f ms\n", median(flushedCopies));
    std::printf("  export / flushed copy  %8.2f\n", median(exports) / median(flushedCopies));
    for (std::size_t step = 0; step < exportSteps.front().size(); ++step) {
        std::vector<double> times;
        for (const auto& steps : exportSteps) {
            if (steps.size() == exportSteps.front().size()) times.push_back(steps[step].second);
        }
        std::printf("  %-36s %6.3f ms\n", stepName(exportSteps.front()[step].first), median(times));
    }
    std::printf("  %-36s %6.3f ms\n", "after the last step", median(afterLastStep));
    std::printf("with every row edited and 1000 steps to undo:\n");
    std::printf("  load                   %8.3f ms\n", median(markedLoads));
    std::printf("  export                 %8.3f ms\n", median(markedExports));
    std::printf("  export / plain copy    %8.2f\n", median(markedExports) / median(copies));
    std::printf("  undo of the load       %8.3f ms\n", median(undoneLoads));
    std::printf("getActions alone         %8.3f ms\n", median(dataLoads));
    std::printf("outputRes alone          %8.3f ms\n", median(dataExports));
    return 0;
}

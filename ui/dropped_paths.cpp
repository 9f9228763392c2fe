#include "dropped_paths.h"

#include <shlobj.h>

#include <cstring>
#include <string>

#include "system_library_win32.h"
#include "unique_handle.h"

namespace {

// Carries the data of a drop between processes; windows.h does not name it.
constexpr UINT WM_COPYGLOBALDATA = 0x0049;

// The shell's functions of a drop, from its library loaded at the first drop.
template <typename Function>
Function shellFunction(const char* name) {
    return helper::systemFunction<Function>(L"shell32.dll", name);
}

void finishDrop(HDROP drop) {
    static const auto dragFinish = shellFunction<void(WINAPI*)(HDROP)>("DragFinish");
    if (dragFinish) {
        dragFinish(drop);
    } else {
        GlobalFree(drop);  // what DragFinish does
    }
}

struct DropTraits {
    using Handle = HDROP;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle drop) noexcept { finishDrop(drop); }
};
using DropHandle = helper::UniqueHandle<DropTraits>;

// Whether the block holds a DROPFILES whose path list, of wide or narrow
// characters, ends with its empty path inside the block.
bool holdsPathList(HDROP drop) {
    const SIZE_T size = GlobalSize(drop);
    if (size < sizeof(DROPFILES)) return false;
    const auto* header = static_cast<const DROPFILES*>(GlobalLock(drop));
    if (!header) return false;
    bool ended = false;
    if (header->pFiles >= sizeof(DROPFILES) && header->pFiles < size) {
        const auto* list = reinterpret_cast<const BYTE*>(header) + header->pFiles;
        const std::size_t unit = header->fWide ? sizeof(wchar_t) : 1;
        const std::size_t units = (size - header->pFiles) / unit;
        bool previousZero = false;
        for (std::size_t i = 0; i < units && !ended; ++i) {
            wchar_t character = 0;
            std::memcpy(&character, list + i * unit, unit);  // the list need not be aligned
            ended = character == 0 && previousZero;
            previousZero = character == 0;
        }
    }
    GlobalUnlock(drop);
    return ended;
}

}  // namespace

void acceptDroppedFiles(HWND window) {
    // What DragAcceptFiles does, without loading the shell's library to do it.
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    // Failing only where there is no such filtering: nothing to do then.
    for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), WM_COPYGLOBALDATA}) {
        ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
    }
}

std::vector<std::filesystem::path> takeDroppedPaths(HDROP drop) {
    // Windows copies a drop into the receiving process. Wine does not: a
    // WM_DROPFILES posted by another process carries that process's handle,
    // which here may name a block of our own (an edit control's text, say).
    // Freeing that would break whoever owns it, so a block that is not a
    // drop is neither read nor freed.
    if (!holdsPathList(drop)) return {};
    const DropHandle owner(drop);
    std::vector<std::filesystem::path> paths;
    static const auto dragQueryFile = shellFunction<UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT)>("DragQueryFileW");
    if (!dragQueryFile) return paths;
    const UINT count = dragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = dragQueryFile(drop, i, nullptr, 0);  // characters, without the terminating zero
        if (length == 0) continue;
        std::wstring path(length + 1, L'\0');
        path.resize(dragQueryFile(drop, i, path.data(), length + 1));
        if (!path.empty()) paths.emplace_back(std::move(path));
    }
    return paths;
}

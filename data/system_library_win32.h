// Functions of a system library looked up when they are first needed, rather
// than imported. Every library a program imports is loaded and initialised
// before its first line runs: the shell's library alone, imported for a
// folder look-up and for dropped files, held the editor's window back by
// 9-11 ms under Wine. Looked up here, it costs nothing until a feature that
// needs it runs.
#pragma once

#include <windows.h>

namespace helper {

// The library of that name from the system folder, never a file of that name
// beside the program; null when it cannot be loaded. It stays loaded.
inline HMODULE systemLibrary(const wchar_t* name) {
    if (const HMODULE loaded = GetModuleHandleW(name)) return loaded;
    const HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Without the search flags (Windows 7 before its update of 2011) a
    // library of the system's own name still comes from the system folder.
    if (!library && GetLastError() == ERROR_INVALID_PARAMETER) return LoadLibraryW(name);
    return library;
}

// A function of a system library, or null where the system lacks it.
template <typename Function>
Function systemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace helper

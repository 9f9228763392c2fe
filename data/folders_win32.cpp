/*
 * Finds the roaming application-data folder and the executable's folder on Windows, turning each
 * system failure into Refused with Doing::finding and the system's error text.
 */
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "file_io.h"
#include "folders.h"
#include "system_library_win32.h"
#include "system_message_win32.h"

namespace helper {

std::filesystem::path userDataFolder() {
    // The shell's library is loaded here, at the first look-up, not with the program.
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    // The function is looked up once, by the first call. A failed look-up stays null, and every
    // later call then refuses.
    static const auto getFolderPath = systemFunction<GetFolderPath>(L"shell32.dll", "SHGetFolderPathW");
    if (!getFolderPath) throw Refused(Refusal(Why::shellUnavailable).doing(Doing::finding).file("%APPDATA%"));
    wchar_t folder[MAX_PATH] = {};
    const HRESULT result = getFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(result)) {
        throw Refused(Refusal(Why::systemError).doing(Doing::finding).file("%APPDATA%").because(systemErrorText(result)));
    }
    return folder;
}

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw Refused(Refusal(Why::systemError).doing(Doing::finding).because(systemErrorText(GetLastError())));
        }
        // A length equal to the buffer size means the name was cut short, so the buffer doubles
        // (260, 520, ...) and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // truncated: long path
    }
    // Keeps everything up to and including the last separator. With no separator, npos + 1 wraps
    // to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace helper

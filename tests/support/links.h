// Links made as a user, a script or an attacker makes them, to check that
// nothing is written through one.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace testing_support {

#ifdef _WIN32
// Wine's own function for the Unix name of a path; absent on Windows.
inline std::string unixName(const std::filesystem::path& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* name = toUnix(path.c_str());
    if (!name) return {};
    std::string text = name;
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}
#endif

// A symbolic link at `link` to `target`; false where none can be made.
// Under Wine, CreateSymbolicLinkW makes nothing (and says it did), so the
// Unix side's ln makes it, started through Wine, which runs Unix programs;
// on Windows CreateSymbolicLinkW needs the developer mode or the right to.
inline bool makeSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target) {
#ifdef _WIN32
    const std::string unixLink = unixName(link), unixTarget = unixName(target);
    if (!unixLink.empty() && !unixTarget.empty()) {
        std::wstring command = L"Z:\\bin\\ln -s \"" + std::filesystem::u8path(unixTarget).wstring() + L"\" \"" +
                               std::filesystem::u8path(unixLink).wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            return false;
        }
        WaitForSingleObject(process.hProcess, 10000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Wine may report a Unix program ended before its work shows: the link is waited for.
        for (int tries = 0; tries < 500 && GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++tries) {
            Sleep(10);
        }
    } else if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return false;
    }
    return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return ::symlink(target.c_str(), link.c_str()) == 0;
#endif
}

// A second name of `target`; false where none can be made.
inline bool makeHardLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::create_hard_link(target, link, error);
    return !error;
}

}  // namespace testing_support

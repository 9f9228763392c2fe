// The form of a path that the system's file functions take at any length.
#include "long_path_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring currentFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring text = folder;
    if (text.back() != L'\\') text += L'\\';
    return text;
}

TEST(SystemPath, IsAbsoluteResolvedAndMarkedForAnyLength) {
    const std::wstring deep = L"C:\\" + std::wstring(150, L'a') + L"\\" + std::wstring(150, L'b') + L"\\wp00.col";
    const struct {
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        {L"C:\\mods\\wp00.col", L"\\\\?\\C:\\mods\\wp00.col"},
        // "\\?\" passes names on as they stand: "." and ".." are resolved first.
        {L"C:/mods/./x/../wp00.col", L"\\\\?\\C:\\mods\\wp00.col"},
        {L"\\\\server\\share\\mods\\wp00.col", L"\\\\?\\UNC\\server\\share\\mods\\wp00.col"},
        {deep, L"\\\\?\\" + deep},
        {L"mods\\wp00.col", L"\\\\?\\" + currentFolder() + L"mods\\wp00.col"},
        // Already in the device namespace.
        {L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},
        {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {L"NUL", L"\\\\.\\NUL"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(helper::systemPath(c.given), c.expected) << std::string(c.given.begin(), c.given.end());
}

}  // namespace

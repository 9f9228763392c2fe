// What the programs carry for the system, read as the system reads it: the
// editor's icon with an image of its own at every size the system shows, the
// project's version in both, and the editor's manifest, which asks for the
// version 6 common controls and to run as the user who starts it (so that a
// write the user may not make fails instead of being redirected).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "brindlemark_version.h"
#include "editor_executable.h"
#include "fixtures.h"
#include "handles.h"
#include "main_window.h"
#include "window_text.h"

namespace {

template <typename Object, auto release>
struct Released {
    using Handle = Object;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle handle) noexcept { release(handle); }
};
using Module = helper::UniqueHandle<Released<HMODULE, FreeLibrary>>;
using Icon = IconHandle;
using ActivationContext = helper::UniqueHandle<Released<HANDLE, ReleaseActCtx>>;
using Bitmap = BitmapHandle;

Module editorResources() {
    return Module(LoadLibraryExW(editorExecutable().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// A resource's bytes; empty when the module has no such resource.
std::string_view resourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

// An icon as the system made it: its size and its colour pixels, BGRA with
// the top row first.
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint8_t alphaAt(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] >> 24; }
};

IconImage imageOf(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {};
    const Bitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    if (!colour || !GetObjectW(colour.get(), sizeof bitmap, &bitmap)) return {};
    IconImage image{bitmap.bmWidth, bitmap.bmHeight, {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = image.width;
    format.bmiHeader.biHeight = -image.height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, colour.get(), 0, image.height, image.pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != image.height) return {};
    return image;
}

// The title bar's sizes at 100, 125 and 150 %, the taskbar's and Explorer's:
// at each the system finds an image of exactly that size, not one it would
// scale and blur.
TEST(EditorResources, TheIconHasAnImageOfItsOwnAtEverySizeTheSystemShows) {
    const Module module = editorResources();
    ASSERT_TRUE(module) << GetLastError();
    const std::string_view group = resourceBytes(module.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_FALSE(group.empty());
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(size);
        // The image the system picks for this size is drawn at this size, with alpha.
        auto* directory = reinterpret_cast<BYTE*>(const_cast<char*>(group.data()));
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        const std::string_view bits = resourceBytes(module.get(), MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_GE(bits.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header{};
        std::memcpy(&header, bits.data(), sizeof header);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size);  // the colour rows and the mask rows
        EXPECT_EQ(header.biBitCount, 32);

        const Icon icon(static_cast<HICON>(
            LoadImageW(module.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
        const IconImage image = imageOf(icon.get());
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        EXPECT_EQ(image.alphaAt(0, 0), 0) << "the corners show what is behind the icon";
        EXPECT_EQ(image.alphaAt(size - 1, size - 1), 0);
        EXPECT_EQ(image.alphaAt(size / 2, size / 2), 255);
    }
}

// The version resource of each program as Explorer's file properties read
// it: the project's version in numbers and in text, under the program's own
// name.
TEST(ProgramResources, BothProgramsCarryTheProjectVersion) {
    const std::wstring editor = editorExecutable();
    const std::wstring folder = editor.substr(0, editor.find_last_of(L'\\') + 1);
    for (const std::wstring program : {L"brindlemark.exe", L"brindlemark-cli.exe"}) {
        SCOPED_TRACE(narrow(program));
        const std::wstring path = folder + program;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        const DWORD high = MAKELONG(BRINDLEMARK_VERSION_MINOR, BRINDLEMARK_VERSION_MAJOR);
        const DWORD low = MAKELONG(BRINDLEMARK_VERSION_TWEAK, BRINDLEMARK_VERSION_PATCH);
        EXPECT_EQ(fixed->dwFileVersionMS, high);
        EXPECT_EQ(fixed->dwFileVersionLS, low);
        EXPECT_EQ(fixed->dwProductVersionMS, high);
        EXPECT_EQ(fixed->dwProductVersionLS, low);

        const auto text = [&](const wchar_t* name) {
            const std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
            wchar_t* value = nullptr;
            UINT characters = 0;
            if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &characters) || !value)
                return std::wstring();
            return std::wstring(value);
        };
        EXPECT_EQ(text(L"FileVersion"), widen(BRINDLEMARK_VERSION_TEXT));
        EXPECT_EQ(text(L"ProductVersion"), widen(BRINDLEMARK_VERSION_TEXT));
        EXPECT_EQ(text(L"OriginalFilename"), program);
    }
}

// The activation context of the editor's manifest, as the loader makes it;
// none when the manifest does not parse.
ActivationContext editorManifest() {
    const std::wstring executable = editorExecutable();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = executable.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE created = CreateActCtxW(&request);
    return ActivationContext(created == INVALID_HANDLE_VALUE ? nullptr : created);
}

// The manifest as the loader reads it: the editor runs as the user who
// starts it, and comctl32 is the version 6 one.
TEST(EditorResources, TheManifestRunsAsInvokerWithCommonControls6) {
    const ActivationContext context = editorManifest();
    ASSERT_TRUE(context) << "the manifest does not parse: " << GetLastError();

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
    ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext, &runLevel,
                             sizeof runLevel, nullptr));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(runLevel.UiAccess, 0u);

    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.get(), &cookie));
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    const BOOL redirected =
        FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &redirection);
    DeactivateActCtx(0, cookie);
    EXPECT_TRUE(redirected) << "comctl32.dll is not redirected to a side-by-side version";
}

// A misspelt element or namespace would leave long paths off without a word.
TEST(EditorResources, TheManifestDeclaresLongPathsAware) {
    const ActivationContext context = editorManifest();
    ASSERT_TRUE(context) << "the manifest does not parse: " << GetLastError();
    wchar_t value[16] = {};
    SIZE_T length = 0;
    ASSERT_TRUE(QueryActCtxSettingsW(0, context.get(), L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                     L"longPathAware", value, std::size(value), &length))
        << GetLastError();
    EXPECT_STREQ(value, L"true");
}

}  // namespace

// Owners of the window system's handles the window layer creates: each one
// is released once, by whoever holds it last (see helper::UniqueHandle).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "unique_handle.h"

template <typename Object>
struct GdiObjectTraits {
    using Handle = Object;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle object) noexcept { DeleteObject(object); }
};
using FontHandle = helper::UniqueHandle<GdiObjectTraits<HFONT>>;
using BrushHandle = helper::UniqueHandle<GdiObjectTraits<HBRUSH>>;
using BitmapHandle = helper::UniqueHandle<GdiObjectTraits<HBITMAP>>;

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle list) noexcept { ImageList_Destroy(list); }
};
using ImageListHandle = helper::UniqueHandle<ImageListTraits>;

struct IconTraits {
    using Handle = HICON;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle icon) noexcept { DestroyIcon(icon); }
};
using IconHandle = helper::UniqueHandle<IconTraits>;

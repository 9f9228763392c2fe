// One owner for every kind of handle the program holds: a file descriptor, a
// Win32 file or kernel object, a GDI object, a hook, an image list, ...
//
//   struct FdTraits {
//       using Handle = int;
//       static Handle invalid() noexcept { return -1; }
//       static void close(Handle fd) noexcept { ::close(fd); }
//   };
//   UniqueHandle<FdTraits> fd(::open(path, O_RDONLY));
//   if (!fd) fail();
//
// Move-only: the handle is closed exactly once, by whoever holds it last.
#pragma once

#include <utility>

namespace helper {

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept : handle_(Traits::invalid()) {}
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::invalid(); }

    // Gives the handle up without closing it.
    Handle release() noexcept { return std::exchange(handle_, Traits::invalid()); }
    // Closes the handle held, if any, and holds `handle` instead.
    void reset(Handle handle = Traits::invalid()) noexcept {
        const Handle old = std::exchange(handle_, handle);
        if (old != Traits::invalid()) Traits::close(old);
    }

private:
    Handle handle_;
};

}  // namespace helper

// POSIX implementation of the file services.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <optional>
#include <utility>

#include "file_io.h"
#include "file_io_platform.h"
#include "unique_handle.h"

namespace helper {

namespace {

[[noreturn]] void fail(Doing doing, const std::filesystem::path& path, int error = errno) {
    throw Refused(Refusal(Why::systemError).doing(doing).file(path).because(std::strerror(error)));
}

[[noreturn]] void refuse(Doing doing, const std::filesystem::path& path, Why why) {
    throw Refused(Refusal(why).doing(doing).file(path));
}

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

struct DescriptorTraits {
    using Handle = int;
    static Handle invalid() noexcept { return -1; }
    static void close(Handle fd) noexcept { ::close(fd); }
};
using Descriptor = UniqueHandle<DescriptorTraits>;

void writeAll(int fd, const void* data, std::size_t size, std::uint64_t offset, const std::filesystem::path& path) {
    auto bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(Doing::writing, path);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
}

// Why a file of this mode is not read, or nothing for a regular file.
std::optional<Why> notRegularReason(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return Why::isFolder;
    if (S_ISFIFO(mode)) return Why::isPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return Why::isDevice;
    if (S_ISSOCK(mode)) return Why::isSocket;
    return Why::notRegularFile;
}

}  // namespace

UpdateFile UpdateFile::open(const std::filesystem::path& path) {
    // O_NOFOLLOW: a symbolic link put in the file's place is refused, not
    // followed into whatever it points to. O_NONBLOCK: nothing there holds the
    // open (it does not change reads and writes of a regular file).
    Descriptor fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        if (errno == ELOOP) refuse(Doing::opening, path, Why::isLink);
        fail(Doing::opening, path);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(Doing::opening, path);
    if (const auto reason = notRegularReason(info.st_mode)) refuse(Doing::opening, path, *reason);
    // A file of several names (hard links) would change under all of them.
    if (info.st_nlink > 1) refuse(Doing::opening, path, Why::hasOtherNames);
    return UpdateFile(path, fd.release());
}

void UpdateFile::HandleTraits::close(Handle handle) noexcept { ::close(descriptor(handle)); }

std::uint64_t UpdateFile::size() const {
    struct stat info {};
    if (::fstat(descriptor(handle_.get()), &info) != 0) fail(Doing::reading, path_);
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t UpdateFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    auto bytes = static_cast<unsigned char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(descriptor(handle_.get()), bytes + total, count - total,
                                    static_cast<off_t>(offset + total));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(Doing::reading, path_);
        }
        if (got == 0) break;  // end of file
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void UpdateFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t count) {
    writeAll(descriptor(handle_.get()), buffer, count, offset, path_);
}

void UpdateFile::close() {
    const int fd = descriptor(handle_.release());
    if (fd >= 0 && ::close(fd) != 0) fail(Doing::writing, path_);
}

// A regular file opened for reading, with its size then. O_NONBLOCK: opening a
// FIFO would otherwise wait for a writer. The opened handle is checked, so
// that nothing can swap the file between a check and the open.
static Descriptor openRegularFile(const std::filesystem::path& path, std::uint64_t& size) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) fail(Doing::opening, path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(Doing::reading, path);
    if (const auto reason = notRegularReason(info.st_mode)) refuse(Doing::reading, path, *reason);
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes, Why tooLarge) {
    std::uint64_t size = 0;
    const Descriptor fd = openRegularFile(path, size);
    if (size > maxBytes) throw Refused(Refusal(tooLarge).doing(Doing::reading).file(path).with({size, maxBytes >> 20}));

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + total, bytes.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(Doing::reading, path);
        }
        if (got == 0) break;  // the file shrank meanwhile
        total += static_cast<std::size_t>(got);
    }
    bytes.resize(total);
    return bytes;
}

std::vector<std::uint8_t> readFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    std::uint64_t size = 0;
    const Descriptor fd = openRegularFile(path, size);

    constexpr std::size_t block = 1 << 16;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min<std::uint64_t>(size, maxBytes));
    std::size_t total = 0;
    while (total < maxBytes) {
        bytes.resize(total + std::min(block, maxBytes - total));
        const ssize_t got = ::read(fd.get(), bytes.data() + total, bytes.size() - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(Doing::reading, path);
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    bytes.resize(total);
    return bytes;
}

namespace platform {

PathKind pathKind(const std::filesystem::path& path, std::uint64_t* size) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return PathKind::absent;
        fail(Doing::replacing, path);
    }
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return PathKind::other;  // a link to nothing
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    if (S_ISREG(info.st_mode)) return PathKind::file;
    if (S_ISDIR(info.st_mode)) return PathKind::folder;
    return PathKind::other;
}

void checkReplaceable(const std::filesystem::path& target) {
    // A file the user made read-only keeps its content. rename() alone would
    // replace it (only the folder's permissions matter to it), and root may
    // write anything, so the mode bits are checked here.
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) fail(Doing::replacing, target);
    if ((info.st_mode & S_IWUSR) == 0) fail(Doing::replacing, target, EACCES);
}

bool writeNewFile(const std::filesystem::path& path, const void* data, std::size_t size,
                  const std::filesystem::path& target, Flush flush) {
    // 0666 rather than mkstemp's 0600, so that the umask applies as for any new file.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) {
        if (errno == EEXIST) return false;
        fail(Doing::creatingTemporary, target);
    }
    try {
        writeAll(fd.get(), data, size, 0, target);
        // On disk before it is renamed over the target: otherwise a power loss
        // soon after the rename can leave an empty file where the old one was.
        if (flush == Flush::yes && ::fsync(fd.get()) != 0) fail(Doing::writing, target);
        if (::close(fd.release()) != 0) fail(Doing::writing, target);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::filesystem::path& reported) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail(Doing::replacing, reported);
}

void makeFolder(const std::filesystem::path& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return;
    const int error = errno;
    if (error == EEXIST && pathKind(path) == PathKind::folder) return;  // made meanwhile by another program
    fail(Doing::creatingFolder, path, error);
}

std::vector<std::filesystem::path> namesIn(const std::filesystem::path& folder) noexcept {
    std::vector<std::filesystem::path> names;
    try {
        struct DirCloser {
            void operator()(DIR* dir) const { ::closedir(dir); }
        };
        std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
    } catch (...) {
        names.clear();
    }
    return names;
}

bool removeFile(const std::filesystem::path& path) noexcept { return ::unlink(path.c_str()) == 0; }

void syncFolder(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) fail(Doing::writing, folder);
    // Some file systems cannot sync a folder and say so; their renames are as
    // durable as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) fail(Doing::writing, folder);
}

bool renamesNeedFolderSync() { return true; }

void appendToFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) fail(Doing::writing, path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(Doing::writing, path);
    writeAll(fd.get(), data, size, static_cast<std::uint64_t>(info.st_size), path);
    if (::fsync(fd.get()) != 0) fail(Doing::writing, path);
    if (::close(fd.release()) != 0) fail(Doing::writing, path);
}

// Errors of creating a file that say that no file can be made there: no
// export of this program can be writing into such a folder either.
static bool cannotMakeFilesThere(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM || error == EROFS;
}

LockAttempt tryLockFile(const std::filesystem::path& file, Doing doing) {
    for (;;) {
        // O_NOFOLLOW: a link of the lock file's name is refused, not followed.
        Descriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!fd) {
            const int error = errno;
            if (error == EINTR) continue;
            if (cannotMakeFilesThere(error)) {
                return {LockAttempt::notHere, -1,
                        Refusal(Why::systemError).doing(doing).file(file).because(std::strerror(error))};
            }
            fail(doing, file, error);
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return {LockAttempt::busy, -1, {}};
            if (errno == EINTR) continue;
            fail(doing, file);
        }
        struct stat held {}, named {};
        if (::fstat(fd.get(), &held) != 0) fail(doing, file);
        if (const auto reason = notRegularReason(held.st_mode)) refuse(doing, file, *reason);
        // A holder removes the lock file before it lets go of it, so the lock
        // just taken may be that of a file no longer in the folder, while the
        // next process locks a new one of the name: only the lock of the file
        // that has the name counts, and this one tries again.
        if (::lstat(file.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            return {LockAttempt::taken, fd.release(), {}};
        }
    }
}

void releaseLockFile(const std::filesystem::path& file, std::intptr_t handle) noexcept {
    // Removed while still locked: see tryLockFile.
    ::unlink(file.c_str());
    ::close(descriptor(handle));
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::getpid()); }

bool processIsRunning(unsigned long id) {
    // 0 and ids beyond pid_t would name process groups or nothing for kill().
    if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace platform

}  // namespace helper

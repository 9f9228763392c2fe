// One process at a time in a folder whose files this program replaces: the
// editor and brindlemark-cli take the folder's lock for the whole of an
// export, and to read the folder's files, so that no two exports mix their
// files and nobody reads a pair while it is being replaced.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "refusal.h"

namespace helper {

// The lock file in the folder: held open without sharing on Windows (and
// removed by the system when it is closed, a killed program's too), locked
// with flock on POSIX (and removed by the holder before it lets go; the
// system lets go of a killed program's lock, the next holder removes it).
inline constexpr std::string_view folderLockName = "brindlemark.lock";

// How long one waits for another holder: an export takes milliseconds, one
// whose renames a scanner holds up about a second.
inline constexpr std::chrono::milliseconds folderLockWait{5000};

class FolderLock {
public:
    // Takes the lock, waiting up to `wait` while another process holds it.
    // Throws Refused (`doing`, naming the folder): Why::folderBusy after the
    // wait, or the system's reason why the lock file cannot be made.
    static FolderLock take(const std::filesystem::path& folder, Doing doing,
                           std::chrono::milliseconds wait = folderLockWait);
    // take(), or nothing where the folder is missing or this user may not
    // make files in it: there no export of this program can be under way.
    static std::optional<FolderLock> takeWherePossible(const std::filesystem::path& folder, Doing doing,
                                                       std::chrono::milliseconds wait = folderLockWait);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    static std::optional<FolderLock> acquire(const std::filesystem::path& folder, Doing doing,
                                             std::chrono::milliseconds wait, bool wherePossible);
    FolderLock(std::filesystem::path file, std::intptr_t handle) : file_(std::move(file)), handle_(handle) {}
    void release() noexcept;

    std::filesystem::path file_;
    std::intptr_t handle_;  // file descriptor or HANDLE; -1 when moved from
};

}  // namespace helper

/*
 * Takes and gives back a folder's lock file through the platform layer. take and takeWherePossible
 * both go through acquire, which polls tryLockFile until the lock is taken, refused or the wait
 * runs out. A FolderLock owns the handle it got and gives it back once, on destruction or when
 * another lock is moved over it. A moved-from lock holds -1 and releases nothing.
 */
#include "folder_lock.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "file_io_platform.h"

namespace helper {

namespace fs = std::filesystem;

std::optional<FolderLock> FolderLock::acquire(const fs::path& folder, Doing doing, std::chrono::milliseconds wait,
                                              bool wherePossible) {
    using Clock = std::chrono::steady_clock;
    const fs::path file = folder / fs::u8path(folderLockName);
    const Clock::time_point deadline = Clock::now() + wait;
    // Short pauses first: a holder is most often an export of a few milliseconds.
    std::chrono::milliseconds pause{2};
    // Pauses double from 2 ms to a cap of 50 ms (2, 4, 8, 16, 32, 50, 50...), and the last sleep
    // is cut to the time left before the deadline.
    for (;;) {
        platform::LockAttempt attempt = platform::tryLockFile(file, doing);
        switch (attempt.result) {
            case platform::LockAttempt::taken: return FolderLock(file, attempt.handle);
            case platform::LockAttempt::notHere:
                if (wherePossible) return std::nullopt;
                // Named by the folder, which the user knows, not by the lock file.
                throw Refused(std::move(attempt.failure).file(folder));
            case platform::LockAttempt::busy: break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
            // The wait is reported in whole seconds, truncated, so the default 5000 ms gives 5.
            throw Refused(Refusal(Why::folderBusy).doing(doing).file(folder).with({static_cast<std::uint64_t>(seconds)}));
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
}

FolderLock FolderLock::take(const fs::path& folder, Doing doing, std::chrono::milliseconds wait) {
    // With wherePossible false, acquire either returns a lock or throws, so the optional always
    // holds a value here.
    return std::move(*acquire(folder, doing, wait, false));
}

std::optional<FolderLock> FolderLock::takeWherePossible(const fs::path& folder, Doing doing,
                                                        std::chrono::milliseconds wait) {
    return acquire(folder, doing, wait, true);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : file_(std::move(other.file_)), handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // This object's own lock is given up before it takes the other's, and the -1 left in other
        // keeps other's destructor from releasing the same file.
        release();
        file_ = std::move(other.file_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() noexcept {
    // handle_ becomes -1 before the platform call, so calling release again does nothing.
    if (handle_ != -1) platform::releaseLockFile(file_, std::exchange(handle_, -1));
}

}  // namespace helper

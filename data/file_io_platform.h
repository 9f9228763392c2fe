// The steps of a file replacement that differ between POSIX and Win32, used by
// the portable replacement logic in file_io_replacement.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "refusal.h"

namespace helper::platform {

enum class PathKind {
    absent,
    file,    // a regular file, or a symbolic link to one
    folder,  // or a link to one
    other,   // a device, a pipe, a link to nothing, ...
};

// Throws Refused when the system cannot tell. `size`, where given, gets the
// size of a file.
PathKind pathKind(const std::filesystem::path& path, std::uint64_t* size = nullptr);

// Throws Refused when the file at `target` (which exists) must not or
// cannot be replaced: it is read-only, or another program holds it open
// without letting it be renamed.
void checkReplaceable(const std::filesystem::path& target);

// Creates `path`, which must not exist (a link of that name is not
// followed), writes the bytes, flushes them to disk when told to and closes
// it. False when something of that name exists already; throws a Refused
// (naming `target`) on any other failure, leaving no file behind.
enum class Flush : bool { no, yes };
bool writeNewFile(const std::filesystem::path& path, const void* data, std::size_t size,
                  const std::filesystem::path& target, Flush flush);

// Renames `from` to `to`, replacing a file at `to`. Throws Refused naming
// `reported`.
void moveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::filesystem::path& reported);

// Creates one folder whose parent exists; an existing folder is left alone.
// Throws Refused naming `path`.
void makeFolder(const std::filesystem::path& path);

// The names of the entries of a folder, "." and ".." left out; none when it
// cannot be read.
std::vector<std::filesystem::path> namesIn(const std::filesystem::path& folder) noexcept;

// Removes a file (never a folder); false when it could not.
bool removeFile(const std::filesystem::path& path) noexcept;

// Makes the renames in a folder durable, where the system needs to be told.
void syncFolder(const std::filesystem::path& folder);
// Whether syncFolder has anything to do, and so may fail, after a rename.
bool renamesNeedFolderSync();

// Appends the bytes to an existing file and flushes them to disk. Throws
// Refused naming the file.
void appendToFile(const std::filesystem::path& path, const void* data, std::size_t size);

// One attempt at the lock file of a folder (see folder_lock.h), without
// waiting: taken (with the handle to release), busy (held by another), or
// not here (the folder is missing or this user may not make files in it;
// the system's reason in `failure`). Throws Refused on any other failure.
struct LockAttempt {
    enum Result { taken, busy, notHere } result;
    std::intptr_t handle = -1;
    Refusal failure;
};
LockAttempt tryLockFile(const std::filesystem::path& file, Doing doing);
void releaseLockFile(const std::filesystem::path& file, std::intptr_t handle) noexcept;

unsigned long currentProcessId();
// False for a process that has ended, and for an id that no process can have.
bool processIsRunning(unsigned long id);

}  // namespace helper::platform

// The file services the editor needs, on the platform's own API (POSIX or
// Win32), so that every failure carries the path and the system's reason:
// each throws Refused, with what was being done to which file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "folder_lock.h"
#include "refusal.h"
#include "unique_handle.h"

namespace helper {

// UTF-8 text of a path, for messages.
std::string pathText(const std::filesystem::path& path);

// An existing file opened for binary update (read and write access), used by
// positioned reads and writes. Closed by close() or, discarding errors, by the
// destructor. Only a regular file of one name is opened, so that a write
// never reaches another file: a symbolic link or junction in its place
// (Why::isLink) and a file with other names too (hard links,
// Why::hasOtherNames) are refused, as are folders, devices and pipes.
class UpdateFile {
public:
    static UpdateFile open(const std::filesystem::path& path);

    std::uint64_t size() const;
    // Reads up to `count` bytes at `offset`; fewer only where the file ends.
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    // Writes all `count` bytes at `offset`.
    void writeAt(std::uint64_t offset, const void* buffer, std::size_t count);
    // Hands the written bytes to the system and closes the file.
    void close();

    const std::filesystem::path& path() const { return path_; }

private:
    // A file descriptor or a HANDLE, closed by the platform's file code.
    struct HandleTraits {
        using Handle = std::intptr_t;
        static Handle invalid() noexcept { return -1; }
        static void close(Handle handle) noexcept;
    };

    UpdateFile(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

    std::filesystem::path path_;
    UniqueHandle<HandleTraits> handle_;
};

// The whole content of a regular file (anything else, such as a folder, a
// pipe or a device, is refused without waiting for it). A file larger than
// `maxBytes` is refused from its size, before anything is read: Refused with
// `tooLarge`, whose numbers are the file's size and `maxBytes` in MiB.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes, Why tooLarge);

// The first `maxBytes` bytes of a regular file (refused as readWholeFile
// refuses), all of it when it is shorter, read up to its end rather than to
// the size the system reports, which may change meanwhile. A caller that
// refuses files above a size asks for one byte more than it accepts and
// never holds more than that.
std::vector<std::uint8_t> readFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// One file of a FileSetReplacement: its new content written and flushed to a
// temporary file beside the target, and renamed over the target when the set
// is committed. Refused before anything is replaced: a target that is a
// folder or anything else but a file, a read-only target, and one that
// another program holds open without letting it be replaced. One that is
// never committed removes its temporary file.
class FileReplacement {
public:
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&&) = delete;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    const std::filesystem::path& target() const { return target_; }
    // Empty once committed.
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    friend class FileSetReplacement;

    // Once the target's folder exists and its leftovers are dealt with.
    static FileReplacement prepare(const std::filesystem::path& path, const void* data, std::size_t size);

    FileReplacement(std::filesystem::path target, std::filesystem::path temporary, std::uint64_t size)
        : target_(std::move(target)), temporary_(std::move(temporary)), size_(size) {}

    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty once committed or moved from
    std::uint64_t size_;
};

struct NewContent {
    std::filesystem::path path;
    const void* data;
    std::size_t size;
};

// Replacing several files of one folder as one, so that they all hold the
// new contents or all the old ones, even when the program is killed at any
// moment: a later run finishes or undoes the replacement as a whole.
//
// prepare() creates the folder when missing and takes its lock (FolderLock)
// until the replacement is destroyed, so that no other export of this
// program mixes its files in. It then finishes or undoes a replacement that
// was interrupted there (see SettledFolder), removes the files that an
// export killed before its end left beside the targets (see leftoverOf) or
// puts back an old file it had moved aside where the target is missing, and
// prepares every file (see FileReplacement), so a full disk or a target that
// is a folder, read-only or locked leaves all the old files in place.
//
// commit() first writes a record of the replacement beside the targets and
// flushes it (brindlemark.replacement: each target, its new and old file's
// names, whether it existed, the new content's size). Then, file by file, it
// moves the old file aside and renames the new one into place, and once all
// are in place it removes the old files and, last, the record. A run that
// finds a record finishes the replacement where every new file has reached
// its target, and otherwise puts every old file back and removes the new
// ones. When a step fails, commit() undoes the replacement so, then throws
// the step's error (with what could not be put back; the record then stays
// for the next run). Where renames need no folder sync afterwards (Windows),
// the last new file is renamed straight over its old one, since no step
// after it can fail. commit() is called once: after a failure the new
// contents are gone, and a new replacement starts from prepare().
class FileSetReplacement {
public:
    static FileSetReplacement prepare(const std::vector<NewContent>& files);

    void commit();

    const std::vector<FileReplacement>& files() const { return files_; }

private:
    FileSetReplacement(FolderLock lock, std::filesystem::path folder, std::vector<FileReplacement> files)
        : lock_(std::move(lock)), folder_(std::move(folder)), files_(std::move(files)) {}

    FolderLock lock_;  // first: held until the files are gone
    std::filesystem::path folder_;
    std::vector<FileReplacement> files_;
};

// A folder whose files this program may be replacing, made fit to read: a
// replacement that was interrupted there has been finished or undone, so its
// files are all the old ones or all the new ones, and the folder's lock is
// held until this is destroyed, so that no replacement begins meanwhile.
// Where the folder is missing, or this user may not make files in it, no
// replacement can be under way and nothing is locked; one interrupted there
// is refused (Why::replacementUnfinished). Throws Refused.
class SettledFolder {
public:
    explicit SettledFolder(const std::filesystem::path& folder);

private:
    std::optional<FolderLock> lock_;
};

// The files an export of this program leaves beside a target while it runs:
// the new content before it is renamed into place, and the old file while the
// new ones are put in place. Their names are the target's name followed by
// ".brindlemark-", the process id, "-", a count, and ".new" or ".old", so
// that a later export can tell them from the user's files.
enum class LeftoverKind { newContent, oldFile };

struct Leftover {
    LeftoverKind kind;
    unsigned long processId;
};

std::filesystem::path leftoverName(const std::filesystem::path& target, LeftoverKind kind, unsigned long processId,
                                   unsigned long count);
// What `candidate` is to `target`, when its name is one of leftoverName's.
std::optional<Leftover> leftoverOf(const std::filesystem::path& target, const std::filesystem::path& candidate);

// Writes `size` bytes into a new file beside `path` and renames it over
// `path`, so that whatever had the name (a link to another file included) is
// replaced, never written through. Not flushed: for the editor's own working
// copies, which the next load writes again anyway; files the user keeps are
// replaced with FileReplacement.
void writeWholeFile(const std::filesystem::path& path, const void* data, std::size_t size);

// FileSetReplacement's prepare() and commit() in one.
void replaceFiles(const std::vector<NewContent>& files);

// Creates a folder and every missing parent; an existing folder is left alone.
void createFolders(const std::filesystem::path& path);

// Whether anything at all is at `path`: a file, a folder, a link (one to
// nothing included), ...
bool somethingAt(const std::filesystem::path& path);

bool isRegularFile(const std::filesystem::path& path);

}  // namespace helper

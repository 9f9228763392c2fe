// Win32 implementation of the file services: wide-character paths, and the
// system's own (localised) error texts.
#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "file_io.h"
#include "file_io_platform.h"
#include "long_path_win32.h"
#include "system_message_win32.h"
#include "unique_handle.h"

namespace helper {

namespace {

[[noreturn]] void fail(Doing doing, const std::filesystem::path& path, DWORD error = GetLastError()) {
    throw Refused(Refusal(Why::systemError).doing(doing).file(path).because(systemErrorText(error)));
}

[[noreturn]] void refuse(Doing doing, const std::filesystem::path& path, Why why) {
    throw Refused(Refusal(why).doing(doing).file(path));
}

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// A file opened with CreateFileW: INVALID_HANDLE_VALUE when there is none.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(Handle file) noexcept { CloseHandle(file); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

// Any other kernel object: null when there is none.
struct KernelObjectTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle object) noexcept { CloseHandle(object); }
};
using KernelObject = UniqueHandle<KernelObjectTraits>;

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

void writeAll(HANDLE file, const void* data, std::size_t size, std::uint64_t offset,
              const std::filesystem::path& path) {
    auto bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        OVERLAPPED position = at(offset);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, &position)) fail(Doing::writing, path);
        bytes += written;
        size -= written;
        offset += written;
    }
}

std::uint64_t sizeOf(HANDLE file, const std::filesystem::path& path) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) fail(Doing::reading, path);
    return static_cast<std::uint64_t>(size.QuadPart);
}

// The system's name of an open file or folder ("\\?\C:\..."), or nothing
// when the system cannot tell (some network file systems).
std::wstring finalPath(HANDLE file) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(length);
    }
}

// Whether the file opened as `path` is a file of another name or folder.
// Under Wine a symbolic link made on the Unix side is no reparse point: the
// file opened through it shows as a plain file, and only the system's name
// of it, the name of the file the link points to, tells. Comparing with the
// system's name of the folder opened leaves links above it (a user's folder
// moved elsewhere through a junction) alone.
bool namedElsewhere(HANDLE file, const std::filesystem::path& path) {
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
    // The folder's name is looked up once a run: an export opens the same
    // two files every time. Should the folder be moved elsewhere while the
    // program runs, its files are refused until the program starts again.
    static std::mutex guard;
    static std::map<std::filesystem::path, std::wstring> folderNames;
    std::wstring expected;
    {
        const std::lock_guard<std::mutex> lock(guard);
        auto known = folderNames.find(parent);
        if (known == folderNames.end()) {
            const FileHandle folder(CreateFileW(systemPath(parent).c_str(), FILE_READ_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!folder) return false;
            known = folderNames.emplace(parent, finalPath(folder.get())).first;
        }
        expected = known->second;
    }
    const std::wstring found = finalPath(file);
    if (expected.empty() || found.empty()) return false;
    if (expected.back() != L'\\') expected += L'\\';
    expected += path.filename().native();
    return CompareStringOrdinal(found.c_str(), static_cast<int>(found.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL;
}

// Why an opened file is not written, or nothing for a file on a disk of one
// name that is what its name says.
std::optional<Why> notUpdatableReason(HANDLE file, const std::filesystem::path& path) {
    if (GetFileType(file) != FILE_TYPE_DISK) return Why::isDeviceOrPipe;
    FILE_ATTRIBUTE_TAG_INFO attributes{};
    if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &attributes, sizeof attributes)) {
        fail(Doing::opening, path);
    }
    if (attributes.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return Why::isLink;
    if (attributes.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Why::isFolder;
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)) fail(Doing::opening, path);
    if (standard.NumberOfLinks > 1) return Why::hasOtherNames;
    if (namedElsewhere(file, path)) return Why::isLink;
    return std::nullopt;
}

}  // namespace

UpdateFile UpdateFile::open(const std::filesystem::path& path) {
    // FILE_FLAG_OPEN_REPARSE_POINT: a symbolic link or junction put in the
    // file's place is opened itself, to be refused, not followed into
    // whatever it points to.
    FileHandle file(CreateFileW(systemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) fail(Doing::opening, path);
    if (const auto reason = notUpdatableReason(file.get(), path)) refuse(Doing::opening, path, *reason);
    return UpdateFile(path, reinterpret_cast<std::intptr_t>(file.release()));
}

void UpdateFile::HandleTraits::close(Handle handle) noexcept { CloseHandle(handleOf(handle)); }

std::uint64_t UpdateFile::size() const { return sizeOf(handleOf(handle_.get()), path_); }

std::size_t UpdateFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const {
    auto bytes = static_cast<unsigned char*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const std::size_t left = count - total;
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        OVERLAPPED position = at(offset + total);
        DWORD got = 0;
        if (!ReadFile(handleOf(handle_.get()), bytes + total, chunk, &got, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            fail(Doing::reading, path_);
        }
        if (got == 0) break;  // end of file
        total += got;
    }
    return total;
}

void UpdateFile::writeAt(std::uint64_t offset, const void* buffer, std::size_t count) {
    writeAll(handleOf(handle_.get()), buffer, count, offset, path_);
}

void UpdateFile::close() {
    const HANDLE file = handleOf(handle_.release());
    if (file != handleOf(-1) && !CloseHandle(file)) fail(Doing::writing, path_);
}

// Why the opened file is not read, or nothing for a file on a disk.
static std::optional<Why> notRegularReason(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) return Why::isDeviceOrPipe;
    // The attributes alone: the whole BY_HANDLE_FILE_INFORMATION also asks
    // for the volume's serial number, which under Wine costs more than
    // reading the file.
    FILE_ATTRIBUTE_TAG_INFO information{};
    if (GetFileInformationByHandleEx(file, FileAttributeTagInfo, &information, sizeof information) &&
        (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Why::isFolder;
    }
    return std::nullopt;
}

// A file on a disk opened for reading. FILE_FLAG_BACKUP_SEMANTICS opens a
// folder too, so that it is refused as one rather than with "access denied".
// The opened handle is checked, so that nothing can swap the file between a
// check and the open.
static FileHandle openRegularFile(const std::filesystem::path& path) {
    FileHandle file(CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) fail(Doing::opening, path);
    if (const auto reason = notRegularReason(file.get())) refuse(Doing::reading, path, *reason);
    return file;
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes, Why tooLarge) {
    const FileHandle file = openRegularFile(path);
    const std::uint64_t size = sizeOf(file.get(), path);
    if (size > maxBytes) throw Refused(Refusal(tooLarge).doing(Doing::reading).file(path).with({size, maxBytes >> 20}));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t total = 0;
    while (total < bytes.size()) {
        const std::size_t left = bytes.size() - total;
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + total,
                      left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left), &got, nullptr)) {
            fail(Doing::reading, path);
        }
        if (got == 0) break;  // the file shrank meanwhile
        total += got;
    }
    bytes.resize(total);
    return bytes;
}

std::vector<std::uint8_t> readFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    const FileHandle file = openRegularFile(path);
    constexpr std::size_t block = 1 << 16;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(sizeOf(file.get(), path), maxBytes)));
    std::size_t total = 0;
    while (total < maxBytes) {
        bytes.resize(total + std::min(block, maxBytes - total));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + total, static_cast<DWORD>(bytes.size() - total), &got, nullptr)) {
            fail(Doing::reading, path);
        }
        if (got == 0) break;
        total += got;
    }
    bytes.resize(total);
    return bytes;
}

namespace platform {

PathKind pathKind(const std::filesystem::path& path, std::uint64_t* size) {
    WIN32_FILE_ATTRIBUTE_DATA information{};
    if (!GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &information)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return PathKind::absent;
        fail(Doing::replacing, path, error);
    }
    const DWORD attributes = information.dwFileAttributes;
    if (size) *size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return PathKind::other;
    return PathKind::file;
}

void checkReplaceable(const std::filesystem::path& target) {
    // MoveFileExW replaces a read-only file on some systems; the user's
    // read-only mark is honoured on every one.
    const DWORD attributes = GetFileAttributesW(systemPath(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) fail(Doing::replacing, target);
    if (attributes & FILE_ATTRIBUTE_READONLY) fail(Doing::replacing, target, ERROR_ACCESS_DENIED);
    // Renaming a file needs the same right as deleting it; asking for it now
    // finds a file that another program holds open without sharing it, before
    // any file of an export has been replaced.
    FileHandle probe(CreateFileW(systemPath(target).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) fail(Doing::replacing, target);
}

bool writeNewFile(const std::filesystem::path& path, const void* data, std::size_t size,
                  const std::filesystem::path& target, Flush flush) {
    FileHandle file(CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
        fail(Doing::creatingTemporary, target, error);
    }
    try {
        writeAll(file.get(), data, size, 0, target);
        // On disk before it is renamed over the target: otherwise a power loss
        // soon after the rename can leave an empty file where the old one was.
        if (flush == Flush::yes && !FlushFileBuffers(file.get())) fail(Doing::writing, target);
        if (!CloseHandle(file.release())) fail(Doing::writing, target);
    } catch (...) {
        file.reset();  // a file open without sharing cannot be deleted
        DeleteFileW(systemPath(path).c_str());
        throw;
    }
    return true;
}

void moveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              const std::filesystem::path& reported) {
    const std::wstring source = systemPath(from);
    const std::wstring destination = systemPath(to);
    // Antivirus programs and the search indexer open a file that was just
    // written for a moment, often without letting it be renamed; the rename
    // then fails with access denied or a sharing violation. Such a rename is
    // tried again after a growing pause, for about a second in all, before
    // the replacement fails; any other failure is final at once.
    DWORD pause = 10;
    for (int retries = 8;; --retries) {
        // Write-through: the rename is on disk when the call returns.
        if (MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
        const DWORD error = GetLastError();
        if (retries == 0 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
            fail(Doing::replacing, reported, error);
        }
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 200);
    }
}

void makeFolder(const std::filesystem::path& path) {
    if (CreateDirectoryW(systemPath(path).c_str(), nullptr)) return;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS && pathKind(path) == PathKind::folder) return;  // made meanwhile
    fail(Doing::creatingFolder, path, error);
}

std::vector<std::filesystem::path> namesIn(const std::filesystem::path& folder) noexcept {
    std::vector<std::filesystem::path> names;
    try {
        struct FindTraits {
            using Handle = HANDLE;
            static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
            static void close(Handle find) noexcept { FindClose(find); }
        };
        WIN32_FIND_DATAW entry{};
        std::wstring pattern = systemPath(folder);
        if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
        pattern += L'*';
        // FindExInfoBasic: the short 8.3 names are never used.
        UniqueHandle<FindTraits> find(
            FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
        if (!find) return names;
        do {
            const std::wstring_view name = entry.cFileName;
            if (name != L"." && name != L"..") names.emplace_back(std::wstring(name));
        } while (FindNextFileW(find.get(), &entry));
    } catch (...) {
        names.clear();
    }
    return names;
}

bool removeFile(const std::filesystem::path& path) noexcept { return DeleteFileW(systemPath(path).c_str()) != 0; }

void syncFolder(const std::filesystem::path&) {
    // Nothing to do: every rename was made with MOVEFILE_WRITE_THROUGH.
}

bool renamesNeedFolderSync() { return false; }

void appendToFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    FileHandle file(CreateFileW(systemPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) fail(Doing::writing, path);
    LARGE_INTEGER end{};
    if (!GetFileSizeEx(file.get(), &end)) fail(Doing::writing, path);
    writeAll(file.get(), data, size, static_cast<std::uint64_t>(end.QuadPart), path);
    if (!FlushFileBuffers(file.get())) fail(Doing::writing, path);
    if (!CloseHandle(file.release())) fail(Doing::writing, path);
}

LockAttempt tryLockFile(const std::filesystem::path& file, Doing doing) {
    // No sharing: while this handle is open nobody else can open the file,
    // which is the lock. FILE_FLAG_DELETE_ON_CLOSE: the system removes the
    // file when the handle is closed, also when the program is killed.
    const HANDLE handle = CreateFileW(systemPath(file).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return {LockAttempt::taken, reinterpret_cast<std::intptr_t>(handle), {}};
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return {LockAttempt::busy, -1, {}};
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED ||
        error == ERROR_WRITE_PROTECT) {
        return {LockAttempt::notHere, -1,
                Refusal(Why::systemError).doing(doing).file(file).because(systemErrorText(error))};
    }
    fail(doing, file, error);
}

void releaseLockFile(const std::filesystem::path&, std::intptr_t handle) noexcept {
    CloseHandle(handleOf(handle));  // which removes the file: see tryLockFile
}

unsigned long currentProcessId() { return GetCurrentProcessId(); }

bool processIsRunning(unsigned long id) {
    KernelObject process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id)));
    // A process that exists but may not be opened is running all the same.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace platform

}  // namespace helper

// Replacing files whole, one or several as one, on the steps of
// file_io_platform.h.
#include <charconv>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "file_io.h"
#include "file_io_platform.h"
#include "replacement_record.h"

namespace helper {

namespace fs = std::filesystem;

namespace {

using platform::PathKind;

constexpr std::string_view leftoverMarker = ".brindlemark-";
constexpr std::string_view newSuffix = ".new";
constexpr std::string_view oldSuffix = ".old";

[[noreturn]] void refuseKind(PathKind kind, const fs::path& target) {
    throw Refused(Refusal(kind == PathKind::folder ? Why::isFolder : Why::notRegularFile)
                      .doing(Doing::replacing)
                      .file(target));
}

// Refuses a target that must not be replaced; an absent one is fine.
void checkTarget(const fs::path& target) {
    const PathKind kind = platform::pathKind(target);
    if (kind == PathKind::absent) return;
    if (kind != PathKind::file) refuseKind(kind, target);
    platform::checkReplaceable(target);
}

bool isOurs(const Leftover& leftover) {
    return leftover.processId == platform::currentProcessId() || platform::processIsRunning(leftover.processId);
}

bool parseNumber(std::string_view text, unsigned long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// What a name of leftoverName's form says: the name of its target, and the
// leftover.
std::optional<std::pair<std::string, Leftover>> parseLeftoverName(const std::string& name) {
    const std::size_t marker = name.rfind(leftoverMarker);
    if (marker == std::string::npos || marker == 0) return std::nullopt;
    std::string_view rest = std::string_view(name).substr(marker + leftoverMarker.size());

    // Each kind's suffix comes off by its own length.
    const auto strip = [&rest](std::string_view suffix) {
        if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) return false;
        rest.remove_suffix(suffix.size());
        return true;
    };
    LeftoverKind kind;
    if (strip(newSuffix)) {
        kind = LeftoverKind::newContent;
    } else if (strip(oldSuffix)) {
        kind = LeftoverKind::oldFile;
    } else {
        return std::nullopt;
    }

    const std::size_t dash = rest.find('-');
    unsigned long processId = 0, count = 0;
    if (dash == std::string_view::npos || !parseNumber(rest.substr(0, dash), processId) ||
        !parseNumber(rest.substr(dash + 1), count)) {
        return std::nullopt;
    }
    return std::pair{name.substr(0, marker), Leftover{kind, processId}};
}

// Removes what an export killed before its end left in `folder`; files of a
// running export (this one or another program's) stay. An old file whose
// target is missing, because an export that wrote no record (as this
// program's did before it wrote one) was killed between moving it aside and
// renaming the new one into place, is put back instead.
void removeLeftovers(const fs::path& folder) noexcept {
    for (const fs::path& name : platform::namesIn(folder)) {
        try {
            const auto leftover = parseLeftoverName(pathText(name));
            if (!leftover || isOurs(leftover->second)) continue;
            const fs::path path = folder / name;
            const fs::path target = folder / fs::u8path(leftover->first);
            if (leftover->second.kind == LeftoverKind::oldFile && platform::pathKind(target) == PathKind::absent) {
                platform::moveFile(path, target, target);
            } else {
                platform::removeFile(path);
            }
        } catch (...) {
            // A leftover that cannot be dealt with is no reason to fail an export.
        }
    }
}

// removeLeftovers for a folder this process has not read for leftovers yet.
// Once is enough: this process leaves none that a later export of it may
// remove (its own stay while it runs), and what another program's export
// killed meanwhile leaves, the next run removes; reading the folder costs an
// export as much as writing a file.
void removeLeftoversOnce(const fs::path& folder) {
    static std::set<fs::path> swept;
    if (swept.insert(folder).second) removeLeftovers(folder);
}

// A new file beside `target` with the content, named as a leftover of this
// process (see leftoverName).
fs::path writeBeside(const fs::path& target, const void* data, std::size_t size, platform::Flush flush) {
    // Names of this process's own leftovers may be taken; the count moves on.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path temporary =
            leftoverName(target, LeftoverKind::newContent, platform::currentProcessId(), nextLeftoverCount());
        if (platform::writeNewFile(temporary, data, size, target, flush)) return temporary;
    }
    throw Refused(Refusal(Why::everyNameTaken).doing(Doing::creatingTemporary).file(target));
}

// A name for the old file of `target`. Nothing of ours has it: the count is
// new in this process, and only a leftover of an ended process of the same
// id could, which a rename over it may replace.
fs::path oldFileName(const fs::path& target) {
    return leftoverName(target, LeftoverKind::oldFile, platform::currentProcessId(), nextLeftoverCount());
}

// The folder's state settled, for its lock's holder: an interrupted
// replacement ended, then the leftovers of ended processes removed.
void settle(const fs::path& folder) {
    finishInterruptedReplacement(folder);
    removeLeftoversOnce(folder);
}

}  // namespace

fs::path leftoverName(const fs::path& target, LeftoverKind kind, unsigned long processId, unsigned long count) {
    fs::path name = target;
    name += std::string(leftoverMarker) + std::to_string(processId) + "-" + std::to_string(count) +
            std::string(kind == LeftoverKind::newContent ? newSuffix : oldSuffix);
    return name;
}

std::optional<Leftover> leftoverOf(const fs::path& target, const fs::path& candidate) {
    const auto leftover = parseLeftoverName(pathText(candidate.filename()));
    if (!leftover || leftover->first != pathText(target.filename())) return std::nullopt;
    return leftover->second;
}

FileReplacement FileReplacement::prepare(const fs::path& path, const void* data, std::size_t size) {
    checkTarget(path);
    FileReplacement prepared(path, writeBeside(path, data, size, platform::Flush::yes), size);
    reportStep(ReplacementStep::newFileWritten, prepared.temporary_);
    return prepared;
}

void writeWholeFile(const fs::path& path, const void* data, std::size_t size) {
    removeLeftoversOnce(folderOf(path));
    // A new file renamed over the old name: whatever had the name, a link to
    // another file included, is replaced, never written through.
    const fs::path temporary = writeBeside(path, data, size, platform::Flush::no);
    try {
        platform::moveFile(temporary, path, path);
    } catch (...) {
        platform::removeFile(temporary);
        throw;
    }
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), size_(other.size_) {
    other.temporary_.clear();
}

FileReplacement::~FileReplacement() {
    if (!temporary_.empty()) platform::removeFile(temporary_);
}

FileSetReplacement FileSetReplacement::prepare(const std::vector<NewContent>& files) {
    if (files.empty()) throw std::invalid_argument("FileSetReplacement: no files");
    // One folder, one record that every reader of the folder finds.
    const fs::path folder = folderOf(files.front().path);
    for (const NewContent& file : files) {
        if (folderOf(file.path) != folder) throw std::invalid_argument("FileSetReplacement: files of two folders");
    }
    createFolders(folder);
    FolderLock lock = FolderLock::take(folder, Doing::replacing);
    reportStep(ReplacementStep::folderLocked, folder);
    settle(folder);

    std::vector<FileReplacement> prepared;
    prepared.reserve(files.size());
    for (const NewContent& file : files) {
        prepared.push_back(FileReplacement::prepare(file.path, file.data, file.size));
    }
    return FileSetReplacement(std::move(lock), folder, std::move(prepared));
}

void FileSetReplacement::commit() {
    // Checked again, before the record: the targets may have changed since prepare().
    ReplacementRecord record;
    for (const FileReplacement& file : files_) {
        const PathKind kind = platform::pathKind(file.target_);
        if (kind != PathKind::file && kind != PathKind::absent) refuseKind(kind, file.target_);
        record.files.push_back({file.target_.filename(), file.temporary_.filename(),
                                oldFileName(file.target_).filename(), kind == PathKind::file, file.size_});
    }
    try {
        // Inside: a record written whole whose folder sync failed goes again.
        writeRecord(folder_, record);
        for (std::size_t i = 0; i < files_.size(); ++i) {
            FileReplacement& file = files_[i];
            const RecordedFile& recorded = record.files[i];
            // An old file goes aside, to be put back should a later step fail.
            // The last one needs no copy where nothing that can fail follows
            // its rename: the rename replaces it at once or leaves it.
            const bool keepOld = i + 1 < files_.size() || platform::renamesNeedFolderSync();
            if (recorded.existed && keepOld) {
                platform::moveFile(file.target_, folder_ / recorded.oldFile, file.target_);
                reportStep(ReplacementStep::oldFileMovedAside, file.target_);
            }
            platform::moveFile(file.temporary_, file.target_, file.target_);
            file.temporary_.clear();
            reportStep(ReplacementStep::newFileRenamed, file.target_);
        }
        if (platform::renamesNeedFolderSync()) {
            platform::syncFolder(folder_);
            reportStep(ReplacementStep::folderSynced, folder_);
        }
    } catch (...) {
        // The undoing knows the new files from the record, and removes them last.
        for (FileReplacement& file : files_) file.temporary_.clear();
        std::vector<Refusal> notPutBack = undoReplacement(folder_, record);
        try {
            throw;
        } catch (const Refused& error) {
            if (notPutBack.empty()) throw;
            Refusal refusal = error.refusal();
            for (Refusal& note : notPutBack) refusal.alsoSay(std::move(note));
            throw Refused(std::move(refusal));
        }
    }
    // Every new file is in place: the old files go, then the record. What
    // cannot be removed now, a later run removes.
    for (const RecordedFile& recorded : record.files) {
        const fs::path oldFile = folder_ / recorded.oldFile;
        if (recorded.existed && platform::removeFile(oldFile)) reportStep(ReplacementStep::oldFileRemoved, oldFile);
    }
    const fs::path recordFile = folder_ / fs::u8path(replacementRecordName);
    if (platform::removeFile(recordFile)) reportStep(ReplacementStep::recordRemoved, recordFile);
}

SettledFolder::SettledFolder(const fs::path& folder)
    : lock_(FolderLock::takeWherePossible(folder, Doing::reading)) {
    if (lock_) {
        settle(folder);
    } else if (somethingAt(folder / fs::u8path(replacementRecordName))) {
        throw Refused(Refusal(Why::replacementUnfinished).doing(Doing::reading).file(folder));
    }
}

void replaceFiles(const std::vector<NewContent>& files) { FileSetReplacement::prepare(files).commit(); }

}  // namespace helper

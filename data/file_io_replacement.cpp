// Replacing files whole, one or several as one, on the steps of
// file_io_platform.h.
#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "file_io.h"
#include "file_io_platform.h"

namespace helper {

namespace fs = std::filesystem;

namespace {

using platform::PathKind;

constexpr std::string_view leftoverMarker = ".brindlemark-";
constexpr std::string_view newSuffix = ".new";
constexpr std::string_view oldSuffix = ".old";

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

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

// Removes what an export killed before its end left beside the `targets`,
// which lie in `folder`; files of a running export (this one or another
// program's) stay. An old file whose target is missing, because the export
// was killed between moving it aside and renaming the new one into place, is
// put back instead. The folder is read once for all its targets.
void removeLeftovers(const fs::path& folder, const std::vector<fs::path>& targets) noexcept {
    for (const fs::path& name : platform::namesIn(folder)) {
        for (const fs::path& target : targets) {
            try {
                const fs::path path = folder / name;
                const auto leftover = leftoverOf(target, path);
                if (!leftover) continue;
                if (isOurs(*leftover)) break;
                if (leftover->kind == LeftoverKind::oldFile && platform::pathKind(target) == PathKind::absent) {
                    platform::moveFile(path, target, target);
                } else {
                    platform::removeFile(path);
                }
                break;
            } catch (...) {
                // A leftover that cannot be dealt with is no reason to fail an export.
                break;
            }
        }
    }
}

// removeLeftovers for the targets whose folder this process has not read for
// leftovers yet. Once is enough: this process leaves none that a later export
// of it may remove (its own stay while it runs), and what another program's
// export killed meanwhile leaves, the next run removes; reading the folder
// costs an export as much as writing a file.
void removeLeftoversOnce(const fs::path& folder, const std::vector<fs::path>& targets) {
    static std::set<fs::path> swept;
    std::vector<fs::path> fresh;
    for (const fs::path& target : targets) {
        if (swept.insert(target).second) fresh.push_back(target);
    }
    if (!fresh.empty()) removeLeftovers(folder, fresh);
}

unsigned long nextCount() {
    static unsigned long count = 0;
    return ++count;
}

bool parseNumber(std::string_view text, unsigned long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// One file of a FileSetReplacement's commit: where its old file was put, and
// whether the new one is in place where there was none.
struct Step {
    FileReplacement* file;
    fs::path backup;  // empty: no old file was moved aside (yet)
    bool created = false;
};

// Puts the old files back, the last replaced first. Returns what could not
// be put back, nothing when all went back.
std::vector<Refusal> putBack(const std::vector<Step>& steps) {
    std::vector<Refusal> notes;
    std::set<fs::path> folders;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const fs::path& target = step->file->target();
        try {
            folders.insert(folderOf(target));
            if (!step->backup.empty()) {
                platform::moveFile(step->backup, target, target);
            } else if (step->created && !platform::removeFile(target)) {
                notes.push_back(Refusal(Why::newFileNotRemoved).quoting({pathText(target)}));
            }
        } catch (...) {
            notes.push_back(Refusal(Why::oldFileNotPutBack).quoting({pathText(target), pathText(step->backup)}));
        }
    }
    for (const fs::path& folder : folders) {
        try {
            platform::syncFolder(folder);
        } catch (...) {
        }
    }
    return notes;
}

}  // namespace

fs::path leftoverName(const fs::path& target, LeftoverKind kind, unsigned long processId, unsigned long count) {
    fs::path name = target;
    name += std::string(leftoverMarker) + std::to_string(processId) + "-" + std::to_string(count) +
            std::string(kind == LeftoverKind::newContent ? newSuffix : oldSuffix);
    return name;
}

std::optional<Leftover> leftoverOf(const fs::path& target, const fs::path& candidate) {
    const std::string name = pathText(candidate.filename());
    const std::string prefix = pathText(target.filename()) + std::string(leftoverMarker);
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string_view rest = std::string_view(name).substr(prefix.size());

    LeftoverKind kind;
    if (rest.size() > newSuffix.size() && rest.substr(rest.size() - newSuffix.size()) == newSuffix) {
        kind = LeftoverKind::newContent;
    } else if (rest.size() > oldSuffix.size() && rest.substr(rest.size() - oldSuffix.size()) == oldSuffix) {
        kind = LeftoverKind::oldFile;
    } else {
        return std::nullopt;
    }
    rest.remove_suffix(newSuffix.size());

    const std::size_t dash = rest.find('-');
    unsigned long processId = 0, count = 0;
    if (dash == std::string_view::npos || !parseNumber(rest.substr(0, dash), processId) ||
        !parseNumber(rest.substr(dash + 1), count)) {
        return std::nullopt;
    }
    return Leftover{kind, processId};
}

namespace {

// A new file beside `target` with the content, named as a leftover of this
// process (see leftoverName).
fs::path writeBeside(const fs::path& target, const void* data, std::size_t size, platform::Flush flush) {
    // Names of this process's own leftovers may be taken; the count moves on.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path temporary = leftoverName(target, LeftoverKind::newContent, platform::currentProcessId(), nextCount());
        if (platform::writeNewFile(temporary, data, size, target, flush)) return temporary;
    }
    throw Refused(Refusal(Why::everyNameTaken).doing(Doing::creatingTemporary).file(target));
}

}  // namespace

FileReplacement FileReplacement::prepare(const fs::path& path, const void* data, std::size_t size) {
    checkTarget(path);
    return FileReplacement(path, writeBeside(path, data, size, platform::Flush::yes));
}

void writeWholeFile(const fs::path& path, const void* data, std::size_t size) {
    removeLeftoversOnce(folderOf(path), {path});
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
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {
    other.temporary_.clear();
}

FileReplacement::~FileReplacement() {
    if (!temporary_.empty()) platform::removeFile(temporary_);
}

FileSetReplacement FileSetReplacement::prepare(const std::vector<NewContent>& files) {
    // The leftovers first, each folder's once: an export's two files share theirs.
    std::map<fs::path, std::vector<fs::path>> targetsByFolder;
    for (const NewContent& file : files) {
        if (file.path.has_parent_path()) createFolders(file.path.parent_path());
        targetsByFolder[folderOf(file.path)].push_back(file.path);
    }
    for (const auto& [folder, targets] : targetsByFolder) removeLeftoversOnce(folder, targets);

    std::vector<FileReplacement> prepared;
    prepared.reserve(files.size());
    for (const NewContent& file : files) {
        prepared.push_back(FileReplacement::prepare(file.path, file.data, file.size));
    }
    return FileSetReplacement(std::move(prepared));
}

void FileSetReplacement::commit() {
    std::vector<Step> steps;
    steps.reserve(files_.size());
    try {
        std::set<fs::path> folders;
        for (FileReplacement& file : files_) {
            steps.push_back({&file, {}, false});
            Step& step = steps.back();
            const fs::path& target = file.target_;
            folders.insert(folderOf(target));
            // An old file goes aside, to be put back should a later step fail.
            // The last one needs no copy where nothing that can fail follows
            // its rename: the rename replaces it at once or leaves it.
            const bool keepOld = &file != &files_.back() || platform::renamesNeedFolderSync();
            // Checked again: the target may have changed since prepare().
            const PathKind kind = platform::pathKind(target);
            if (kind == PathKind::file && keepOld) {
                fs::path backup;
                do {
                    backup = leftoverName(target, LeftoverKind::oldFile, platform::currentProcessId(), nextCount());
                } while (platform::pathKind(backup) != PathKind::absent);
                platform::moveFile(target, backup, target);
                step.backup = std::move(backup);
            } else if (kind != PathKind::file && kind != PathKind::absent) {
                refuseKind(kind, target);
            }
            platform::moveFile(file.temporary_, target, target);
            file.temporary_.clear();
            step.created = kind == PathKind::absent;
        }
        for (const fs::path& folder : folders) platform::syncFolder(folder);
    } catch (const Refused& error) {
        std::vector<Refusal> notPutBack = putBack(steps);
        if (notPutBack.empty()) throw;
        Refusal refusal = error.refusal();
        for (Refusal& note : notPutBack) refusal.alsoSay(std::move(note));
        throw Refused(std::move(refusal));
    } catch (...) {
        putBack(steps);
        throw;
    }
    // A backup that cannot be removed now is removed by a later export.
    for (const Step& step : steps) {
        if (!step.backup.empty()) platform::removeFile(step.backup);
    }
}

void replaceFiles(const std::vector<NewContent>& files) { FileSetReplacement::prepare(files).commit(); }

}  // namespace helper

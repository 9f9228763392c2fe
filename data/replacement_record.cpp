#include "replacement_record.h"

#include <charconv>

#include "file_io.h"
#include "file_io_platform.h"

namespace helper {

namespace fs = std::filesystem;

namespace {

using platform::PathKind;

constexpr std::string_view header = "brindlemark replacement 1";
constexpr std::string_view fileTag = "file";
constexpr std::string_view endLine = "end";
constexpr std::string_view undoLine = "undo\n";
// A record names a few files: anything larger is no record of ours.
constexpr std::uint64_t maxRecordBytes = std::uint64_t{64} << 10;

ReplacementStepHook stepHook = nullptr;

fs::path recordPath(const fs::path& folder) { return folder / fs::u8path(replacementRecordName); }

[[noreturn]] void unreadable(const fs::path& path) {
    throw Refused(Refusal(Why::replacementRecordUnreadable).doing(Doing::reading).file(path));
}

// A file name of the folder itself: no separator, no "." or "..", nothing
// that a line of the record could not hold.
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<RecordedFile> fileOf(std::string_view line) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() != 6 || fields[0] != fileTag || (fields[2] != "0" && fields[2] != "1")) return std::nullopt;
    for (const std::size_t name : {1, 4, 5}) {
        if (!isPlainName(fields[name])) return std::nullopt;
    }
    RecordedFile file;
    const auto [end, error] = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), file.size);
    if (error != std::errc() || end != fields[3].data() + fields[3].size()) return std::nullopt;
    file.target = fs::u8path(fields[1]);
    file.existed = fields[2] == "1";
    file.newFile = fs::u8path(fields[4]);
    file.oldFile = fs::u8path(fields[5]);
    // The files it may move or remove are this program's leftovers of the target.
    const auto isNew = leftoverOf(file.target, file.newFile);
    const auto isOld = leftoverOf(file.target, file.oldFile);
    if (!isNew || isNew->kind != LeftoverKind::newContent || !isOld || isOld->kind != LeftoverKind::oldFile) {
        return std::nullopt;
    }
    return file;
}

bool present(const fs::path& path) { return platform::pathKind(path) != PathKind::absent; }

// Whether every new file has reached its target: none is left under its own
// name, and each target is a file of the new content's size.
bool allInPlace(const fs::path& folder, const ReplacementRecord& record) {
    for (const RecordedFile& file : record.files) {
        std::uint64_t size = 0;
        if (present(folder / file.newFile)) return false;
        if (platform::pathKind(folder / file.target, &size) != PathKind::file || size != file.size) return false;
    }
    return true;
}

void removeRecord(const fs::path& folder) {
    // One that cannot be removed now is finished again, with nothing left to do, by the next run.
    if (platform::removeFile(recordPath(folder))) reportStep(ReplacementStep::recordRemoved, recordPath(folder));
}

}  // namespace

void setReplacementStepHook(ReplacementStepHook hook) { stepHook = hook; }

void reportStep(ReplacementStep step, const fs::path& file) {
    if (stepHook) stepHook(step, file);
}

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

unsigned long nextLeftoverCount() {
    static unsigned long count = 0;
    return ++count;
}

std::string recordText(const ReplacementRecord& record) {
    std::string text = std::string(header) + "\n";
    for (const RecordedFile& file : record.files) {
        text += std::string(fileTag) + "\t" + pathText(file.target) + "\t" + (file.existed ? "1" : "0") + "\t" +
                std::to_string(file.size) + "\t" + pathText(file.newFile) + "\t" + pathText(file.oldFile) + "\n";
    }
    text += std::string(endLine) + "\n";
    if (record.undo) text += undoLine;
    return text;
}

std::optional<ReplacementRecord> parseRecord(std::string_view text, const fs::path& path) {
    ReplacementRecord record;
    std::size_t start = 0;
    bool headed = false;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) return std::nullopt;  // cut short before its end line
        const std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        if (!headed) {
            if (line != header) unreadable(path);
            headed = true;
        } else if (line == endLine) {
            break;
        } else if (const auto file = fileOf(line)) {
            record.files.push_back(*file);
        } else {
            unreadable(path);
        }
    }
    // After the end only the mark of an undoing, which a kill may have cut:
    // its first byte decides, since nothing is put back before it is written.
    const std::string_view rest = text.substr(start);
    if (rest.size() > undoLine.size() || rest != undoLine.substr(0, rest.size())) unreadable(path);
    record.undo = !rest.empty();
    if (record.files.empty()) unreadable(path);
    return record;
}

void writeRecord(const fs::path& folder, const ReplacementRecord& record) {
    const std::string text = recordText(record);
    const fs::path path = recordPath(folder);
    if (!platform::writeNewFile(path, text.data(), text.size(), path, platform::Flush::yes)) {
        // Only this process, holding the lock, writes one, and it finished the last one first.
        throw Refused(Refusal(Why::everyNameTaken).doing(Doing::creatingTemporary).file(path));
    }
    // Its name on the disk too, before a file is renamed: a power loss must not keep the renames and lose it.
    if (platform::renamesNeedFolderSync()) platform::syncFolder(folder);
    reportStep(ReplacementStep::recordWritten, path);
}

std::vector<Refusal> undoReplacement(const fs::path& folder, ReplacementRecord& record) {
    if (!record.undo) {
        try {
            platform::appendToFile(recordPath(folder), undoLine.data(), undoLine.size());
            record.undo = true;
            reportStep(ReplacementStep::undoMarked, recordPath(folder));
        } catch (const Refused&) {
            // Put back what can be put back all the same: the record goes once all is back.
        }
    }
    std::vector<Refusal> notPutBack;
    for (auto file = record.files.rbegin(); file != record.files.rend(); ++file) {
        const fs::path target = folder / file->target, newFile = folder / file->newFile, oldFile = folder / file->oldFile;
        try {
            std::uint64_t size = 0;
            if (present(oldFile)) {
                platform::moveFile(oldFile, target, target);
                reportStep(ReplacementStep::oldFilePutBack, target);
            } else if (!file->existed && !present(newFile) && platform::pathKind(target, &size) == PathKind::file &&
                       size == file->size) {
                // The new file reached a target that had none.
                if (!platform::removeFile(target)) {
                    notPutBack.push_back(Refusal(Why::newFileNotRemoved).quoting({pathText(target)}));
                    continue;
                }
                reportStep(ReplacementStep::newFileRemoved, target);
            }
        } catch (const Refused&) {
            notPutBack.push_back(Refusal(Why::oldFileNotPutBack).quoting({pathText(target), pathText(oldFile)}));
        }
    }
    if (!notPutBack.empty()) return notPutBack;
    try {
        if (platform::renamesNeedFolderSync()) platform::syncFolder(folder);
    } catch (const Refused&) {
        // As durable as the system makes them.
    }
    // The new files go only once every old one is back: until then the
    // record must still tell an undoing from a finished replacement.
    for (const RecordedFile& file : record.files) {
        const fs::path newFile = folder / file.newFile;
        if (platform::removeFile(newFile)) reportStep(ReplacementStep::newFileRemoved, newFile);
    }
    removeRecord(folder);
    return notPutBack;
}

void finishInterruptedReplacement(const fs::path& folder) {
    const fs::path path = recordPath(folder);
    if (!present(path)) return;
    const std::vector<std::uint8_t> bytes = readWholeFile(path, maxRecordBytes, Why::replacementRecordUnreadable);
    std::optional<ReplacementRecord> record =
        parseRecord(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
    if (!record) {
        // Begun and never ended: nothing was renamed, and its new files go with the leftovers.
        removeRecord(folder);
        return;
    }
    if (!record->undo && allInPlace(folder, *record)) {
        for (const RecordedFile& file : record->files) {
            const fs::path oldFile = folder / file.oldFile;
            if (platform::removeFile(oldFile)) reportStep(ReplacementStep::oldFileRemoved, oldFile);
        }
        removeRecord(folder);
        return;
    }
    std::vector<Refusal> notPutBack = undoReplacement(folder, *record);
    if (notPutBack.empty()) return;
    Refusal refusal = Refusal(Why::replacementUnfinished).doing(Doing::replacing).file(folder);
    for (Refusal& note : notPutBack) refusal.alsoSay(std::move(note));
    throw Refused(std::move(refusal));
}

}  // namespace helper

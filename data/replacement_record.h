// The record that a replacement of files (FileSetReplacement) writes beside
// its targets before it renames the first file, and what a later run does
// with one that a killed replacement left: finish it or undo it, whole.
// Internal to the file services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refusal.h"
#include "replacement_steps.h"

namespace helper {

inline constexpr std::string_view replacementRecordName = "brindlemark.replacement";

// One file of a replacement, by the names of its files in the folder.
struct RecordedFile {
    std::filesystem::path target;
    std::filesystem::path newFile;  // leftoverName(target, newContent, ...)
    std::filesystem::path oldFile;  // leftoverName(target, oldFile, ...), where the old file goes aside
    bool existed = false;           // whether the target was a file when the renames began
    std::uint64_t size = 0;         // of the new content
};

struct ReplacementRecord {
    std::vector<RecordedFile> files;
    bool undo = false;  // a replacement being undone, however far its files got
};

// The text of a record:
//   brindlemark replacement 1
//   file<TAB>target<TAB>existed (0 or 1)<TAB>size<TAB>new file<TAB>old file
//   ... one line for each file
//   end
// followed by the line "undo" once the replacement is being undone.
std::string recordText(const ReplacementRecord& record);

// The record a text holds: nothing for one without its end line, which a
// replacement killed while it wrote the record left before it renamed
// anything. Throws Refused (Why::replacementRecordUnreadable, naming `path`)
// for a text that is no record: then nothing it names is touched.
std::optional<ReplacementRecord> parseRecord(std::string_view text, const std::filesystem::path& path);

// Writes the record into `folder` and puts it on the disk, with the folder's
// entry for it where renames need that. Throws Refused.
void writeRecord(const std::filesystem::path& folder, const ReplacementRecord& record);

// Undoes the replacement of the record in `folder`: puts every old file back
// (and removes a new file from a target that had none), removes the new
// files, then the record. The record is marked first, so that a run killed
// midway is undone, not finished, by the next. Returns what could not be put
// back, nothing when all went back; the record then stays for the next run.
std::vector<Refusal> undoReplacement(const std::filesystem::path& folder, ReplacementRecord& record);

// For the holder of the folder's lock: ends a replacement whose record is in
// `folder`, if any, as a whole. It is finished (the old files and the record
// removed) where every new file has reached its target, and undone
// otherwise. Throws Refused: Why::replacementUnfinished when an old file
// cannot be put back, Why::replacementRecordUnreadable for a record that
// cannot be read.
void finishInterruptedReplacement(const std::filesystem::path& folder);

// For the parts of the file services: the folder of a file ("." for a bare
// name), the next number of this process's leftover names, and the report
// of a step to the tests' hook.
std::filesystem::path folderOf(const std::filesystem::path& path);
unsigned long nextLeftoverCount();
void reportStep(ReplacementStep step, const std::filesystem::path& file);

}  // namespace helper

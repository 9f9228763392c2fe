// The steps of a replacement of files (FileSetReplacement) and of finishing
// or undoing one that was interrupted, each of which changes what is on the
// disk. A test stops a replacement after each of them, as a kill there
// would, and checks that the next run ends with the old files or the new
// ones, whole.
#pragma once

#include <cstdint>
#include <filesystem>

namespace helper {

enum class ReplacementStep : std::uint8_t {
    folderLocked,       // the folder's lock file is held
    newFileWritten,     // a new content is on the disk beside its target
    recordWritten,      // the replacement's record is on the disk
    oldFileMovedAside,  // a target is renamed to its old-file name
    newFileRenamed,     // a new file is renamed to its target
    folderSynced,       // the renames are on the disk
    oldFileRemoved,
    recordRemoved,      // the replacement is over
    undoMarked,         // an interrupted or failed replacement is being undone
    oldFilePutBack,
    newFileRemoved,     // a new file, or a target that had none before
};

// Called after every step while set, with the file or folder of the step.
// For tests: nothing in the program sets it.
using ReplacementStepHook = void (*)(ReplacementStep step, const std::filesystem::path& file);
void setReplacementStepHook(ReplacementStepHook hook);

}  // namespace helper

// The pair of files of the tests of interrupted replacements: an old pair
// and a new one of the same lengths, as an export's are, and the names of
// the steps a replacement reports.
#pragma once

#include <filesystem>
#include <vector>

#include "file_io.h"
#include "fixtures.h"
#include "replacement_record.h"
#include "replacement_steps.h"

namespace testing_support {

inline const char* const pairNames[] = {"wp00.col", "wp00_01.col"};

inline const Bytes& oldPairFile(int index) {
    static const Bytes files[] = {Bytes(300, 0x11), Bytes(200, 0x22)};
    return files[index];
}

inline const Bytes& newPairFile(int index) {
    static const Bytes files[] = {Bytes(300, 0xAA), Bytes(200, 0xBB)};
    return files[index];
}

inline std::vector<helper::NewContent> newPairIn(const std::filesystem::path& folder) {
    std::vector<helper::NewContent> files;
    for (int i = 0; i < 2; ++i) files.push_back({folder / pairNames[i], newPairFile(i).data(), newPairFile(i).size()});
    return files;
}

// The folder as an export of `newPair` over `oldPair` (both in place
// beforehand) leaves it when it is killed right after renaming its first new
// file into place: a mixed pair, the first old file aside, the second new
// file beside its target, and the record. The export's process id is that
// of no process (0).
inline void interruptAfterFirstRename(const std::filesystem::path& folder, const Bytes (&newPair)[2]) {
    helper::ReplacementRecord record;
    for (int i = 0; i < 2; ++i) {
        const std::filesystem::path target = pairNames[i];
        record.files.push_back({target, helper::leftoverName(target, helper::LeftoverKind::newContent, 0, 1u + i),
                                helper::leftoverName(target, helper::LeftoverKind::oldFile, 0, 3u + i), true,
                                newPair[i].size()});
    }
    const std::string text = helper::recordText(record);
    writeBytes(folder / std::string(helper::replacementRecordName), Bytes(text.begin(), text.end()));
    std::filesystem::rename(folder / pairNames[0], folder / record.files[0].oldFile);
    writeBytes(folder / pairNames[0], newPair[0]);
    writeBytes(folder / record.files[1].newFile, newPair[1]);
}

inline const char* stepName(helper::ReplacementStep step) {
    using helper::ReplacementStep;
    switch (step) {
        case ReplacementStep::folderLocked: return "folderLocked";
        case ReplacementStep::newFileWritten: return "newFileWritten";
        case ReplacementStep::recordWritten: return "recordWritten";
        case ReplacementStep::oldFileMovedAside: return "oldFileMovedAside";
        case ReplacementStep::newFileRenamed: return "newFileRenamed";
        case ReplacementStep::folderSynced: return "folderSynced";
        case ReplacementStep::oldFileRemoved: return "oldFileRemoved";
        case ReplacementStep::recordRemoved: return "recordRemoved";
        case ReplacementStep::undoMarked: return "undoMarked";
        case ReplacementStep::oldFilePutBack: return "oldFilePutBack";
        case ReplacementStep::newFileRemoved: return "newFileRemoved";
    }
    return "?";
}

}  // namespace testing_support

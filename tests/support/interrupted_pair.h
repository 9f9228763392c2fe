// The pair of files of the tests of interrupted replacements: an old pair
// and a new one of the same lengths, as an export's are, and the names of
// the steps a replacement reports.
#pragma once

#include <filesystem>
#include <vector>

#include "file_io.h"
#include "fixtures.h"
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

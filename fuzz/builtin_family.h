// The built-in templates of the great sword as the command line's files,
// walked and checked, read once for the whole run.
#pragma once

#include "family_files.h"
#include "folders.h"
#include "templates.h"

namespace fuzz {

inline const edits::FamilyFiles& builtinFamily() {
    static const edits::FamilyFiles files = [] {
        std::array<edits::Bytes, edits::fileCount> bytes;
        std::array<std::filesystem::path, edits::fileCount> sources;
        for (int fileIndex = 0; fileIndex < edits::fileCount; ++fileIndex) {
            const std::string name = helper::templateName(edits::defaultFamily, fileIndex);
            const templates::Bytes builtin = templates::builtin(name);
            bytes[static_cast<std::size_t>(fileIndex)].assign(builtin.data, builtin.data + builtin.size);
            sources[static_cast<std::size_t>(fileIndex)] = name;
        }
        return edits::checkedFamily(edits::defaultFamily, std::move(bytes), sources);
    }();
    return files;
}

}  // namespace fuzz

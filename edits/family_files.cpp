/*
 * Turns a weapon family's two collision files into checked FamilyFiles, whether the bytes come
 * from the templates or from a folder. Both readers gather the two byte buffers and their source
 * paths, then hand them to checkedFamily, which walks each file's layout against the catalogue's
 * table offset before keeping the bytes. Once templates and a folder's files are both loaded,
 * requireTablesOf compares where their record tables sit. recordOffset and actionRows then read
 * record positions and editable rows from the checked layouts and bytes.
 */
#include "family_files.h"

#include <stdexcept>

#include "catalogue.h"
#include "collision_check.h"
#include "file_io.h"
#include "records.h"
#include "staging.h"

namespace edits {

// The first catalogue entry whose code or display name equals the text wins, and its code is
// returned even when the name matched; case, spaces or a partial name give nullopt.
std::optional<std::string> familyCode(std::string_view text) {
    for (const helper::CodeName& family : helper::weaponTypes) {
        if (family.code == text || family.name == text) return std::string(family.code);
    }
    return std::nullopt;
}

helper::Folders programFolders(const std::filesystem::path& programFolder) {
    // The program folder stands for both folders foldersFor takes.
    helper::Folders folders = helper::foldersFor(programFolder, programFolder);
    folders.working.clear();
    return folders;
}

FamilyFiles checkedFamily(std::string_view weaponType, std::array<Bytes, fileCount> bytes,
                          const std::array<std::filesystem::path, fileCount>& sources) {
    FamilyFiles files;
    files.weaponType = std::string(weaponType);
    // A file that fails the walk throws out of the loop, so no FamilyFiles is returned with one
    // file checked and the other not.
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto i = static_cast<std::size_t>(fileIndex);
        // The pointer is taken before the buffer is moved into files, so it still points at the
        // caller's bytes during the walk.
        files.layouts[i] = helper::checkedLayout(bytes[i].data(), bytes[i].size(), sources[i],
                                                 helper::catalogueTableOffset(weaponType, fileIndex));
        files.bytes[i] = std::move(bytes[i]);
    }
    return files;
}

FamilyFiles templateFiles(const helper::Folders& folders, std::string_view weaponType) {
    std::array<Bytes, fileCount> bytes;
    std::array<std::filesystem::path, fileCount> sources;
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        // The recorded source lets a refusal from the walk name the loose file or the built-in
        // copy actually read.
        helper::TemplateFile file = helper::readTemplate(helper::templateName(weaponType, fileIndex), folders);
        bytes[static_cast<std::size_t>(fileIndex)] = std::move(file.bytes);
        sources[static_cast<std::size_t>(fileIndex)] = std::move(file.source);
    }
    return checkedFamily(weaponType, std::move(bytes), sources);
}

std::filesystem::path familyFile(const std::filesystem::path& folder, std::string_view weaponType, int fileIndex) {
    return folder / std::filesystem::u8path(helper::collisionFileName(weaponType, fileIndex));
}

FamilyFiles folderFiles(const std::filesystem::path& folder, std::string_view weaponType) {
    // An export of this program may have been interrupted there, or be under
    // way: it is ended first, and none begins while the pair is read.
    const helper::SettledFolder settled(folder);
    std::array<Bytes, fileCount> bytes;
    std::array<std::filesystem::path, fileCount> sources;
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto i = static_cast<std::size_t>(fileIndex);
        // Built from the family code, for example folder/wp03_01.col for weaponType "03" and file
        // index 1.
        sources[i] = familyFile(folder, weaponType, fileIndex);
        bytes[i] = helper::readCollisionFile(sources[i]);
    }
    return checkedFamily(weaponType, std::move(bytes), sources);
}

void requireTablesOf(const FamilyFiles& templates, const FamilyFiles& files, const std::filesystem::path& folder) {
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto i = static_cast<std::size_t>(fileIndex);
        // Only the table offsets are compared; the loop stops at the first file that differs, so a
        // refusal names one file and carries the found and expected offsets.
        const std::size_t expected = templates.layouts[i].recordTable;
        const std::size_t found = files.layouts[i].recordTable;
        if (found != expected) {
            throw helper::Refused(helper::Refusal(helper::Why::tableNotAsTemplate)
                                      .doing(helper::Doing::comparing)
                                      .file(familyFile(folder, files.weaponType, fileIndex))
                                      .with({found, expected}));
        }
    }
}

std::size_t recordOffset(const FamilyFiles& files, int fileIndex, int slot) {
    // fileIndex must be 0 or 1; the layout of that file resolves the slot.
    return files.layouts[static_cast<std::size_t>(fileIndex)].recordOffset(slot);
}

std::vector<helper::ActionRow> actionRows(const FamilyFiles& files) {
    std::vector<helper::ActionRow> rows;
    // Null when the catalogue has no names for the family; the rows are then named from the files'
    // own tables. Both files append to one vector, file 0 first, which gives grid order.
    const helper::ActionNameTable* names = helper::findActionNames(files.weaponType);
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto i = static_cast<std::size_t>(fileIndex);
        helper::appendActionRows(files.bytes[i].data(), files.layouts[i], files.weaponType, fileIndex, names, rows);
    }
    return rows;
}

}  // namespace edits

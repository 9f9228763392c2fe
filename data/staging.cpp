/*
 * Finds, checks and stages a family's templates, and writes exported contents into the output
 * tree. readTemplate prefers a loose file under the program's folder, whose path comes from
 * looseTemplateFile, and otherwise uses the built-in copy. checkedTemplates reads and walks both
 * files before stageTemplates writes either of them, so a refused template stages nothing.
 * stageFamily loads the rows after staging and keeps the template bytes, and outputRes hands both
 * exported files to replaceOutputPair, which passes them to replaceFiles in a single call.
 */
#include "staging.h"

#include <array>
#include <stdexcept>
#include <string>

#include "catalogue.h"
#include "collision_check.h"
#include "file_io.h"
#include "records.h"
#include "templates.h"

namespace helper {

namespace fs = std::filesystem;

namespace {

constexpr int fileCount = filesPerFamily;

}  // namespace

fs::path looseTemplateFile(const Folders& folders, std::string_view name) {
    fs::path path = folders.program;
    std::size_t start = 0;
    while (start < name.size()) {
        // Both separators split the name on every platform. Empty pieces from a leading or doubled
        // separator are skipped; appending a rooted piece would discard folders.program. For
        // example, "\res\wp00.col" splits into "" (skipped), "res" and "wp00.col".
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        if (end > start) path /= fs::u8path(name.substr(start, end - start));
        // When no separator is left, end equals name.size(), so start moves past the end and the
        // loop stops.
        start = end + 1;
    }
    return path;
}

TemplateFile readTemplate(std::string_view name, const Folders& folders) {
    fs::path loose = looseTemplateFile(folders, name);
    // Anything at the loose path wins, even when a built-in copy of that name exists.
    if (somethingAt(loose)) {
        std::vector<std::uint8_t> bytes = readCollisionFile(loose);
        return {std::move(loose), std::move(bytes)};
    }
    const templates::Bytes builtin = templates::builtin(name);
    // The refusal names the loose path, since a missing built-in copy has no path of its own.
    if (!builtin.data) throw Refused(Refusal(Why::noSuchTemplate).doing(Doing::reading).file(loose));
    return {fs::u8path(name), std::vector<std::uint8_t>(builtin.data, builtin.data + builtin.size)};
}

bool hasTemplates(std::string_view weaponType, const Folders& folders) {
    // This returns true at the first file index that has either a built-in copy or something at
    // its loose path. It does not read that file, so a later load can still refuse it.
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const std::string name = templateName(weaponType, fileIndex);
        if (templates::builtin(name).data || somethingAt(looseTemplateFile(folders, name))) return true;
    }
    return false;
}

namespace {

// Both templates of a family, read and walked; the first refused one throws.
FilePair checkedTemplates(std::string_view weaponType, const Folders& folders) {
    FilePair bytes;
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        TemplateFile file = readTemplate(templateName(weaponType, fileIndex), folders);
        // Each file's record table must sit at the offset the catalogue gives for that family and
        // index. checkedLayout throws on the first file that fails, before anything is staged.
        checkedLayout(file.bytes.data(), file.bytes.size(), file.source, catalogueTableOffset(weaponType, fileIndex));
        bytes[static_cast<std::size_t>(fileIndex)] = std::move(file.bytes);
    }
    return bytes;
}

}  // namespace

void stageTemplates(std::string_view weaponType, const FilePair& templates, const Folders& folders) {
    createFolders(folders.working);
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto& bytes = templates[static_cast<std::size_t>(fileIndex)];
        writeWholeFile(stagedFile(folders, weaponType, fileIndex), bytes.data(), bytes.size());
    }
}

void createRes(std::string_view weaponType, const Folders& folders) {
    stageTemplates(weaponType, checkedTemplates(weaponType, folders), folders);
}

StagedFamily stageFamily(std::string_view weaponName, const Folders& folders) {
    const auto code = weaponTypeCode(weaponName);
    if (!code) throw Refused(Refusal(Why::unknownFamily).quoting({std::string(weaponName)}));
    StagedFamily family;
    // The checked bytes are kept in the result so that a caller can stage them again with
    // stageTemplates without reading the templates a second time.
    family.templates = checkedTemplates(*code, folders);
    stageTemplates(*code, family.templates, folders);
    family.rows = loadRes(*code, findActionOffsets(*code), findActionNames(*code), folders);
    return family;
}

std::vector<ActionRow> getActions(std::string_view weaponName, const Folders& folders) {
    return stageFamily(weaponName, folders).rows;
}

void outputRes(const std::vector<ExportRow>& actions, const Folders& folders) {
    // The family code comes from the rows, so an empty list leaves nothing to write for.
    if (actions.empty()) throw std::invalid_argument("outputRes: no rows to export");
    const std::string& code = actions.front().weaponType;
    // A family the catalogue has no tables for writes where its staged files have them.
    replaceOutputPair(folders, code, writeFileAndRead(actions, findActionOffsets(code), folders));
}

void replaceOutputPair(const Folders& folders, std::string_view weaponType, const FilePair& contents) {
    // replaceFiles creates the output folder.
    std::vector<NewContent> files;
    // Each NewContent points into the buffers of `contents`, which stay alive until replaceFiles
    // returns.
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const auto& bytes = contents[static_cast<std::size_t>(fileIndex)];
        files.push_back({outputFile(folders, weaponType, fileIndex), bytes.data(), bytes.size()});
    }
    replaceFiles(files);
}

}  // namespace helper

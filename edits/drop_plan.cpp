#include "drop_plan.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "ascii.h"
#include "catalogue.h"
#include "cell_values.h"
#include "collision_check.h"
#include "grid_columns.h"
#include "csv_edits.h"
#include "family_files.h"
#include "file_io.h"
#include "records.h"
#include "staging.h"

namespace edits {

namespace fs = std::filesystem;

namespace {

using helper::Refusal;
using helper::Why;

constexpr std::size_t listedCsvRefusals = 5;  // a message box shows a few; the CLI lists them all

// Ends the reading of a drop with its refusal.
struct DropRefused {
    Refusal refusal;
};

[[noreturn]] void refuse(Refusal refusal) { throw DropRefused{std::move(refusal)}; }

// A refusal that explains what may be dropped instead.
Refusal withWhatMayBeDropped(Refusal refusal) { return std::move(refusal).alsoSay(Refusal(Why::whatMayBeDropped)); }

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string fileName(const fs::path& path) { return lowerAscii(helper::pathText(path.filename())); }

// What a name like "wp03.col" or "WP03_01.COL" says: the NN and the file index.
struct CollisionName {
    std::string code;
    int fileIndex;
};

std::optional<CollisionName> collisionName(const fs::path& path) {
    const std::string name = fileName(path);
    if (name.size() < 8 || name.compare(0, 2, "wp") != 0 || !helper::isAsciiDigit(name[2]) || !helper::isAsciiDigit(name[3])) {
        return std::nullopt;
    }
    const std::string rest = name.substr(4);
    if (rest == ".col") return CollisionName{name.substr(2, 2), 0};
    if (rest == "_01.col") return CollisionName{name.substr(2, 2), 1};
    return std::nullopt;
}

// The files a spreadsheet saves a list as: CSV, and "Unicode text".
bool isListName(const fs::path& path) {
    const std::string extension = lowerAscii(helper::pathText(path.extension()));
    return extension == ".csv" || extension == ".txt";
}

std::string familyName(std::string_view code) {
    for (const helper::CodeName& family : helper::weaponTypes) {
        if (family.code == code) return std::string(family.name);
    }
    return "";
}

// What the drop asks for: a family's pair of collision files, or a list.
struct Request {
    std::string code;                // the family
    std::array<fs::path, 2> files;   // wpNN.col, wpNN_01.col; empty for a list
    fs::path list;                   // the list of edits; empty for a pair
};

// The pair of a family in a folder, the only complete one there.
Request folderRequest(const fs::path& folder) {
    std::map<std::string, std::array<fs::path, 2>> found;  // code -> files, in code order
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto name = collisionName(entry->path());
        if (!name) continue;
        fs::path& slot = found[name->code][static_cast<std::size_t>(name->fileIndex)];
        if (!slot.empty()) {
            // Only where names differ in case alone, on a file system that tells them apart.
            refuse(Refusal(Why::dropNameTwice)
                       .file(folder)
                       .quoting({helper::collisionFileName(name->code, name->fileIndex), helper::pathText(slot.filename()),
                                 helper::pathText(entry->path().filename())}));
        }
        slot = entry->path();
    }
    if (error) refuse(Refusal(Why::systemError).doing(helper::Doing::reading).file(folder).because(error.message()));

    std::vector<std::string> complete;
    for (const auto& [code, files] : found) {
        if (!files[0].empty() && !files[1].empty()) complete.push_back(code);
    }
    if (complete.size() == 1) {
        const std::string& code = complete.front();
        return {code, found[code], {}};
    }
    if (complete.size() > 1) {
        Refusal several = Refusal(Why::dropSeveralFamilies).file(folder);
        for (const std::string& code : complete) several.texts.push_back("wp" + code);
        refuse(std::move(several));
    }
    if (!found.empty()) {
        const auto& [code, files] = *found.begin();
        const int present = files[0].empty() ? 1 : 0;
        refuse(Refusal(Why::dropPartnerMissing)
                   .file(folder)
                   .quoting({helper::collisionFileName(code, present), helper::collisionFileName(code, 1 - present)}));
    }
    refuse(withWhatMayBeDropped(Refusal(Why::dropNoPair).file(folder)));
}

Request classify(const std::vector<fs::path>& paths) {
    if (paths.size() == 1) {
        const fs::path& path = paths.front();
        std::error_code error;
        if (fs::is_directory(path, error)) return folderRequest(path);
        if (const auto name = collisionName(path)) {
            refuse(Refusal(Why::dropPairNeeded)
                       .file(path)
                       .quoting({helper::collisionFileName(name->code, 0), helper::collisionFileName(name->code, 1)}));
        }
        if (isListName(path)) return {"", {}, path};
        refuse(withWhatMayBeDropped(Refusal(Why::dropNeitherListNorPair).file(path)));
    }
    if (paths.size() == 2) {
        const auto first = collisionName(paths[0]);
        const auto second = collisionName(paths[1]);
        if (first && second && first->code == second->code && first->fileIndex != second->fileIndex) {
            Request request{first->code, {}, {}};
            request.files[static_cast<std::size_t>(first->fileIndex)] = paths[0];
            request.files[static_cast<std::size_t>(second->fileIndex)] = paths[1];
            return request;
        }
        refuse(withWhatMayBeDropped(Refusal(Why::dropNotAPair)));
    }
    refuse(withWhatMayBeDropped(Refusal(Why::dropTooMany).with({paths.size()})));
}

// The bytes of a dropped file, which is never written: a regular file, as
// `read` reads it.
template <typename Read>
Bytes readDropped(const fs::path& path, Read read) {
    if (!helper::isRegularFile(path)) refuse(Refusal(Why::notRegularFile).file(path));
    try {
        return read(path);
    } catch (const helper::Refused& failure) {
        // The path is the drop's, the system's words stay.
        refuse(Refusal(failure.refusal()).doing(helper::Doing::nothing).file(path));
    }
}

// The family's templates as a load reads them.
FamilyFiles familyTemplates(const std::string& code, const helper::Folders& folders) {
    if (!helper::hasTemplates(code, folders)) {
        refuse(Refusal(Why::dropNoTemplates)
                   .quoting({familyName(code), helper::collisionFileName(code, 0), helper::collisionFileName(code, 1)}));
    }
    try {
        return templateFiles(folders, code);
    } catch (const helper::Refused& failure) {
        refuse(Refusal(Why::dropTemplatesUnusable).alsoSay(failure.refusal()));
    }
}

std::vector<bool> slotsOfFile(const std::vector<helper::ActionRow>& rows, int fileIndex, std::uint32_t recordCount) {
    std::vector<bool> slots(recordCount, false);
    for (const helper::ActionRow& row : rows) {
        if (row.fileIndex == fileIndex) slots[static_cast<std::size_t>(row.actIndex)] = true;
    }
    return slots;
}

// A dropped collision file must be the template with nothing but the edited
// fields of the family's actions changed; its editable rows, in slot order.
std::vector<helper::ActionRow> droppedRows(const fs::path& path, const FamilyFiles& templates, int fileIndex,
                                           const std::vector<helper::ActionRow>& templateRows) {
    const Bytes bytes = readDropped(path, helper::readCollisionFile);
    const helper::LayoutWalk walk = helper::walkCollisionFile(bytes.data(), bytes.size());
    if (!walk.ok()) refuse(Refusal(*walk.fault).file(path));

    const auto file = static_cast<std::size_t>(fileIndex);
    const helper::CollisionLayout& expected = templates.layouts[file];
    const helper::CollisionLayout& layout = walk.layout;
    const std::string family = familyName(templates.weaponType);
    if (layout.recordTable != expected.recordTable || layout.recordCount != expected.recordCount) {
        refuse(Refusal(Why::dropTableDiffers)
                   .file(path)
                   .with({layout.recordTable, layout.recordCount, expected.recordTable, expected.recordCount})
                   .quoting({family}));
    }
    const Bytes& original = templates.bytes[file];
    if (bytes.size() != original.size()) {
        refuse(Refusal(Why::dropLengthDiffers).file(path).with({bytes.size(), original.size()}).quoting({family}));
    }
    const std::vector<bool> edited = slotsOfFile(templateRows, fileIndex, layout.recordCount);
    const std::size_t tableEnd = layout.recordOffset(static_cast<int>(layout.recordCount));
    for (std::size_t offset = 0; offset < bytes.size(); ++offset) {
        if (bytes[offset] == original[offset]) continue;
        const bool inTable = offset >= layout.recordTable && offset < tableEnd;
        const std::size_t slot = inTable ? (offset - layout.recordTable) / helper::recordSize : 0;
        if (inTable && edited[slot] && helper::isEditableByte((offset - layout.recordTable) % helper::recordSize)) {
            continue;
        }
        refuse(Refusal(Why::dropByteDiffers).file(path).with({offset, inTable ? slot + 1 : 0}).quoting({family}));
    }

    std::vector<helper::ActionRow> rows;
    helper::appendActionRows(bytes.data(), layout, templates.weaponType, fileIndex, nullptr, rows);
    for (int slot = 0; slot < static_cast<int>(layout.recordCount); ++slot) {
        const bool action = std::any_of(rows.begin(), rows.end(),
                                        [slot](const helper::ActionRow& row) { return row.actIndex == slot; });
        if (edited[static_cast<std::size_t>(slot)] && !action) {
            const std::uint8_t damage = bytes[layout.recordOffset(slot) + helper::damageTypeOffset];
            refuse(Refusal(Why::dropDamageTypeNotEditable)
                       .file(path)
                       .with({static_cast<std::uint64_t>(slot), damage}));
        }
    }
    return rows;
}

// The damage type and the seven values of every action, from both files.
std::vector<CellText> pairCells(const Request& request, const FamilyFiles& templates,
                                const std::vector<helper::ActionRow>& templateRows) {
    std::vector<CellText> cells;
    int gridRow = 0;
    for (int fileIndex = 0; fileIndex < fileCount; ++fileIndex) {
        const fs::path& path = request.files[static_cast<std::size_t>(fileIndex)];
        for (const helper::ActionRow& row : droppedRows(path, templates, fileIndex, templateRows)) {
            ++gridRow;
            cells.push_back({gridRow, damageTypeColumn, ui_damageType(row.damageType)});
            for (std::size_t field = 0; field < helper::valueMembers<helper::ActionRow>.size(); ++field) {
                cells.push_back({gridRow, firstValueColumn + static_cast<int>(field),
                                 row.*helper::valueMembers<helper::ActionRow>[field]});
            }
        }
    }
    return cells;
}

// A refused list: the first few of its refusals, and how many there are.
Refusal listRefusal(const fs::path& path, const Refusals& refusals) {
    Refusal refusal = Refusal(Why::listRefused).file(path).with({refusals.count});
    for (std::size_t i = 0; i < refusals.listed.size() && i < listedCsvRefusals; ++i) {
        refusal.alsoSay(refusals.listed[i]);
    }
    return refusal;
}

// The cells a list gives a value for: damage types and values, as the file
// holds them (a decimal comma read as the point, as the CLI reads it).
std::vector<CellText> listCells(const fs::path& path, const std::vector<helper::ActionRow>& templateRows) {
    // One byte more than a list may hold tells a larger one, without reading it whole.
    const Bytes bytes = readDropped(path, [](const fs::path& list) { return helper::readFileStart(list, maxCsvBytes + 1); });
    const CsvEdits edits =
        readCsvEdits(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), templateRows);
    if (!edits.refusals.empty()) refuse(listRefusal(path, edits.refusals));
    std::vector<CellText> cells;
    for (const ActionEdit& action : edits.actions) {
        for (const CellEdit& cell : action.cells) {
            cells.push_back({static_cast<int>(action.row) + 1, listColumns[cell.column].number, cell.text});
        }
    }
    return cells;
}

DropPlan plan(const std::vector<fs::path>& paths, std::string_view selectedFamily, const helper::Folders& folders) {
    Request request = classify(paths);
    if (request.code.empty()) {
        const std::string_view family = selectedFamily.empty() ? listFamilyWithoutSelection : selectedFamily;
        const auto code = helper::weaponTypeCode(family);
        if (!code) refuse(Refusal(Why::dropNotAFamily).quoting({std::string(family)}));
        request.code = std::string(*code);
    } else if (familyName(request.code).empty()) {
        refuse(Refusal(Why::dropNoSuchFamily).file(request.files[0]).quoting({request.code}));
    }

    const FamilyFiles templates = familyTemplates(request.code, folders);
    // An export of this program may have been interrupted where the pair
    // is, or be under way: it is ended first, and none begins while the pair
    // is read. (Two files may come from two folders.)
    std::set<fs::path> pairFolders;
    for (const fs::path& file : request.files) {
        if (!file.empty()) pairFolders.insert(file.has_parent_path() ? file.parent_path() : fs::path("."));
    }
    std::vector<helper::SettledFolder> settled;
    for (const fs::path& folder : pairFolders) settled.emplace_back(folder);

    DropPlan result{familyName(request.code), actionRows(templates), {}};
    result.cells = request.list.empty() ? pairCells(request, templates, result.rows)
                                        : listCells(request.list, result.rows);
    return result;
}

}  // namespace

DropDecision decideDrop(const std::vector<fs::path>& paths, std::string_view selectedFamily,
                        const helper::Folders& folders) {
    try {
        return plan(paths, selectedFamily, folders);
    } catch (const DropRefused& refused) {
        return refused.refusal;
    } catch (const helper::Refused& failure) {
        // The system could not convert a list's code page, or the like.
        return failure.refusal();
    }
}

}  // namespace edits

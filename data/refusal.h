// What went wrong, as a value: what the program was doing, why it could not,
// and the file, line, column, byte offset, numbers and quoted texts that the
// problem concerns. Nothing below the front ends writes a sentence: the words
// for the user, in Chinese or in English, are edits/refusal_texts.h's. Only
// the system's own words for a failed call travel as text, in the system's
// language, and are shown as the reason's last part.
//
//   throw helper::Refused(helper::Refusal(Why::unexpectedTag).doing(Doing::using_)
//                             .file(path).at(3669).quoting("ATK", "ATL"));
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace helper {

// What the program was doing when it had to stop ("cannot open FILE: ...").
enum class Doing : std::uint8_t {
    nothing,  // nothing to name: a cell, a line of a list, a dropped file
    opening,
    reading,
    writing,
    replacing,
    creatingFolder,
    creatingTemporary,  // a new file beside the one it is to replace
    finding,            // a folder of the system's, or the program's own
    using_,             // a file that was read whole but cannot be used
    comparing,
};

// Why. The comment of each names what its `numbers` and `texts` hold, in
// order; a refusal without such a comment carries neither.
enum class Why : std::uint16_t {
    // The system refused a call; `systemText` holds its own words.
    systemError,
    // What stands where a file was expected.
    isFolder,
    isPipe,
    isDevice,
    isSocket,
    isDeviceOrPipe,
    notRegularFile,
    noSuchTemplate,
    everyNameTaken,    // no free name for a new file beside a target
    homeNotSet,        // HOME, where the user's data folder is found
    shellUnavailable,  // the system library that knows the user's folders
    // The replacement of a set of files failed and could not be undone
    // whole; as a refusal's `also`. texts: the target, the old file's backup.
    oldFileNotPutBack,
    // texts: the target.
    newFileNotRemoved,
    // numbers: the file's size in bytes, the most a collision file may hold in MiB.
    collisionFileTooLarge,
    isLink,         // a symbolic link or junction where a file is to be written
    hasOtherNames,  // a file to be written that has other names (hard links)
    // Another process of this program holds the folder's lock; numbers: the
    // seconds waited.
    folderBusy,
    // A replacement of files interrupted in the folder `path` could not be
    // finished or undone; `also`: what could not be put back, if known.
    replacementUnfinished,
    // The file `path` is no record of a replacement that this program writes.
    replacementRecordUnreadable,

    // The collision-file layout; `offset` is where the walk stopped.
    // numbers: LayoutPart, its index (of a name entry or a group), the bytes
    // it needs, the bytes left.
    endOfFile,
    unterminatedName,
    unexpectedTag,           // texts: the tag expected, the bytes found
    unexpectedNumber,        // numbers: expected, found (the format's version after a tag)
    countDoesNotFit,         // numbers: LayoutCount, the count, bytes needed, bytes left, 1 when "at least"
    unexpectedGroupPosition, // numbers: expected, found
    tooManyRecords,          // numbers: the count, the most a table holds
    unexpectedRecordId,      // numbers: expected, found
    trailingBytes,           // numbers: how many
    tableElsewhere,          // numbers: where the record table starts, where this family has it
    tableNotAsTemplate,      // numbers: where the record table starts, where the template has it
    slotOutsideTable,        // numbers: the slot, the table's record count

    unknownFamily,  // texts: the name or code given

    // Text and CSV as spreadsheets save them; `line` is the line.
    notCsv,  // `also`: why (one of the reasons below)
    utf16HalfCharacter,
    utf16CutShort,
    markedUtf8NotUtf8,
    neitherUtf8NorGbk,
    noGbkConverter,
    gbkNotConverted,
    csvTooManyFields,  // numbers: the most a line may hold
    csvQuoteInside,
    csvUnclosedQuote,
    csvTextAfterQuote,

    // A list of edits; `line` and `column` name the cell.
    listTooLarge,       // numbers: the limit in MiB
    listEmpty,          // texts: the captions
    unknownColumn,      // texts: the caption (an excerpt), the captions
    columnTwice,
    noKeyColumn,        // texts: the key column's caption
    fieldCount,         // numbers: fields of the line, of the caption line
    strayField,         // numbers: the field, from 1; texts: its text (an excerpt)
    notFileIndex,       // texts: the text (an excerpt)
    notSlot,            // texts: the text (an excerpt)
    noActionAt,         // texts: file index, slot
    keyNotOfPlace,      // texts: the key given (an excerpt), file index, slot, that action's key
    unknownActionKey,   // texts: the key given (an excerpt)
    leadingZeroLost,    // texts: the key given; as an `also`
    keyNotOfFile,       // texts: the text (an excerpt), the key; numbers: the key's file index
    keyNotOfSlot,       // texts: the text (an excerpt), the key; numbers: the key's slot
    listedTwice,        // texts: the key; numbers: the line that listed it first
    templateNotFinite,  // an unlisted value of the template is no finite number

    // The cell rules: a value cell, a damage-type cell.
    notANumber,
    numberTooLarge,
    leadingPoint,
    trailingPoint,
    tooManyDecimals,
    badDamageType,

    // Files dropped on the window; `path` is the file or folder refused.
    dropNameTwice,          // texts: the file name, the two names found
    dropSeveralFamilies,    // texts: the families' files, "wp00", "wp03", ...
    dropPartnerMissing,     // texts: the file there, the file missing
    dropNoPair,
    dropPairNeeded,         // texts: the two file names
    dropNeitherListNorPair,
    dropNotAPair,
    dropTooMany,            // numbers: how many
    dropNotAFamily,         // texts: the name
    dropNoSuchFamily,       // texts: the code
    dropNoTemplates,        // texts: the family's name, its two file names
    dropTemplatesUnusable,  // `also`: why the templates were refused
    dropTableDiffers,       // numbers: table, records, the templates' table, records; texts: family
    dropLengthDiffers,      // numbers: length, the template's; texts: family
    dropByteDiffers,        // numbers: offset, 1 + the record's slot (0: outside the table); texts: family
    dropDamageTypeNotEditable,  // numbers: slot, the damage byte
    listRefused,            // a list dropped or pasted; numbers: refusals in all; `also`: the first few
    whatMayBeDropped,       // as an `also`

    // Cells pasted into the grid from the current cell on.
    pasteEmpty,
    pasteNoCell,
    pastePastLastColumn,    // numbers: the block's columns, the column it starts in; texts: the last column's caption
    pastePastLastRow,       // numbers: the block's rows, the row it starts in, the grid's rows
    pasteIntoProtected,     // numbers: the column; texts: its caption

    // The command line's arguments; `texts` names what was given.
    unknownOption,
    optionTwice,
    optionNeedsValue,
    unexpectedArgument,
    missingEditList,
    missingCollisionFile,
    unknownFormat,     // texts: the format, the formats there are
    unknownCommand,
    unknownLanguage,
};

// A part of a collision file, as endOfFile names it.
enum class LayoutPart : std::uint8_t { header, nameEntryRest, clndHead, group, atkHead, oapHead };
// A count of a collision file, as countDoesNotFit names it.
enum class LayoutCount : std::uint8_t { names, groups, clgmN, records };

struct Refusal {
    Doing action = Doing::nothing;
    Why why = Why::systemError;
    std::filesystem::path path;  // the file or folder; empty when none
    std::size_t line = 0;        // of a text file, from 1; 0 when none
    std::string column;          // the caption of a cell's column; empty when none
    std::optional<std::uint64_t> offset;  // of a byte in the file
    std::vector<std::uint64_t> numbers;
    std::vector<std::string> texts;
    std::string systemText;     // the system's own words, for systemError
    std::vector<Refusal> also;  // further problems, or a hint

    Refusal() = default;
    explicit Refusal(Why reason) : why(reason) {}

    Refusal& doing(Doing what) & { action = what; return *this; }
    Refusal& file(std::filesystem::path where) & { path = std::move(where); return *this; }
    Refusal& onLine(std::size_t number) & { line = number; return *this; }
    Refusal& inColumn(std::string caption) & { column = std::move(caption); return *this; }
    Refusal& at(std::uint64_t byte) & { offset = byte; return *this; }
    Refusal& with(std::initializer_list<std::uint64_t> values) & { numbers.insert(numbers.end(), values); return *this; }
    Refusal& quoting(std::initializer_list<std::string> values) & { texts.insert(texts.end(), values); return *this; }
    Refusal& because(std::string words) & { systemText = std::move(words); return *this; }
    Refusal& alsoSay(Refusal more) & { also.push_back(std::move(more)); return *this; }

    Refusal&& doing(Doing what) && { return std::move(doing(what)); }
    Refusal&& file(std::filesystem::path where) && { return std::move(file(std::move(where))); }
    Refusal&& onLine(std::size_t number) && { return std::move(onLine(number)); }
    Refusal&& inColumn(std::string caption) && { return std::move(inColumn(std::move(caption))); }
    Refusal&& at(std::uint64_t byte) && { return std::move(at(byte)); }
    Refusal&& with(std::initializer_list<std::uint64_t> values) && { return std::move(with(values)); }
    Refusal&& quoting(std::initializer_list<std::string> values) && { return std::move(quoting(values)); }
    Refusal&& because(std::string words) && { return std::move(because(std::move(words))); }
    Refusal&& alsoSay(Refusal more) && { return std::move(alsoSay(std::move(more))); }

    std::uint64_t number(std::size_t i) const { return i < numbers.size() ? numbers[i] : 0; }
    const std::string& text(std::size_t i) const;

    bool operator==(const Refusal& other) const;
    bool operator!=(const Refusal& other) const { return !(*this == other); }
};

// A refusal thrown. what() names the problem for a programmer only (its
// number, the path): what the user reads comes from edits/refusal_texts.h.
class Refused : public std::exception {
public:
    explicit Refused(Refusal refusal);
    const Refusal& refusal() const noexcept { return refusal_; }
    const char* what() const noexcept override { return summary_.c_str(); }

private:
    Refusal refusal_;
    std::string summary_;
};

}  // namespace helper

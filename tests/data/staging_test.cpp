/*
 * Tests loading and exporting a weapon family's pair of collision files through helper::getActions
 * and helper::outputRes. A load copies the pair of templates (built in, or loose ones in the
 * program's res folder) into the staged folder, and an export writes edited rows over the staged
 * copies and then into the output tree under out\nativePC\hm\wp. The Staging fixture gives each
 * test fresh temporary folders and shortcuts for family "00". The checks cover exact bytes,
 * refusals of templates that are damaged or are not regular files, links in place of staged
 * copies, long paths, and output pairs that must stay whole when an export fails.
 */
#include "staging.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

#include "collision_check.h"
#include "file_io.h"
#include "fixtures.h"
#include "refusal_words.h"
#include "generated_family.h"
#include "links.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

using helper::ActionRow;
using helper::ExportRow;
using testing_support::Bytes;
using testing_support::fileBytes;
using testing_support::templateBytes;
using testing_support::uneditedExportRows;
using testing_support::writeBytes;

namespace fs = std::filesystem;

class Staging : public ::testing::Test {
protected:
    // Owns the temporary folders; it is declared before `folders` so that it is built first and
    // the reference below never points at an unbuilt object.
    testing_support::TempFolders temp;
    const helper::Folders& folders = temp.folders;

    // Family "00" is the one that getActions reaches from the name 大剑 in load(); fileIndex 0 is
    // wpNN.col and 1 is wpNN_01.col.
    fs::path staged(int fileIndex) const { return helper::stagedFile(folders, "00", fileIndex); }
    fs::path output(int fileIndex) const { return helper::outputFile(folders, "00", fileIndex); }
    std::vector<ActionRow> load() const { return helper::getActions("大剑", folders); }

    // Loads, sets one value and exports; returns the rows as exported.
    std::vector<ExportRow> exportWithMotionValue(double motionValue) const {
        // Row 0 is slot 0 of file 0, whose value sits at offset 8 of the record that starts at
        // 3685.
        std::vector<ExportRow> rows = uneditedExportRows(load());
        rows[0].actVal = motionValue;
        helper::outputRes(rows, folders);
        return rows;
    }
};

TEST_F(Staging, ExportOfTheUneditedRowsGivesTheTemplatesInTheOutputTree) {
    // The program folder does not exist yet, so the export itself must create every level of the
    // output path.
    ASSERT_FALSE(fs::exists(folders.program));
    helper::outputRes(uneditedExportRows(load()), folders);

    // Every missing level of out\nativePC\hm\wp\wp00\collision\ was created.
    EXPECT_EQ(output(0), folders.program / "out" / "nativePC" / "hm" / "wp" / "wp00" / "collision" / "wp00.col");
    EXPECT_EQ(output(1).filename(), "wp00_01.col");
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
    EXPECT_EQ(fileBytes(output(1)), templateBytes(1));
    EXPECT_EQ(fileBytes(staged(0)), templateBytes(0));
    // Nothing but the two files is left in the output folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(output(0).parent_path()), fs::directory_iterator()), 2);
}

TEST_F(Staging, AnExportWritesTheEditedValueAndALoadDiscardsIt) {
    exportWithMotionValue(250);
    Bytes expected = templateBytes(0);
    const Bytes edited = fileBytes(output(0));
    ASSERT_EQ(edited.size(), expected.size());
    // 250.0f = 0x437A0000 at offset 8 of slot 0.
    const Bytes value = {0x00, 0x00, 0x7A, 0x43};
    // 3685 + 8 = 3693 is where the four little-endian bytes of the float go; every other byte must
    // match the template.
    std::copy(value.begin(), value.end(), expected.begin() + 3685 + 8);
    EXPECT_EQ(edited, expected);
    EXPECT_EQ(fileBytes(staged(0)), edited);

    // A load restages the templates, so the reloaded value is the template's 48 and not the
    // exported 250, while the output tree keeps the edit.
    const std::vector<ActionRow> reloaded = load();
    EXPECT_EQ(reloaded[0].actVal, "48");
    EXPECT_EQ(fileBytes(staged(0)), templateBytes(0));
    EXPECT_EQ(fileBytes(staged(1)), templateBytes(1));
    EXPECT_EQ(fileBytes(output(0)), edited);  // the output tree is not touched by a load
}

TEST_F(Staging, ALoadReplacesStagedCopiesOfAnyLength) {
    // One copy is longer and one is shorter than its template, so the load must truncate as well
    // as overwrite and cannot just write over the old bytes in place.
    writeBytes(staged(0), Bytes(30000, 0x5A));  // longer than the template
    writeBytes(staged(1), Bytes(10, 0x5A));     // shorter
    load();
    EXPECT_EQ(fileBytes(staged(0)), templateBytes(0));
    EXPECT_EQ(fileBytes(staged(1)), templateBytes(1));
}

TEST_F(Staging, ASecondExportReplacesTheFirst) {
    // Exports 250 first, so the second export of unedited rows must replace the edited output file
    // with the template bytes.
    exportWithMotionValue(250);
    helper::outputRes(uneditedExportRows(load()), folders);
    EXPECT_EQ(fileBytes(output(0)), templateBytes(0));
}

TEST_F(Staging, OtherFilesInTheOutputTreeStay) {
    // One file belongs to another family's folder and one sits beside the pair; an export may
    // touch only its own two files.
    const fs::path other = folders.outputBase / "wp03" / "collision" / "wp03.col";
    const fs::path beside = output(0).parent_path() / "notes.txt";
    writeBytes(other, {1, 2, 3});
    writeBytes(beside, {4});
    helper::outputRes(uneditedExportRows(load()), folders);
    EXPECT_EQ(fileBytes(other), (Bytes{1, 2, 3}));
    EXPECT_EQ(fileBytes(beside), (Bytes{4}));
}

// A link put in place of a staged copy, to a file of the user's that is a
// collision file itself: a load replaces the link, and an export after a link
// appeared refuses to write through it. The user's file never changes.
TEST_F(Staging, NothingIsWrittenThroughALinkInPlaceOfAStagedCopy) {
    const fs::path usersFile = temp.root.path() / "mine" / "wp00.col";
    // Setting the top byte of slot 0's value to 0x43 makes the user's file differ from the
    // template, so any write through the link would show up as a change.
    Bytes mine = templateBytes(0);
    mine[3685 + 8 + 3] = 0x43;  // slot 0's motion value: 192
    const struct {
        const char* kind;
        bool (*make)(const fs::path& link, const fs::path& target);
        const char* refusal;
    } links[] = {
        {"symbolic link", testing_support::makeSymbolicLink,
         "it is a link to another file, and nothing is written through a link"},
        {"hard link", testing_support::makeHardLink,
         "the file has other names too (hard links), and writing it would change those files"},
    };
    // For each kind the user's file is rewritten and a load restores a real staged copy before the
    // link replaces it, so each kind starts from the same state.
    for (const auto& link : links) {
        SCOPED_TRACE(link.kind);
        writeBytes(usersFile, mine);
        load();
        fs::remove(staged(0));
        // make returns false where the system cannot make this kind of link, and the rest of that
        // kind is skipped.
        if (!link.make(staged(0), usersFile)) {
            std::cout << "this system makes no " << link.kind << ": not tried\n";
            continue;
        }
        load();
        EXPECT_EQ(fileBytes(usersFile), mine);
        // A hard link count of 1 shows that the load removed the link instead of writing through
        // it or leaving a second name on the user's file.
        EXPECT_EQ(fs::hard_link_count(usersFile), 1u);
        EXPECT_EQ(fileBytes(staged(0)), templateBytes(0));

        // The rows come from a load done while the staged copy was still real; the link appears
        // only afterwards, just before the export.
        std::vector<ExportRow> rows = uneditedExportRows(load());
        rows[0].actVal = 250;
        fs::remove(staged(0));
        ASSERT_TRUE(link.make(staged(0), usersFile));
        try {
            helper::outputRes(rows, folders);
            ADD_FAILURE() << "the export wrote through the link";
        } catch (const helper::Refused& error) {
            // The refusal names the staged path, not the user's file, and its English reason
            // differs for each kind of link.
            EXPECT_EQ(error.refusal().path, staged(0));
            EXPECT_EQ(testing_support::englishReason(error), link.refusal);
        }
        EXPECT_EQ(fileBytes(usersFile), mine);
        // The refusal comes before anything is written, so no output file exists yet.
        EXPECT_FALSE(fs::exists(output(0)));
    }
}

TEST_F(Staging, ALooseTemplateBesideTheProgramReplacesTheBuiltInOne) {
    Bytes custom = templateBytes(1);
    custom[439 + 8 + 3] = 0x43;  // slot 0's motion value: 5.0f (0x40A00000) becomes 0x43A00000, 320
    // A loose file in program/res takes the place of the built-in template of the same name.
    writeBytes(folders.program / "res" / "wp00_01.col", custom);
    const std::vector<ActionRow> rows = load();
    // Row 56 reads slot 0 of the second file, which shows the loose template's 320; row 0 still
    // comes from the built-in first file.
    EXPECT_EQ(rows[56].actVal, "320");
    EXPECT_EQ(rows[0].actVal, "48");
    EXPECT_EQ(fileBytes(staged(1)), custom);
}

TEST_F(Staging, WithoutItsFilesAFamilyHasNoTemplates) {
    EXPECT_TRUE(helper::hasTemplates("00", folders));
    // Family "01" has no templates, so every call that needs them for it throws and nothing is
    // staged.
    EXPECT_FALSE(helper::hasTemplates("01", folders));
    EXPECT_THROW(helper::getActions("片手剑", folders), helper::Refused);
    // The trailing blank makes this name unknown, which shows that family names are matched
    // exactly.
    EXPECT_THROW(helper::getActions("大剑 ", folders), helper::Refused);
    EXPECT_THROW(helper::createRes("01", folders), helper::Refused);
    EXPECT_FALSE(fs::exists(staged(0)));
}

// The reason of the refusal that a load throws; it names `path`.
std::string loadRefusal(const helper::Folders& folders, const fs::path& path, std::string_view family = "大剑") {
    // Returns the English reason and checks that the refusal names `path`; when the load does not
    // throw, it records a failure and returns an empty string.
    try {
        helper::getActions(family, folders);
    } catch (const helper::Refused& error) {
        EXPECT_EQ(error.refusal().path, path);
        return testing_support::englishReason(error);
    }
    ADD_FAILURE() << "the load was not refused";
    return "";
}

TEST_F(Staging, ALooseTemplateThatDoesNotFollowTheLayoutIsRefusedAndNothingIsStaged) {
    const fs::path loose = folders.program / "res" / "wp00.col";
    Bytes random(18047);
    std::uint32_t seed = 7;
    // A fixed linear congruential generator with seed 7 gives the same bytes on every run, and the
    // size matches the template's 18047 bytes.
    for (auto& byte : random) byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    const Bytes full = templateBytes(0);
    const struct {
        Bytes file;
        const char* reason;
    } cases[] = {
        {Bytes(full.begin(), full.begin() + 9000), "at 3677: the record count 66 does not fit"},
        {{}, "at 0: expected the header (20 bytes), found the end of the file"},
        {random, "at 0: expected the tag COL"},
        {Bytes(full.begin(), full.end() - 1), "at 18043: expected the end of the file"},
        // Another family's file: its record table is elsewhere.
        {testing_support::generatedFile(0), "the record table starts at 574, not at 3685 where this family has it"},
    };
    // The marker bytes prove that a refused load leaves the staged copies as they were, and does
    // not fill them with templates or empty them.
    const Bytes marker{1, 2, 3};
    writeBytes(staged(0), marker);
    writeBytes(staged(1), marker);
    for (const auto& c : cases) {
        writeBytes(loose, c.file);
        const std::string reason = loadRefusal(folders, loose);
        // An rfind at 0 is a prefix test, because the reasons go on past the part that is checked.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_EQ(fileBytes(staged(0)), marker);
        EXPECT_EQ(fileBytes(staged(1)), marker);
    }
    // A damaged second file stops the load before the first is staged too.
    fs::remove(loose);
    writeBytes(folders.program / "res" / "wp00_01.col", {});
    // Only the second loose file is damaged and the first comes from the built-in template, yet
    // staged(0) still holds the marker, so both files are checked before either one is staged.
    loadRefusal(folders, folders.program / "res" / "wp00_01.col");
    EXPECT_EQ(fileBytes(staged(0)), marker);
}

TEST_F(Staging, OnlyRegularFilesAreRead) {
    const fs::path loose = folders.program / "res" / "wp00.col";
    fs::create_directories(loose);
    EXPECT_EQ(loadRefusal(folders, loose), "it is a folder, not a file");
    // The res folder itself is refused when it is read as a collision file.
    EXPECT_THROW(helper::readCollisionFile(folders.program / "res"), helper::Refused);
#ifndef _WIN32
    // A FIFO is refused at once: opening it does not wait for a writer.
    fs::remove(loose);
    // Without the FIFO check, opening the pipe would block until some writer opened it, and the
    // test would hang.
    ASSERT_EQ(::mkfifo(loose.c_str(), 0600), 0);
    EXPECT_EQ(loadRefusal(folders, loose), "it is a FIFO (named pipe), not a file");
    try {
        // A character device is refused from its type, before any read.
        helper::readCollisionFile("/dev/null");
        ADD_FAILURE() << "a device was read";
    } catch (const helper::Refused& error) {
        EXPECT_EQ(testing_support::englishReason(error), "it is a device, not a file");
    }
#else
    try {
        // NUL is the Windows device name, and its reason covers both devices and pipes.
        helper::readCollisionFile(L"NUL");
        ADD_FAILURE() << "a device was read";
    } catch (const helper::Refused& error) {
        EXPECT_EQ(testing_support::englishReason(error), "it is a device or a pipe, not a file");
    }
#endif
}

// A file no collision file comes near in size is refused from its size alone:
// a sparse file of a gigabyte would otherwise be read whole before its walk
// failed. Up to the limit the walk decides.
TEST_F(Staging, ALooseTemplateOver16MiBIsRefusedFromItsSize) {
    const fs::path loose = folders.program / "res" / "wp00.col";
    const struct {
        std::uintmax_t size;
        const char* reason;
    } cases[] = {
        {std::uintmax_t{16} << 20, "at 0: expected the tag COL"},
        {(std::uintmax_t{16} << 20) + 1,
         "the file is 16777217 bytes; a collision file is never larger than 16 MiB (is it the right file?)"},
        {std::uintmax_t{1} << 30, "the file is 1073741824 bytes; a collision file is never larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        writeBytes(loose, {});
        // resize_file extends the file with holes, so a gigabyte case costs no disk space.
        fs::resize_file(loose, c.size);  // sparse: nothing is written
        const std::string reason = loadRefusal(folders, loose);
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

TEST_F(Staging, AnotherFamilyLoadsFromItsFilesBesideTheProgramAndExportsToItsFolder) {
    using testing_support::generatedFile;
    // Family 03 has no built-in templates and only gains them once both loose files exist.
    EXPECT_FALSE(helper::hasTemplates("03", folders));
    writeBytes(folders.program / "res" / "wp03.col", generatedFile(0));
    writeBytes(folders.program / "res" / "wp03_01.col", generatedFile(1));
    EXPECT_TRUE(helper::hasTemplates("03", folders));

    const std::vector<ActionRow> rows = helper::getActions("太刀", folders);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].actName, "縦斬り");
    EXPECT_EQ(fileBytes(helper::stagedFile(folders, "03", 0)), generatedFile(0));

    std::vector<ExportRow> edited = uneditedExportRows(rows);
    // Row 1 is slot 1 of file 0, whose value is at 574 + 217 + 8 = 799, because each record is 217
    // bytes.
    edited[1].actVal = 250;  // file 0, slot 1; the table starts at 574
    helper::outputRes(edited, folders);
    const fs::path out0 = folders.program / "out" / "nativePC" / "hm" / "wp" / "wp03" / "collision" / "wp03.col";
    Bytes expected = generatedFile(0);
    const Bytes value = {0x00, 0x00, 0x7A, 0x43};
    std::copy(value.begin(), value.end(), expected.begin() + 574 + 217 + 8);
    EXPECT_EQ(fileBytes(out0), expected);
    EXPECT_EQ(fileBytes(out0.parent_path() / "wp03_01.col"), generatedFile(1));

    // Only one of the two files: the load names the missing one.
    fs::remove(folders.program / "res" / "wp03_01.col");
    // hasTemplates still reports true with only one of the two files, while the load refuses and
    // names the missing one.
    EXPECT_TRUE(helper::hasTemplates("03", folders));
    EXPECT_EQ(loadRefusal(folders, folders.program / "res" / "wp03_01.col", "太刀"), "there is no template of this name");
}

// Past the 260 characters that a path may have on Windows unless told
// otherwise: a program in such a folder loads its loose template from res
// there and exports beside itself.
TEST(StagingInALongFolder, AProgramFolderOf300CharactersLoadsAndExports) {
    testing_support::TempFolder root;
    // The program folder sits more than 300 characters deep, and the app data folder stays short.
    const helper::Folders folders =
        helper::foldersFor(root.path() / "appdata", testing_support::longPathBelow(root.path() / "program", 300));
    Bytes custom = templateBytes(1);
    custom[439 + 8 + 3] = 0x43;  // slot 0's motion value: 320
    writeBytes(folders.program / "res" / "wp00_01.col", custom);
    const std::vector<ActionRow> rows = helper::getActions("大剑", folders);
    EXPECT_EQ(rows[56].actVal, "320");
    helper::outputRes(uneditedExportRows(rows), folders);
    EXPECT_EQ(fileBytes(helper::outputFile(folders, "00", 0)), templateBytes(0));
    EXPECT_EQ(fileBytes(helper::outputFile(folders, "00", 1)), custom);
}

TEST_F(Staging, AFolderThatCannotBeCreatedFailsTheExport) {
    const std::vector<ExportRow> rows = uneditedExportRows(load());
    // A regular file named out blocks creating the output folder, so the export must throw rather
    // than write elsewhere.
    writeBytes(folders.program / "out", {0});  // a file where the output folder must go
    EXPECT_THROW(helper::outputRes(rows, folders), helper::Refused);
}

// The old output pair stays whole when one file cannot be replaced.
void expectOldOutputKept(const Bytes& old0, const Bytes& old1, const fs::path& out0, const fs::path& out1) {
    EXPECT_EQ(fileBytes(out0), old0);
    EXPECT_EQ(fileBytes(out1), old1);
    std::size_t files = 0;
    // Only regular files are counted, and 2 means no temporary file was left next to the old pair.
    for (const auto& entry : fs::directory_iterator(out0.parent_path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "a temporary file was left behind";
}

void setReadOnly(const fs::path& path, bool readOnly) {
#ifdef _WIN32
    SetFileAttributesW(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    // On POSIX, read-only removes every write bit, and undoing it leaves owner read and write.
    fs::permissions(path, readOnly ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                   : fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(Staging, AReadOnlyOutputFileFailsTheExportAndKeepsTheOldFiles) {
    exportWithMotionValue(250);
    const Bytes old0 = fileBytes(output(0)), old1 = fileBytes(output(1));
    // Only the second output file is read-only, so the export must fail without replacing the
    // first file either, because the pair is kept as a unit.
    setReadOnly(output(1), true);
    EXPECT_THROW(exportWithMotionValue(300), helper::Refused);
    expectOldOutputKept(old0, old1, output(0), output(1));
    setReadOnly(output(1), false);
    // After the write bit is restored the same export succeeds, which shows that the failure came
    // from the read-only file.
    exportWithMotionValue(300);
    EXPECT_NE(fileBytes(output(0)), old0);
}

#ifdef _WIN32
TEST_F(Staging, AnOutputFileHeldOpenByAnotherProgramFailsTheExportAndKeepsTheOldFiles) {
    exportWithMotionValue(250);
    const Bytes old0 = fileBytes(output(0)), old1 = fileBytes(output(1));
    // A share mode of 0 opens the file exclusively, so any other open or replace of it fails until
    // CloseHandle.
    HANDLE lock = CreateFileW(output(1).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_THROW(exportWithMotionValue(300), helper::Refused);
    CloseHandle(lock);
    expectOldOutputKept(old0, old1, output(0), output(1));
}

TEST_F(Staging, AStagedFileHeldOpenByAnotherProgramFailsTheLoad) {
    load();
    HANDLE lock = CreateFileW(staged(0).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    try {
        load();
        ADD_FAILURE() << "the load did not fail";
    } catch (const helper::Refused& error) {
        EXPECT_EQ(error.refusal().path, staged(0));
        // The reason text comes from the system and varies, so only the path and a non-empty
        // reason are checked.
        EXPECT_FALSE(testing_support::englishReason(error).empty());
    }
    CloseHandle(lock);
}
#endif

}  // namespace

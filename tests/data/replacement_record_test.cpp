// The record of a replacement of files is read back as it was written, and
// only as this program writes it: a folder someone hands over (a mod
// downloaded, a folder dropped on the window) may hold any file of its name,
// and what it names is moved or removed.
#include "replacement_record.h"

#include <gtest/gtest.h>

#include <string>


namespace {

using helper::RecordedFile;
using helper::ReplacementRecord;

const ReplacementRecord written{{{"wp00.col", "wp00.col.brindlemark-7-1.new", "wp00.col.brindlemark-7-3.old", true, 300},
                                 {"wp00_01.col", "wp00_01.col.brindlemark-7-2.new", "wp00_01.col.brindlemark-7-4.old",
                                  false, 200}},
                                false};

void expectSame(const ReplacementRecord& read, const ReplacementRecord& expected) {
    ASSERT_EQ(read.files.size(), expected.files.size());
    for (std::size_t i = 0; i < read.files.size(); ++i) {
        const RecordedFile &a = read.files[i], &b = expected.files[i];
        EXPECT_EQ(a.target, b.target);
        EXPECT_EQ(a.newFile, b.newFile);
        EXPECT_EQ(a.oldFile, b.oldFile);
        EXPECT_EQ(a.existed, b.existed);
        EXPECT_EQ(a.size, b.size);
    }
    EXPECT_EQ(read.undo, expected.undo);
}

TEST(ReplacementRecord, IsReadBackAsWritten) {
    const std::string text = helper::recordText(written);
    expectSame(*helper::parseRecord(text, "r"), written);
    ReplacementRecord undone = written;
    undone.undo = true;
    expectSame(*helper::parseRecord(helper::recordText(undone), "r"), undone);
    // The mark of an undoing cut by a kill still marks it: nothing is put back before it is whole.
    expectSame(*helper::parseRecord(text + "un", "r"), undone);
    // Cut anywhere before its end line, by a kill while it was written: nothing was renamed yet.
    for (std::size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(helper::parseRecord(text.substr(0, length), "r")) << length;
    }
}

TEST(ReplacementRecord, AnythingElseIsRefusedWhole) {
    const std::string head = "brindlemark replacement 1\n";
    const std::string line0 = "file\twp00.col\t1\t300\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\n";
    const char* const texts[] = {
        "brindlemark replacement 2\nend\n",
        "brindlemark replacement 1\nend\n",  // no file
        "file\twp00.col\t1\t300\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\nend\n",  // no head
        // Names outside the folder, or of files that are not the target's leftovers.
        "brindlemark replacement 1\nfile\t../wp00.col\t1\t3\t../wp00.col.brindlemark-7-1.new\t../wp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\tx\\wp00.col\t1\t3\tx\\wp00.col.brindlemark-7-1.new\tx\\wp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\tC:wp00.col\t1\t3\tC:wp00.col.brindlemark-7-1.new\tC:wp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\t..\t1\t3\t...brindlemark-7-1.new\t...brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\t300\tnotes.txt\twp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\t300\twp00.col.brindlemark-7-3.old\twp00.col.brindlemark-7-1.new\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\t300\twp01.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\nend\n",
        // Fields that are not what they must be.
        "brindlemark replacement 1\nfile\twp00.col\t2\t300\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\t3x\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\nend\n",
        "brindlemark replacement 1\nfile\twp00.col\t1\t300\twp00.col.brindlemark-7-1.new\twp00.col.brindlemark-7-3.old\tx\nend\n",
    };
    for (const char* text : texts) {
        try {
            helper::parseRecord(text, "r");
            ADD_FAILURE() << "read: " << text;
        } catch (const helper::Refused& error) {
            EXPECT_EQ(error.refusal().path, "r");
            EXPECT_EQ(error.refusal().why, helper::Why::replacementRecordUnreadable);
        }
    }
    // After its end line only the mark of an undoing.
    for (const std::string& rest : {std::string("undo\nundo\n"), std::string("end\n"), std::string("x")}) {
        EXPECT_THROW(helper::parseRecord(head + line0 + "end\n" + rest, "r"), helper::Refused) << rest;
    }
}

}  // namespace

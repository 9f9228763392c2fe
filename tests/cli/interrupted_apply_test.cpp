// brindlemark-cli apply as processes: two of them into one folder at the same
// moment, one while another process of ours holds the folder, and one killed
// before each system call of it that changes the disk. The folder always
// ends with one whole pair, byte for byte, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli_fixtures.h"
#include "folder_lock.h"
#include "interrupted_pair.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Bytes;
using testing_support::ChildProcess;
using testing_support::fileBytes;
using testing_support::outputTree;
using testing_support::pathArgument;
using testing_support::runProcess;
using testing_support::writeText;

using Pair = std::array<Bytes, 2>;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(pathArgument(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32
constexpr int rounds = 40;  // a process starts in about a tenth of a second under Wine
#else
constexpr int rounds = 200;
const fs::path strace = "/usr/bin/strace";
#endif

class ApplyTogether : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    fs::path out = temp.path() / "mod";
    fs::path lists[2] = {temp.path() / "a.csv", temp.path() / "b.csv"};
    Pair pairs[2];  // what each list writes

    void SetUp() override {
        // Each list changes an action of each file (05: file 0, 10: file 1,
        // slot 0), differently, so that a pair mixed of the two shows.
        writeText(lists[0], "动作序号,动作值\r\n05,80\r\n10,11\r\n");
        writeText(lists[1], "动作序号,动作值\r\n05,90\r\n10,22\r\n");
        for (int i = 0; i < 2; ++i) {
            const fs::path alone = temp.path() / ("alone" + std::to_string(i));
            const auto applied = runProcess(testing_support::cliProgram(), arguments(i, alone));
            ASSERT_EQ(applied.exitCode, 0) << applied.err;
            pairs[i] = {fileBytes(outputTree(alone) / "wp00.col"), fileBytes(outputTree(alone) / "wp00_01.col")};
        }
        ASSERT_NE(pairs[0][0], pairs[1][0]);
        ASSERT_NE(pairs[0][1], pairs[1][1]);
    }

    std::vector<std::string> arguments(int list, const fs::path& folder) const {
        return {"apply", pathArgument(lists[list]), "--out", pathArgument(folder), "--lang", "en"};
    }

    // apply of a list into `out`, started through `runner` (a program and
    // its arguments before brindlemark-cli's) where one is given.
    ChildProcess start(int list, const std::vector<std::string>& runner = {}) const {
        std::vector<std::string> args = arguments(list, out);
        if (runner.empty()) return ChildProcess::start(testing_support::cliProgram(), args);
        args.insert(args.begin(), pathArgument(testing_support::cliProgram()));
        args.insert(args.begin(), runner.begin() + 1, runner.end());
        return ChildProcess::start(fs::u8path(runner.front()), args);
    }

    // Which list's pair the output folder holds, and nothing else: 0 or 1;
    // -1 for anything else.
    int ending() const {
        const fs::path folder = outputTree(out);
        if (!fs::exists(folder) || namesIn(folder) != std::vector<std::string>{"wp00.col", "wp00_01.col"}) return -1;
        const Pair found{fileBytes(folder / "wp00.col"), fileBytes(folder / "wp00_01.col")};
        for (int i = 0; i < 2; ++i) {
            if (found == pairs[i]) return i;
        }
        return -1;
    }

    // Rounds of the two lists applied at the same moment, into an empty folder.
    void applyTogether(int count, const char* what, const std::vector<std::string>& runner = {}) {
        int ended[2] = {0, 0};
        for (int round = 0; round < count; ++round) {
            SCOPED_TRACE(std::string(what) + ", round " + std::to_string(round + 1));
            fs::remove_all(out);
            std::vector<ChildProcess> writers;
            for (int list = 0; list < 2; ++list) writers.push_back(start(list, runner));
            for (ChildProcess& writer : writers) {
                const auto result = writer.wait();
                EXPECT_EQ(result.exitCode, 0) << result.err;
            }
            const int pair = ending();
            ASSERT_NE(pair, -1) << "a mixed pair, or files left behind";
            ++ended[pair];
        }
        std::cout << what << ": " << count << " rounds; ended " << ended[0] << " times with the first list's pair, "
                  << ended[1] << " times with the second's\n";
    }
};

TEST_F(ApplyTogether, TwoWritersAtOnceEndWithOneWholePair) {
    applyTogether(rounds, "two writers at once");
#ifndef _WIN32
    // With every rename slowed by 20 ms, the two replacements would overlap
    // in every round but for the lock: the second waits for the first.
    if (!fs::exists(strace)) GTEST_SKIP() << "no " << strace << " to slow the renames down";
    applyTogether(60, "two writers at once, renames slowed",
                  {pathArgument(strace), "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
                   "-e", "inject=rename,renameat,renameat2:delay_exit=20000"});
#endif
}

// Another process of this program that keeps the folder longer than a writer
// waits: the writer gives up with the reason and exit code 2, and the pair
// there stays as it was.
TEST_F(ApplyTogether, AWriterThatCannotHaveTheFolderGivesUpAfterAFewSeconds) {
    ASSERT_EQ(start(0).wait().exitCode, 0);
    const auto started = std::chrono::steady_clock::now();
    {
        const helper::FolderLock held = helper::FolderLock::take(outputTree(out), helper::Doing::replacing);
        const auto result = start(1).wait();
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "brindlemark-cli apply: cannot replace " + pathArgument(outputTree(out)) +
                                  ": another brindlemark (the editor or brindlemark-cli) is using this folder and has "
                                  "not finished after 5 seconds; try again once it has\n");
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, helper::folderLockWait);
    EXPECT_EQ(ending(), 0);
}

// Readers of a folder where an export was killed between its two renames
// see the old pair whole, not the mix on the disk, and leave that pair alone
// in the folder. A record that this program did not write is refused, and
// nothing it names is touched.
TEST_F(ApplyTogether, ReadersOfAnInterruptedExportSeeOneWholePair) {
    const fs::path alone = temp.path() / "alone0";
    const std::vector<std::vector<std::string>> readers = {{"diff"}, {"list", "--format", "csv", "--from"}};
    for (const std::vector<std::string>& reader : readers) {
        SCOPED_TRACE(reader.front());
        fs::remove_all(out);
        ASSERT_EQ(start(0).wait().exitCode, 0);
        const Bytes newPair[2] = {pairs[1][0], pairs[1][1]};
        testing_support::interruptAfterFirstRename(outputTree(out), newPair);

        std::vector<std::string> args = reader, expectedArgs = reader;
        args.push_back(pathArgument(outputTree(out)));
        expectedArgs.push_back(pathArgument(outputTree(alone)));
        const auto read = runProcess(testing_support::cliProgram(), args);
        const auto expected = runProcess(testing_support::cliProgram(), expectedArgs);
        EXPECT_EQ(read.exitCode, expected.exitCode) << read.err;
        EXPECT_EQ(read.out, expected.out);
        EXPECT_EQ(ending(), 0);
    }

    const fs::path victim = temp.path() / "victim.col";
    writeText(victim, "mine");
    writeText(outputTree(out) / "brindlemark.replacement",
              "brindlemark replacement 1\nfile\t../victim.col\t0\t4\t../victim.col.brindlemark-0-1.new\t"
              "../victim.col.brindlemark-0-2.old\nend\n");
    const auto refused = runProcess(testing_support::cliProgram(), {"diff", pathArgument(outputTree(out)), "--lang", "en"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "brindlemark-cli diff: cannot read " + pathArgument(outputTree(out) / "brindlemark.replacement") +
                               ": it is not a record that this program writes during an export, so the export cannot "
                               "be finished or undone from it\n");
    EXPECT_EQ(fileBytes(victim), Bytes({'m', 'i', 'n', 'e'}));
}

#ifndef _WIN32
// Killed before the K-th call of each system call that changes the disk (the
// flushes, the renames, the removals), as a kill or a power cut would stop
// it, with the first list's pair in place; then a reader of the folder (list
// --from) ends the replacement: the old pair before both renames, the new
// pair after them.
TEST_F(ApplyTogether, AnApplyKilledBeforeAnyOfItsSystemCallsEndsWithOneWholePair) {
    if (!fs::exists(strace)) GTEST_SKIP() << "no " << strace << " to kill the program at a system call";
    int stops = 0, ended[2] = {0, 0};
    for (const char* call : {"fsync", "rename", "unlink"}) {
        for (int k = 1;; ++k) {
            SCOPED_TRACE(std::string("killed before ") + call + " " + std::to_string(k));
            fs::remove_all(out);
            ASSERT_EQ(start(0).wait().exitCode, 0);
            const auto killed = start(1, {pathArgument(strace), "-f", "-qq", "-o", "/dev/null", "-e",
                                          std::string("trace=") + call, "-e",
                                          std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(k)})
                                    .wait();
            if (killed.exitCode == 0) break;  // fewer calls than k
            ASSERT_EQ(killed.exitCode, 128 + 9) << killed.err;
            ++stops;
            const auto listed =
                runProcess(testing_support::cliProgram(), {"list", "--from", pathArgument(outputTree(out))});
            EXPECT_EQ(listed.exitCode, 0) << listed.err;
            const int pair = ending();
            ASSERT_NE(pair, -1) << "a mixed pair, or files left behind";
            ++ended[pair];
        }
    }
    std::cout << "apply killed before each of " << stops << " system calls; ended " << ended[0]
              << " times with the old pair, " << ended[1] << " times with the new pair\n";
    EXPECT_GE(stops, 10);
}
#endif

}  // namespace

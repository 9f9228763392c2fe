// A replacement of a pair of files killed after each of its steps, and the
// next run: every stop ends as the old pair or the new pair, byte for byte,
// with no other file left in the folder. The replacement runs in a process
// of its own (replacement_stopper), which kills itself after the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_io.h"
#include "folders.h"
#include "interrupted_pair.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Bytes;
using testing_support::fileBytes;
using testing_support::newPairFile;
using testing_support::oldPairFile;
using testing_support::pairNames;

fs::path stopper() {
    return fs::weakly_canonical(helper::programFolder() / REPLACEMENT_STOPPER_RELATIVE);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(helper::pathText(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a text stream's CRLF on Windows
        lines.push_back(line);
    }
    return lines;
}

enum class Ending { oldPair, newPair, neither };

class InterruptedReplacement : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    fs::path folder = temp.path() / "collision";

    void writeOldPair(bool oldPairExisted) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (!oldPairExisted) return;
        for (int i = 0; i < 2; ++i) testing_support::writeBytes(folder / pairNames[i], oldPairFile(i));
    }

    // The replacement (or the reading of the folder), killed after step
    // `stop` (0: never); the steps it reported are its output.
    testing_support::ProcessResult run(int stop, const char* mode, int failAfter = 0) {
        std::vector<std::string> args{helper::pathText(folder), std::to_string(stop), mode};
        if (failAfter > 0) args.push_back(std::to_string(failAfter));
        return testing_support::runProcess(stopper(), args);
    }

    // What the folder holds: exactly one of the two pairs and nothing else,
    // or neither.
    Ending ending(bool oldPairExisted) {
        const std::vector<std::string> pair{pairNames[0], pairNames[1]};
        const std::vector<std::string> names = namesIn(folder);
        if (names == pair && fileBytes(folder / pairNames[0]) == newPairFile(0) &&
            fileBytes(folder / pairNames[1]) == newPairFile(1)) {
            return Ending::newPair;
        }
        if (!oldPairExisted) return names.empty() ? Ending::oldPair : Ending::neither;
        if (names == pair && fileBytes(folder / pairNames[0]) == oldPairFile(0) &&
            fileBytes(folder / pairNames[1]) == oldPairFile(1)) {
            return Ending::oldPair;
        }
        return Ending::neither;
    }
};

// The ending a stop must have: the new pair once both new files have been
// renamed to their targets, the old pair before.
Ending expectedEnding(const std::vector<std::string>& steps) {
    return std::count(steps.begin(), steps.end(), "newFileRenamed") == 2 ? Ending::newPair : Ending::oldPair;
}

const char* nameOf(Ending ending) {
    return ending == Ending::oldPair ? "the old pair" : ending == Ending::newPair ? "the new pair" : "neither pair";
}

TEST_F(InterruptedReplacement, EndsAsTheOldOrTheNewPairWhereverItWasKilled) {
    for (const bool oldPairExisted : {true, false}) {
        int stops = 0, endedOld = 0, endedNew = 0;
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE("old pair " + std::string(oldPairExisted ? "present" : "absent") + ", killed after step " +
                         std::to_string(stop));
            writeOldPair(oldPairExisted);
            const auto replaced = run(stop, "replace");
            const std::vector<std::string> steps = linesOf(replaced.out);
            if (replaced.exitCode == 0) break;  // it ended before that step
            ASSERT_EQ(steps.size(), static_cast<std::size_t>(stop)) << replaced.err;
            ++stops;

            // The next run that reads the folder ends the replacement.
            ASSERT_EQ(run(0, "read").exitCode, 0);
            const Ending ended = ending(oldPairExisted);
            EXPECT_EQ(ended, expectedEnding(steps)) << steps.back() << ": " << nameOf(ended);
            (ended == Ending::newPair ? endedNew : endedOld) += 1;
        }
        std::cout << "old pair " << (oldPairExisted ? "present" : "absent") << ": killed after each of " << stops
                  << " steps; ended " << endedOld << " times as the old pair, " << endedNew
                  << " times as the new pair\n";
        // The lock, the two new files, the record, the renames and the removals.
        EXPECT_GE(stops, oldPairExisted ? 8 : 6);
    }
}

// The run that ends an interrupted replacement may itself be killed at any of
// its steps: the one after it still ends the replacement whole.
TEST_F(InterruptedReplacement, EndsWholeWhenTheRunEndingItIsKilledToo) {
    int stops = 0;
    for (int replaceStop = 1;; ++replaceStop) {
        writeOldPair(true);
        const auto replaced = run(replaceStop, "replace");
        if (replaced.exitCode == 0) break;
        const Ending expected = expectedEnding(linesOf(replaced.out));
        for (int readStop = 1;; ++readStop) {
            SCOPED_TRACE("replacement killed after step " + std::to_string(replaceStop) + ", its ending after step " +
                         std::to_string(readStop));
            // The same interrupted replacement again, for each stop of its ending.
            writeOldPair(true);
            ASSERT_NE(run(replaceStop, "replace").exitCode, 0);
            const auto ended = run(readStop, "read");
            if (ended.exitCode == 0) break;
            ++stops;
            ASSERT_EQ(run(0, "read").exitCode, 0);
            EXPECT_EQ(ending(true), expected) << linesOf(ended.out).back();
        }
    }
    std::cout << "endings killed after each of their steps: " << stops << "\n";
    EXPECT_GT(stops, 0);
}

// A step that fails (a rename, the sync of the folder) makes the
// replacement undo itself; killed at any step of that, it still ends as the
// old pair: the record, marked for undoing first, tells the next run to go
// on undoing rather than to finish what looks like a finished pair.
TEST_F(InterruptedReplacement, AFailedReplacementKilledWhileItUndoesItselfEndsAsTheOldPair) {
    writeOldPair(true);
    const std::vector<std::string> steps = linesOf(run(0, "replace").out);
    const auto lastRename = std::find(steps.rbegin(), steps.rend(), "newFileRenamed");
    ASSERT_NE(lastRename, steps.rend());
    // The steps that may fail: up to the last rename, or up to the folder's
    // sync after it where there is one. (On Windows the last new file is
    // renamed straight over its old one, since nothing after it can fail.)
    const bool synced = std::find(steps.begin(), steps.end(), "folderSynced") != steps.end();
    const int lastFallible = static_cast<int>(steps.rend() - lastRename) - (synced ? 0 : 1);
    int stops = 0;
    for (int failAfter = 1; failAfter <= lastFallible; ++failAfter) {
        for (int stop = failAfter + 1;; ++stop) {
            SCOPED_TRACE("failed after step " + std::to_string(failAfter) + ", killed after step " + std::to_string(stop));
            writeOldPair(true);
            const auto failed = run(stop, "replace", failAfter);
            if (failed.exitCode == 3) {
                // Undone before that step.
                EXPECT_EQ(ending(true), Ending::oldPair);
                break;
            }
            ++stops;
            ASSERT_EQ(run(0, "read").exitCode, 0);
            EXPECT_EQ(ending(true), Ending::oldPair) << linesOf(failed.out).back();
        }
    }
    std::cout << "failed replacements killed while they undid themselves: " << stops << " stops\n";
    EXPECT_GT(stops, 0);
}

}  // namespace

// The lock of a folder: one holder at a time, a bounded wait for the next,
// and no lock file left once it is let go.
#include "folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "fixtures.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using helper::Doing;
using helper::FolderLock;

TEST(FolderLock, OneHolderAtATimeAndTheNextWaitsABoundedTime) {
    testing_support::TempFolder temp;
    const fs::path folder = temp.path();
    {
        const FolderLock first = FolderLock::take(folder, Doing::replacing);
        const auto started = std::chrono::steady_clock::now();
        try {
            FolderLock::take(folder, Doing::reading, 300ms);
            ADD_FAILURE() << "taken twice";
        } catch (const helper::Refused& error) {
            EXPECT_EQ(error.refusal().why, helper::Why::folderBusy);
            EXPECT_EQ(error.refusal().path, folder);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    }
    // Let go: free at once, and no file of it is left.
    EXPECT_TRUE(fs::is_empty(folder));
    { const FolderLock again = FolderLock::take(folder, Doing::replacing, 0ms); }

    // One that waits gets the lock as soon as the holder lets go.
    std::optional<FolderLock> holder = FolderLock::take(folder, Doing::replacing);
    std::thread letGo([&holder] {
        std::this_thread::sleep_for(100ms);
        holder.reset();
    });
    EXPECT_NO_THROW(FolderLock::take(folder, Doing::replacing, 5s));
    letGo.join();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(FolderLock, ALockFileThatAKilledHolderLeftIsTakenAndRemoved) {
    testing_support::TempFolder temp;
    testing_support::writeBytes(temp.path() / "brindlemark.lock", {});
    { const FolderLock lock = FolderLock::take(temp.path(), Doing::replacing, 0ms); }
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(FolderLock, WhereNoFileCanBeMadeNothingIsLocked) {
    testing_support::TempFolder temp;
    const fs::path missing = temp.path() / "missing";
    EXPECT_FALSE(FolderLock::takeWherePossible(missing, Doing::reading));
    try {
        FolderLock::take(missing, Doing::replacing);
        ADD_FAILURE() << "taken";
    } catch (const helper::Refused& error) {
        EXPECT_EQ(error.refusal().path, missing);  // the folder, which the user knows
        EXPECT_FALSE(error.refusal().systemText.empty());
    }
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace

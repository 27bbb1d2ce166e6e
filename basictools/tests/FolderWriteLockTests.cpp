// The write lock of a folder, as the writers of the files in it take it: one holder at a time across
// threads (and processes: flock keeps it), at once again by the thread that holds it, never past
// its patience.
#include "files/FolderWriteLock.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;

TEST(FolderWriteLock, OneHolderAtATimeAndTheHoldersOwnNestedWritesGoOn)
{
    const TemporaryFolder folder;
    {
        const FolderWriteLock first(folder.Path(), 0ms);
        ASSERT_EQ(first.state(), FolderWriteLock::State::kHeld);
        const FolderWriteLock nested(folder.Path(), 0ms);
        EXPECT_EQ(nested.state(), FolderWriteLock::State::kHeld) << "a write inside another one waits for itself";
        // Another thread waits, and is told once its patience is over.
        const FolderWriteLock::State other =
            std::async(std::launch::async, [&] { return FolderWriteLock(folder.Path(), 20ms).state(); }).get();
        EXPECT_EQ(other, FolderWriteLock::State::kBusy);
    }
    // Let go: the others take it.
    const FolderWriteLock::State after =
        std::async(std::launch::async, [&] { return FolderWriteLock(folder.Path(), 0ms).state(); }).get();
    EXPECT_EQ(after, FolderWriteLock::State::kHeld);

    const FolderWriteLock missing(folder.Path() + "/gone", 0ms);
    EXPECT_EQ(missing.state(), FolderWriteLock::State::kUnavailable);
    EXPECT_FALSE(missing.MayWrite());
    EXPECT_NE(missing.Failure().find("/gone cannot be opened"), std::string::npos) << missing.Failure();
}

} // namespace

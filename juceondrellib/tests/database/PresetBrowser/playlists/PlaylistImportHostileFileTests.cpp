// What the user picks to import as a playlist archive comes from outside: a FIFO named "*.oplst"
// held the import task for ever (and closing the browser waited for it), a 3 GiB file was read
// whole. Each is refused at once, as the console refuses it, and the task ends.
#include "PlaylistFixture.h"

#include "../../../../../basictools/tests/HostileFiles.h"
#include "PresetBrowser/playlists/PlaylistArchive.h"

#include <chrono>

namespace {

using namespace PlaylistTesting;

class PlaylistImportHostileFileTest : public PlaylistFixture {};

TEST_F(PlaylistImportHostileFileTest, WhatIsNoRegularArchiveWithinTheBoundEndsTheImportAtOnce)
{
    const std::string archive = mFolder.Path() + "/picked/X.oplst";
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, archive, Ondrel::JuceOndrelLib::PlaylistArchive::kMaxArchiveBytes);
        mLog.Clear();
        bool result = true;
        ASSERT_TRUE(ReturnsWithin(2 * kHangBound, [&] { result = RunImport(archive); },
                                  mFolder.Path() + "/picked"));
        EXPECT_FALSE(result);
        EXPECT_TRUE(LogHas("archive not read: " + archive));
        EXPECT_FALSE(mPlaylists->PlaylistExists("X"));
    }
}

} // namespace

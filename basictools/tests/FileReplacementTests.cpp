#include "files/FileReplacement.h"
#include "HostileFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

TEST(FileReplacement, AFileIsReplacedWholeAndAFifoThatNoOneReadsIsRefusedAtOnce)
{
    TemporaryFolder folder;
    const std::string file = folder.WriteFile("prefs.xml", "old");
    EXPECT_TRUE(ReplaceFileContents(file, "new"));
    EXPECT_EQ(TemporaryFolder::ReadFile(file), "new");

    // Saving the preferences at the plug-in's end waited for ever on a FIFO put in their place.
    const std::string fifo = folder.Path() + "/fifo.xml";
    PlaceHostileFile(HostileFile::kFifo, fifo, 0);
    bool replaced = true;
    EXPECT_TRUE(ReturnsWithin(kHangBound, [&] { replaced = ReplaceFileContents(fifo, "text"); }, folder.Path()));
    EXPECT_FALSE(replaced);
    PlaceHostileFile(HostileFile::kFolder, fifo, 0);
    EXPECT_FALSE(ReplaceFileContents(fifo, "text"));
}

} // namespace

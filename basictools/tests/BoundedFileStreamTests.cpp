#include "files/BoundedFileStream.h"
#include "HostileFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>

namespace {

using Ondrel::BoundedFile;
using Ondrel::BoundedFileStream;

constexpr std::uintmax_t kBound = 1024;

// A file read piece by piece (an archive, a file hashed) is opened as a whole read is: what is
// no regular file within the bound gives a failed stream at once, with the refusal named.
TEST(BoundedFileStream, ReadsARegularFileAndRefusesTheRestAtOnce)
{
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("archive.zip", "first line\nsecond");
    {
        BoundedFileStream stream(path, kBound);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream.Size(), 17u);
        std::string line;
        ASSERT_TRUE(std::getline(stream, line));
        EXPECT_EQ(line, "first line");
        stream.seekg(6);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()),
                  "line\nsecond");
        EXPECT_TRUE(stream.Refusal().empty());
    }
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, path, kBound);
        std::unique_ptr<BoundedFileStream> stream;
        ASSERT_TRUE(ReturnsWithin(
            kHangBound, [&] { stream = std::make_unique<BoundedFileStream>(path, kBound); },
            folder.Path()));
        EXPECT_FALSE(*stream);
        EXPECT_FALSE(stream->bad()); // refused, not broken: a caller's exception mask on badbit stays quiet
        EXPECT_EQ(stream->Size(), 0u);
        EXPECT_EQ(stream->Refusal(), path + " " + BoundedFile::Describe(stream->GetStatus(), kBound));
        EXPECT_EQ(stream->GetStatus(), kind == HostileFile::kOverBound ? BoundedFile::Status::kTooLarge
                                                                       : BoundedFile::Status::kNotRegular);
    }
}

} // namespace

// The MD5 check of an imported file against the bytes it should hold.
#include "TemporaryFolder.h"

#include "SoundStore/FileDigest.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Ondrel::JuceOndrelLib::FileMatchesStream;
using Ondrel::JuceOndrelLib::Md5HexOfStream;

TEST(StoreFileDigestTest, Md5OfKnownTextsAndOfSeveralBlocks)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        // More than one 8192-byte block, the last one partial.
        {std::string(20000, 'a'), ""},
    };
    for (const auto& [text, expected] : cases) {
        std::istringstream stream(text);
        const std::string hex = Md5HexOfStream(stream);
        EXPECT_EQ(32u, hex.size());
        if (!expected.empty()) {
            EXPECT_EQ(expected, hex);
        }
    }
    // The block boundary changes nothing: the same bytes give the same digest.
    std::istringstream first(std::string(20000, 'a'));
    std::istringstream second(std::string(20000, 'a'));
    EXPECT_EQ(Md5HexOfStream(first), Md5HexOfStream(second));
    std::istringstream shorter(std::string(19999, 'a'));
    std::istringstream longer(std::string(20000, 'a'));
    EXPECT_NE(Md5HexOfStream(shorter), Md5HexOfStream(longer));
}

TEST(StoreFileDigestTest, FileMatchesStreamComparesSizeThenDigest)
{
    TemporaryFolder folder;
    const std::string path = folder.Path() + "/sample.wav";
    std::ofstream(path, std::ios::binary) << "abc";

    std::istringstream same("abc");
    EXPECT_TRUE(FileMatchesStream(path, same, 3));
    std::istringstream other("abd");
    EXPECT_FALSE(FileMatchesStream(path, other, 3));
    // A differing size answers at once: the stream is never read.
    std::istringstream untouched("abc");
    EXPECT_FALSE(FileMatchesStream(path, untouched, 4));
    EXPECT_EQ(0, untouched.tellg());

    std::istringstream stream("abc");
    try {
        FileMatchesStream(folder.Path() + "/missing.wav", stream, 3);
        FAIL() << "a missing file must throw";
    } catch (const boost::filesystem::filesystem_error& error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find("boost::filesystem::file_size"));
    }
    EXPECT_THROW(FileMatchesStream(folder.Path(), stream, 3), boost::filesystem::filesystem_error);
}

} // namespace

// The sample record's fixed layout and the XML document loader.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "log/CException.h"
#include "PresetManager/XmlDocumentLoading.h"
#include "Samples/ISamplesManager.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using Ondrel::JuceOndrelLib::ISamplesManager;

namespace {

TEST(AudioSampleRecord, ThePathIsCutTo255BytesAndZeroFilled)
{
    struct Case {
        size_t length;
        uint64_t kept;
    };
    // The cases surround the limit: 256 is the first length to lose a byte, 255 the longest kept
    // whole, and 0 leaves the block all zeros.
    for (const Case c : {Case{300, 255}, Case{256, 255}, Case{255, 255}, Case{10, 10}, Case{0, 0}}) {
        const std::string text(c.length, 'p');
        const ISamplesManager::AudioSample sample(text, 0, 2);
        EXPECT_EQ(sample.mPathLength, c.kept) << c.length;
        // Building the string from the array reads up to the first zero byte, so this also needs a
        // terminator after a path of 255 bytes.
        EXPECT_EQ(std::string(sample.mPath), text.substr(0, c.kept)) << c.length;
        for (size_t byte = c.kept; byte < ISamplesManager::kPathBytes; ++byte)
            ASSERT_EQ(sample.mPath[byte], '\0') << c.length << " byte " << byte;
        EXPECT_EQ(sample.mStatus, 0);
        EXPECT_EQ(sample.mFolderIndex, 2);
    }
    const ISamplesManager::AudioSample empty;
    EXPECT_EQ(empty.mStatus, -1);
    EXPECT_EQ(empty.mFolderIndex, -1);
    EXPECT_EQ(ISamplesManager::SerializeAudioSample(empty).size(), 290u); // header, path block, three integers
}

class XmlLoading : public ::testing::Test {
protected:
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = mFolder.Path() + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TemporaryFolder mFolder;
    std::unique_ptr<Ondrel::WrapperLib::XmlDocumentHolder> mHolder;
};

TEST_F(XmlLoading, ReplacesTheHolderOnlyWithAParsedDocument)
{
    using Ondrel::WrapperLib::LoadXmlDocument;
    ASSERT_TRUE(LoadXmlDocument(Write("first.xml", "<?xml version=\"1.0\"?><root a=\"1\"/>"), mHolder, false));
    // Kept as a raw address to show later that failed loads leave the same document in the holder.
    const auto* first = mHolder.get();
    ASSERT_NE(first->Root(), nullptr);
    EXPECT_STREQ(first->Root()->name(), "root");

    // A missing file and an empty one are reported by a false result; malformed XML raises an
    // exception instead.
    EXPECT_FALSE(LoadXmlDocument(mFolder.Path() + "/missing.xml", mHolder, false));
    EXPECT_FALSE(LoadXmlDocument(Write("empty.xml", ""), mHolder, false));
    EXPECT_EQ(mHolder.get(), first);

    try {
        LoadXmlDocument(Write("bad.xml", "<root><child></root"), mHolder, false);
        ADD_FAILURE() << "a malformed file must raise";
    } catch (const Ondrel::CException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Failed to parse file: ", 0), 0u) << error.what();
    }
    EXPECT_EQ(mHolder.get(), first);

    // Whitespace alone counts as a successful load and replaces the old document, yet there is no
    // root element. A true result therefore does not promise that Root() is non-null.
    ASSERT_TRUE(LoadXmlDocument(Write("blank.xml", "  \n\t "), mHolder, false));
    EXPECT_NE(mHolder.get(), nullptr);
    EXPECT_EQ(mHolder->Root(), nullptr);

    Ondrel::WrapperLib::FreeXmlDocument(mHolder);
    EXPECT_EQ(mHolder, nullptr);
    // Freeing a holder that is already empty must be harmless.
    Ondrel::WrapperLib::FreeXmlDocument(mHolder);
}

} // namespace

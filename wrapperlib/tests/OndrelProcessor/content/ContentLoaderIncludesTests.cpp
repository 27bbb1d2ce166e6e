/*
 * Checks how included XML files are resolved to canonical paths, cached for the length of a read
 * and confined to the contents folder. The fixture puts the contents file one level below a
 * temporary folder; Include passes an xmlfile element to the loader, and the tests then inspect
 * the path it returns and the documents cached under such paths. Calls within one test share a
 * reading context, so a later include sees what an earlier one cached.
 */
#include "ContentLoaderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace ContentTest;
using testing::HasSubstr;

namespace {

// A contents folder "contents" inside a temporary folder, with a file outside it.
class ContentLoaderIncludesTest : public testing::Test {
protected:
    ContentLoaderIncludesTest()
    {
        mFolder.Write("outside.xml", "<rootnode/>");
        // The root is made canonical first because the loader returns canonical paths: a temporary
        // folder reached through a symbolic link would otherwise fail the string comparisons.
        mContents = std::filesystem::canonical(mFolder.Path()).string() + "/contents";
        mContext.info.mCurrentFilePath = mFolder.Write("contents/contents.xml", "<rootnode/>");
        mContext.info.mContentsFilePath = mContext.info.mCurrentFilePath;
    }

    std::string Include(const std::string& fileName)
    {
        // The filename comes second, so the loader has to search on from the attribute it is
        // handed instead of taking that one.
        const Snippet element("<xmlfile other=\"x\" filename=\"" + fileName + "\"/>");
        std::string canonical;
        ContentLoader::LoadIncludedXmlFile(element.Root()->first_attribute(), mContext.info, canonical);
        return canonical;
    }

    TempFolder mFolder;
    std::string mContents;
    ReadingContext mContext;
};

TEST_F(ContentLoaderIncludesTest, PathsResolveToOneCachedDocument)
{
    mFolder.Write("contents/params/a.xml", "<?xml version=\"1.0\"?><params/>");
    const std::string canonical = Include("params/a.xml");
    EXPECT_EQ(canonical, mContents + "/params/a.xml");
    EXPECT_EQ(Include("./params/../params/a.xml"), canonical);
    // Appended as text, a leading separator stays inside the folder.
    EXPECT_EQ(Include("/params/a.xml"), canonical);
    // Three spellings of the path leave a single entry.
    ASSERT_EQ(mContext.info.mIncludedDocuments.size(), 1u);
    EXPECT_STREQ(mContext.info.mIncludedDocuments.at(canonical)->Root()->name(), "params");
}

TEST_F(ContentLoaderIncludesTest, BareNameFromASubFolderResolvesInThatSubFolder)
{
    mFolder.Write("contents/b.xml", R"(<r><constants><double name="WHERE" value="1"/></constants></r>)");
    mFolder.Write("contents/sub/b.xml", R"(<r><constants><double name="WHERE" value="2"/></constants></r>)");
    mFolder.Write("contents/sub/a.xml", R"(<r><constants><xmlfile filename="b.xml"/></constants></r>)");
    const Snippet root(R"(<rootnode><constants><xmlfile filename="sub/a.xml"/></constants></rootnode>)");
    ASSERT_TRUE(ContentLoader::ParseConstants(root.Root(), mContext.info));
    // Each b.xml defines WHERE with its own value, so 2 proves that the one beside a.xml was read,
    // not the one beside the contents file.
    EXPECT_DOUBLE_EQ(mContext.info.mArithmeticConstants.at("WHERE"), 2.0);
    // The current path moves during an include and has to be put back, or later relative names
    // would resolve in the wrong folder.
    EXPECT_EQ(mContext.info.mCurrentFilePath, mContents + "/contents.xml");
}

TEST_F(ContentLoaderIncludesTest, IncludesMayNotLeaveTheContentsFolder)
{
    // The link itself lies inside the folder and only its target is outside, so the check has to
    // work on the resolved path.
    std::filesystem::create_symlink(mFolder.Path() + "/outside.xml", mContents + "/link.xml");
    for (const char* name : {"../outside.xml", "link.xml", "/../outside.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(MessageOf([&] { Include(name); }),
                    HasSubstr("xml file '" + std::filesystem::canonical(mFolder.Path()).string() +
                              "/outside.xml' is outside the contents and resources folders."));
    }
    // A refused file must not reach the cache, where a later include could find it.
    EXPECT_TRUE(mContext.info.mIncludedDocuments.empty());
}

TEST_F(ContentLoaderIncludesTest, DocumentsOfAReadAreParsedAgainInTheNextRead)
{
    mFolder.Write("contents/a.xml", "<first/>");
    Include("a.xml");
    mFolder.Write("contents/a.xml", "<second/>");
    // The file on disk has changed by now, but the cached document still answers.
    EXPECT_STREQ(mContext.info.mIncludedDocuments.at(Include("a.xml"))->Root()->name(), "first");
    mContext.info.mIncludedDocuments.clear(); // what the end of a read does
    EXPECT_STREQ(mContext.info.mIncludedDocuments.at(Include("a.xml"))->Root()->name(), "second");
}

} // namespace

#include "BuildTreePath.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The files of the build and of the source tree are found from the program's own place, whatever folder
// it runs in (ctest starts it in its build folder, a developer anywhere).
TEST(BuildTreePath, NamesTheBuildsAndTheSourcesFilesFromAnyWorkingFolder)
{
    const fs::path before = fs::current_path();
    const TemporaryFolder elsewhere;
    fs::current_path(elsewhere.Path());
    const fs::path cache = OrvexTest::BuildTreePath("CMakeCache.txt");
    const fs::path library = OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY);
    const fs::path sources = OrvexTest::BuildTreePath(ORVEX_FOUNDATION_TESTS);
    fs::current_path(before);

    for (const fs::path& path : {cache, library, sources}) {
        EXPECT_TRUE(path.is_absolute()) << path;
        EXPECT_EQ(path, path.lexically_normal()) << path;
    }
    EXPECT_EQ(cache.parent_path(), OrvexTest::BuildFolder());
    EXPECT_TRUE(fs::is_regular_file(cache)) << cache;
    EXPECT_TRUE(fs::is_regular_file(library)) << library;
    EXPECT_TRUE(fs::is_regular_file(sources / "BuildTreePathTests.cpp")) << sources;
    // The text stays put: it stands where a string literal stood.
    EXPECT_EQ(OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY), OrvexTest::BuildTreePath(ORVEX_ANSWER_LIBRARY));
}

} // namespace

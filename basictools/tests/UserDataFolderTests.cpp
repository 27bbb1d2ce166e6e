// Where the product may keep the user's files: writable folders outside any plug-in bundle.
#include "files/UserDataFolder.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(UserDataFolder, ABundleNeverHoldsTheUsersFilesEvenWhereItIsWritable)
{
    const TemporaryFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The folder's name ends in ".vst3", which is what makes it a bundle here; the test needs no
    // real plug-in.
    const std::string bundle = folder.Path() + "/Orvex V3.vst3";
    const std::string contents = bundle + "/Contents";
    // These folders exist and are writable, so a refusal can come from nothing but the bundle
    // rule.
    std::filesystem::create_directories(contents + "/Resources");
    std::filesystem::create_directories(folder.Path() + "/data/preset");

    struct Case {
        std::string path;
        bool insideBundle;
        bool mayHold;
    };
    // "missing" is outside the bundle and still refused, because it does not exist. "plain.vst3.d"
    // has ".vst3" inside its name but not at its end, so it counts as an ordinary folder.
    for (const Case& c : {Case{folder.Path() + "/data/preset", false, true},
                          Case{contents, true, false},
                          Case{contents + "/Resources", true, false},
                          Case{contents + "/tmp", true, false}, // not there yet: refused before it is made
                          Case{bundle, true, false},
                          Case{folder.Path() + "/missing", false, false},
                          Case{folder.Path() + "/plain.vst3.d", false, true}}) {
        // Made here, just before its check, while "missing" stays absent.
        if (c.path.ends_with(".vst3.d"))
            std::filesystem::create_directories(c.path);
        EXPECT_EQ(UserDataFolder::IsInsideBundle(c.path), c.insideBundle) << c.path;
        EXPECT_EQ(UserDataFolder::MayHoldUserFiles(c.path), c.mayHold) << c.path;
    }
}

} // namespace

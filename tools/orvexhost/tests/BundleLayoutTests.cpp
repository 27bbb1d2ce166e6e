// The bundle as hosts' scanners meet it.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include "BuildTreePath.h"

namespace {

// The module's folder holds the module alone (a scanner that tries every library there finds no
// library without a VST 3 entry); the engine comes from the resources, and the instance plays.
TEST(BundleLayout, TheModuleFolderHoldsTheModuleAloneAndTheEngineLoadsFromTheResources)
{
    const std::filesystem::path bundle(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));
    std::set<std::string> inModuleFolder;
    for (const auto& entry : std::filesystem::directory_iterator(bundle / "Contents" / "x86_64-linux"))
        inModuleFolder.insert(entry.path().filename().string());
    EXPECT_EQ(inModuleFolder, std::set<std::string>{"Orvex V3.so"});
    EXPECT_TRUE(std::filesystem::is_regular_file(bundle / "Contents" / "Resources" / "libOrvexProcessor.so"));

    const BundleCopy copy("orvex-bundle-layout-test", "description info\n");
    CommandRun run = copy.Host("render " + Quoted(copy.bundle.string()) + " --seconds 0.5 --notes 60");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t named = run.output.find("Processor : id=Orvex, name=");
    ASSERT_NE(named, std::string::npos) << run.output;
    const std::string line = run.output.substr(named, run.output.find('\n', named) - named);
    EXPECT_NE(line.find("/Contents/Resources/"), std::string::npos) << line;
    EXPECT_NE(line.find("libOrvexProcessor.so"), std::string::npos) << line;
    EXPECT_EQ(run.output.find("rms: 0.000000"), std::string::npos) << run.output;
}

} // namespace

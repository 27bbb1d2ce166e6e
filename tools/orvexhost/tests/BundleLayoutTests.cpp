// The bundle as hosts' scanners meet it.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace {

// Whether a scanner that tries files by name takes this one for a library, as Qt's library check
// does on Linux: among the name's dot-separated parts after the first, a part "so" followed by
// version numbers only ("libfoo.so", "libfoo.so.1.2", "libfoo-0.3.so").
bool NamedLikeALibrary(const std::string& name)
{
    std::vector<std::string> parts;
    std::istringstream split(name);
    for (std::string part; std::getline(split, part, '.');)
        parts.push_back(part);
    for (size_t at = 1; at < parts.size(); ++at) {
        if (parts[at] != "so")
            continue;
        return std::all_of(parts.begin() + static_cast<std::ptrdiff_t>(at) + 1, parts.end(), [](const std::string& part) {
            return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
        });
    }
    return false;
}

bool IsElfFile(const std::filesystem::path& path)
{
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, sizeof(magic));
    return magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

TEST(BundleLayout, ALibraryNameCheckOverTheWholeBundleFindsTheModuleAlone)
{
    for (const auto& [name, library] : std::vector<std::pair<std::string, bool>>{
             {"libfoo.so", true}, {"libfoo.so.1.2", true}, {"libfoo-0.3.so", true}, {"Orvex V3.so", true},
             {"libfoo.so.engine", false}, {"libOrvexProcessor.engine", false}, {"so", false}, {"notes.sox", false}})
        EXPECT_EQ(NamedLikeALibrary(name), library) << name;

    const std::filesystem::path bundle(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));
    std::set<std::string> libraryNamed;
    std::set<std::string> sharedObjects;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), bundle).string();
        if (NamedLikeALibrary(entry.path().filename().string()))
            libraryNamed.insert(relative);
        if (IsElfFile(entry.path()))
            sharedObjects.insert(relative);
    }
    EXPECT_EQ(libraryNamed, std::set<std::string>{"Contents/x86_64-linux/Orvex V3.so"});
    // The engine is a second shared object, under a name no such scanner tries.
    EXPECT_EQ(sharedObjects, (std::set<std::string>{"Contents/x86_64-linux/Orvex V3.so",
                                                    "Contents/Resources/libOrvexProcessor.engine"}));
}

// A bundle without its engine is refused when the host initialises it, with one line naming the
// missing file, instead of an instance that plays silence.
TEST(BundleLayout, ABundleWithoutItsEngineIsRefusedNamingTheFile)
{
    const BundleCopy copy("orvex-bundle-no-engine", "");
    const std::filesystem::path engine = copy.resources / "libOrvexProcessor.engine";
    ASSERT_TRUE(std::filesystem::remove(engine));
    const CommandRun run = copy.Host("render " + ShellWord(copy.bundle.string()) + " --seconds 0.2 --notes 60");
    EXPECT_NE(run.status, 0) << run.output;
    const std::string line = "Orvex V3: the engine library is missing: " + engine.lexically_normal().string() + "\n";
    const size_t first = run.output.find(line);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the engine library is missing", first + line.size()), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("rms:"), std::string::npos) << run.output;
}

// The module's folder holds the module alone (a scanner that tries every library there finds no
// library without a VST 3 entry); the engine comes from the resources, and the instance plays.
TEST(BundleLayout, TheModuleFolderHoldsTheModuleAloneAndTheEngineLoadsFromTheResources)
{
    const std::filesystem::path bundle(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));
    std::set<std::string> inModuleFolder;
    for (const auto& entry : std::filesystem::directory_iterator(bundle / "Contents" / "x86_64-linux"))
        inModuleFolder.insert(entry.path().filename().string());
    EXPECT_EQ(inModuleFolder, std::set<std::string>{"Orvex V3.so"});
    EXPECT_TRUE(std::filesystem::is_regular_file(bundle / "Contents" / "Resources" / "libOrvexProcessor.engine"));

    const BundleCopy copy("orvex-bundle-layout-test", "description info\n");
    CommandRun run = copy.Host("render " + ShellWord(copy.bundle.string()) + " --seconds 0.5 --notes 60");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t named = run.output.find("Processor : id=Orvex, name=");
    ASSERT_NE(named, std::string::npos) << run.output;
    const std::string line = run.output.substr(named, run.output.find('\n', named) - named);
    EXPECT_NE(line.find("/Contents/Resources/"), std::string::npos) << line;
    EXPECT_NE(line.find("libOrvexProcessor.engine"), std::string::npos) << line;
    EXPECT_EQ(run.output.find("rms: 0.000000"), std::string::npos) << run.output;
}

} // namespace

// A preset archive names where its carried files go: whatever the samples
// hook refuses or rewrites, and in whatever order the files come, nothing is
// written outside the import's folders and a refused file fails its preset.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "Actions/SampleExportHelper.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Samples/ISamplesManager.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Ondrel::FileToImport;
using Ondrel::PresetArchive;
using Ondrel::PresetArchiveTransfer;
using Ondrel::PresetData;
using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::ISamplesManager;

// Builds a small world in a temporary folder, with the two permitted import folders inside it, so
// that a file escaping from either one still lands where StrayFiles can find it.
class ArchiveImportContainment : public ::testing::Test {
protected:
    // The samples folder sits deep on purpose of the climbing path: "../../climb.wav" from
    // data/deep/samples ends at data/climb.wav, still inside the world.
    ArchiveImportContainment()
        : mSamplesRoot(mWorld.Path() + "/data/deep/samples"), mFilesRoot(mWorld.Path() + "/data/files")
    {
        fs::create_directories(mSamplesRoot);
        fs::create_directories(mFilesRoot);
        // The packs folder is not one of the import's two folders, so a file that turns up in it
        // counts as stray.
        fs::create_directories(mWorld.Path() + "/packs");
        PresetArchiveTransfer::SetPacksImagesFolder(mWorld.Path() + "/packs");
        mHelper.mSampleParamNames = {"S1", "S2"};
        mHelper.mRootFolder = mSamplesRoot;
    }
    // The setting is made through a static call and would outlive the fixture, pointing later
    // tests at a deleted folder.
    ~ArchiveImportContainment() override { PresetArchiveTransfer::SetPacksImagesFolder(""); }

    // One preset referring to `references`, carrying `files`, written by the
    // project's own record and container writers.
    std::string WriteArchive(const std::vector<std::string>& references, std::vector<FileToImport> files)
    {
        // Slot numbers start at 1, so the first two references become the text parameters S1 and
        // S2, the names the helper was given as sample parameters.
        PresetData preset;
        preset.id.name = "Climber";
        preset.id.bank = "B";
        preset.id.instrumentId = 5;
        for (size_t slot = 0; slot < references.size(); ++slot)
            preset.textParameters["S" + std::to_string(slot + 1)] =
                ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(references[slot], 0, 0));
        // The preset record and the carried files are written one after the other into a single
        // zip entry.
        std::istringstream bytes(PresetArchive::Write(preset) + PresetArchive::Write(files));
        ZipFile zip;
        EXPECT_TRUE(zip.AddFile("entry", bytes));
        const std::string path = mWorld.Path() + "/in.zip";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        zip.Write(out);
        return path;
    }
    // Every regular file of the world outside the import's folders (the
    // archive itself aside).
    std::vector<std::string> StrayFiles() const
    {
        // The prefixes compared below end in a slash, so a sibling such as "files2" would not pass
        // for the files folder.
        std::vector<std::string> stray;
        for (const auto& item : fs::recursive_directory_iterator(mWorld.Path())) {
            const std::string path = item.path().string();
            if (item.is_regular_file() && path != mWorld.Path() + "/in.zip" && path.rfind(mSamplesRoot + "/", 0) != 0 &&
                path.rfind(mFilesRoot + "/", 0) != 0)
                stray.push_back(path);
        }
        return stray;
    }

    // Must stay the first member: members are initialised in declaration order, and both roots are
    // built from its path.
    TemporaryFolder mWorld;
    std::string mSamplesRoot;
    std::string mFilesRoot;
    Ondrel::WrapperLib::SampleExportHelper mHelper;
};

// Runs one preset with a climbing, an absolute and a well-placed file through the real samples
// hook, in four orders, to show that the position of a refused file makes no difference.
TEST_F(ArchiveImportContainment, RefusedAndAbsoluteFilesAreNeverWrittenWhateverTheirOrder)
{
    // The preset refers to the climbing and the placed file; the absolute one is carried without
    // any reference to it.
    const FileToImport climbing{"../../climb.wav", "climb"};
    const FileToImport absolute{mWorld.Path() + "/outside/abs.wav", "abs"};
    const FileToImport placed{"User/B/fine.wav", "fine"};
    const std::vector<std::vector<FileToImport>> orders = {
        {climbing, absolute, placed}, // refused first
        {absolute, placed, climbing}, // refused last
        {absolute, climbing, placed}, // refused in the middle
        {placed, climbing, absolute},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        const std::string archive = WriteArchive({"../../climb.wav", "User/B/fine.wav"}, orders[i]);
        std::vector<PresetData> records;
        std::vector<PresetDataId> failed;
        PresetArchiveTransfer::Import(
            archive, records, failed,
            [&](PresetData& preset, std::vector<FileToImport>& files) {
                Ondrel::WrapperLib::ImportPresetSamples(preset, files, mHelper, "");
            },
            mFilesRoot);
        // Comparing with an empty list, instead of only testing for emptiness, prints the stray
        // paths when the check fails.
        EXPECT_EQ(StrayFiles(), std::vector<std::string>{}) << "order " << i;
        EXPECT_TRUE(records.empty()) << "order " << i;
        // Has to be an ASSERT, since the next line reads the first element.
        ASSERT_EQ(failed.size(), 1u) << "order " << i;
        EXPECT_EQ(failed[0].name, "Climber");
        // The preset fails as a whole, yet its acceptable file is still expected in the samples
        // folder.
        EXPECT_EQ(TemporaryFolder::ReadFile(mSamplesRoot + "/User/B/fine.wav"), "fine") << "order " << i;
        // Clears the placed file, so that the next order cannot pass on what this one left behind.
        fs::remove_all(mSamplesRoot + "/User");
    }
}

// Here the hook itself sets each file's path and root, which tests the check the import makes
// after the hook has run.
TEST_F(ArchiveImportContainment, AHookDestinationOutsideItsFolderOrThroughALinkIsRefused)
{
    fs::create_directories(mWorld.Path() + "/outside");
    // The link lies inside the permitted folder but leads out of it, so comparing path text alone
    // would accept a file below it.
    fs::create_directory_symlink(mWorld.Path() + "/outside", mFilesRoot + "/link");
    struct Case {
        const char* name;
        std::string path;
        std::string root;
    };
    // In the climbing case files/x/../../c.wav resolves to data/c.wav, one level above the root,
    // although the text begins with the root. The NUL case passes the length 7 because a plain
    // literal would end at the NUL and become just "a".
    const Case cases[] = {
        {"absolute outside the named folder", mWorld.Path() + "/outside/a.wav", mFilesRoot},
        {"no folder named", mFilesRoot + "/a.wav", ""},
        {"through a link", mFilesRoot + "/link/a.wav", mFilesRoot},
        {"relative through a link", "link/b.wav", mFilesRoot},
        {"climbing after rewriting", mFilesRoot + "/x/../../c.wav", mFilesRoot},
        {"NUL inside", std::string("a\0b.wav", 7), mFilesRoot},
    };
    for (const Case& c : cases) {
        // The preset refers to no samples, so the outcome depends only on the destination the hook
        // sets.
        const std::string archive = WriteArchive({}, {{"User/B/x.wav", "x"}});
        std::vector<PresetData> records;
        std::vector<PresetDataId> failed;
        PresetArchiveTransfer::Import(
            archive, records, failed,
            [&](PresetData&, std::vector<FileToImport>& files) {
                files[0].path = c.path;
                files[0].root = c.root;
            },
            mFilesRoot);
        // The folder is shared by all cases and never cleared, so a file written by one case would
        // also fail those after it.
        EXPECT_TRUE(fs::is_empty(mWorld.Path() + "/outside")) << c.name;
        EXPECT_EQ(failed.size(), 1u) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
    }
}

} // namespace

// Sample files travelling with presets: export entries and rewritten
// references, imports landing below the samples root, hardware transfers,
// and the export description read from an actions file.
#include "SamplesTestSupport.h"

#include "../../../juceondrellib/tests/LogLines.h"
#include "Actions/SampleExportHelper.h"
#include "Preset/data/PresetData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace SamplesTest;
using Ondrel::FileToExport;
using Ondrel::FileToImport;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::WrapperLib::SampleExportHelper;
namespace fs = std::filesystem;

namespace {

// Each test fills a preset with serialized sample references, passes it and a file list to the
// export, import or hardware function, then reads back both, since these functions change the
// references in the preset as well as the list. The helper holds the rules; its root is a
// temporary folder, so a relative reference such as "Factory/B/k.wav" stands for a file below that
// folder.
class SampleTransfer : public ::testing::Test {
protected:
    SampleTransfer()
    {
        // The name lists run in parallel by position: S1 belongs with P1, S2 with P2.
        // mExportSubfolders, where a test sets it, follows the same order.
        mHelper.mSampleParamNames = {"S1", "S2"};
        mHelper.mProcessorParamNames = {"P1", "P2"};
        mHelper.mRootFolder = mRoot.Path();
    }
    // Slot numbers start at 1 in the keys, so paths[0] goes to "S1". A path with a leading slash
    // gets folder index -1, meaning it stands on its own; other paths get index 0, the samples
    // root.
    PresetData Preset(const std::string& bank, const std::vector<std::string>& paths, bool factory = false)
    {
        PresetData preset;
        preset.id.bank = bank;
        preset.id.isFactory = factory;
        for (size_t slot = 0; slot < paths.size(); ++slot)
            preset.textParameters["S" + std::to_string(slot + 1)] =
                ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(paths[slot], 0, paths[slot][0] == '/' ? -1 : 0));
        return preset;
    }
    static ISamplesManager::AudioSample Reference(PresetData& preset, const std::string& key)
    {
        return ISamplesManager::DeserializeAudioSample(preset.textParameters[key]);
    }
    // The copy into a std::string outlives the temporary record that Reference() returns.
    static std::string Path(PresetData& preset, const std::string& key)
    {
        return std::string(Reference(preset, key).mPath);
    }

    TemporaryFolder mRoot;
    SampleExportHelper mHelper;
};

TEST_F(SampleTransfer, ExportListsFilesAndRewritesUserReferences)
{
    mHelper.mExportSubfolders = {"", "Perc"};
    PresetData preset = Preset("B", {"Factory/Drums/Kick.wav", "/x/y/Snare.wav"});
    std::vector<FileToExport> files;
    ExportPresetSamples(preset, files, mHelper, "", false);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].sourcePath, mRoot.Path() + "/Factory/Drums/Kick.wav");
    EXPECT_EQ(files[0].archivePath, "Factory/Drums/Kick.wav");
    EXPECT_EQ(files[0].label, mRoot.Path());
    EXPECT_EQ(Path(preset, "S1"), "Factory/Drums/Kick.wav");
    EXPECT_EQ(Reference(preset, "S1").mFolderIndex, 0);
    EXPECT_EQ(files[1].sourcePath, "/x/y/Snare.wav");
    EXPECT_EQ(files[1].archivePath, "User/Perc/B/Snare.wav");
    EXPECT_EQ(files[1].label, "");
    EXPECT_EQ(Path(preset, "S2"), "User/Perc/B/Snare.wav");
    EXPECT_EQ(Reference(preset, "S2").mFolderIndex, 0);
    EXPECT_EQ(Reference(preset, "S2").mStatus, 0);
}

TEST_F(SampleTransfer, IgnoredFilesStayOutUnlessAnInAppExportTakesThem)
{
    mHelper.mIgnoreExportExt = {".sfz"};
    mHelper.mIgnoreExportFolders = {"Private/"};
    struct Case {
        const char* name;
        std::string path;
        bool inApp;
        bool full;
        size_t exported;
    };
    // The bank is "Pads" throughout. An in-app export overrides the ignore rules for files below
    // Factory/Pads/, or for the others too when the full flag is set; that flag changes nothing in
    // a normal export. The presets aren't marked as factory ones, so the exception follows the
    // path of the file.
    const Case cases[] = {
        {"ignored extension", "User/Pads/Pad.sfz", false, false, 0},
        {"in-app, factory of the bank", "Factory/Pads/Pad.sfz", true, false, 1},
        {"in-app, other bank", "Factory/Keys/Pad.sfz", true, false, 0},
        {"in-app, full", "User/Keys/Pad.sfz", true, true, 1},
        {"normal export, full flag", "Factory/Pads/Pad.sfz", false, true, 0},
        {"ignored folder", "User/Private/a.wav", false, false, 0},
        {"in-app, ignored folder of the factory bank", "Factory/Pads/Private/a.wav", true, false, 1},
        {"case matters", "User/Pads/Pad.SFZ", false, false, 1},
    };
    for (const Case& c : cases) {
        mHelper.mFullInAppExport = c.full;
        // Preset and list are new in each round, because the export rewrites references and the
        // count must belong to one case.
        PresetData preset = Preset("Pads", {c.path});
        std::vector<FileToExport> files;
        ExportPresetSamples(preset, files, mHelper, "", c.inApp);
        EXPECT_EQ(files.size(), c.exported) << c.name;
    }
}

// The contents decide what happens to a name already in use. Equal contents drop the entry and
// keep the reference; different contents give the first free number, so taken.txt skips the
// existing taken_1.txt and becomes taken_2.txt. Kick.wav differs too, yet it isn't renamed: its
// entry is dropped and the existing file stays in use.
TEST_F(SampleTransfer, ImportPlacesFilesAndRenamesCollisions)
{
    mRoot.WriteFile("User/B/same.txt", "same");
    mRoot.WriteFile("User/B/other.txt", "old");
    mRoot.WriteFile("User/B/taken.txt", "old");
    mRoot.WriteFile("User/B/taken_1.txt", "older");
    mRoot.WriteFile("User/B/Kick.wav", "old wav");
    mHelper.mSampleParamNames = {"S1", "S2", "S3", "S4", "S5"};
    PresetData preset = Preset("B", {"User/B/same.txt", "User/B/other.txt", "User/B/taken.txt", "User/B/Kick.wav",
                                     "User/B/new.txt"});
    std::vector<FileToImport> files = {{"User/B/same.txt", "same"},   {"User/B/other.txt", "new"},
                                       {"User/B/taken.txt", "new"},   {"User/B/Kick.wav", "new wav"},
                                       {"User/B/new.txt", "fresh"},   {"User/B/unreferenced.txt", "x"}};
    ImportPresetSamples(preset, files, mHelper, "");

    std::vector<std::string> paths;
    for (const FileToImport& file : files)
        paths.push_back(file.path);
    // Entries left in the list are the files still to be written, now with full paths. Two of the
    // six are gone, and the one that no slot refers to keeps its archive path.
    EXPECT_EQ(paths, (std::vector<std::string>{mRoot.Path() + "/User/B/other_1.txt", mRoot.Path() + "/User/B/taken_2.txt",
                                               mRoot.Path() + "/User/B/new.txt", "User/B/unreferenced.txt"}));
    EXPECT_EQ(Path(preset, "S1"), "User/B/same.txt");
    EXPECT_EQ(Path(preset, "S2"), "User/B/other_1.txt");
    EXPECT_EQ(Path(preset, "S3"), "User/B/taken_2.txt");
    EXPECT_EQ(Path(preset, "S4"), "User/B/Kick.wav"); // the file in place is used
    EXPECT_EQ(Path(preset, "S5"), "User/B/new.txt");
    EXPECT_EQ(Ondrel::WrapperLib::MakeNumberedFileName("a/Kick.wav", 2), "a/Kick_2.wav");
}

// The bank in the archive path gives way to the preset's own: User/Old/Snare.wav lands in
// User/Perc/Mine. The factory preset's file stays at Factory/Kit although the "Perc" subfolder is
// still set.
TEST_F(SampleTransfer, ImportMovesUserFilesIntoThePresetsBank)
{
    mHelper.mExportSubfolders = {"Perc"};
    PresetData user = Preset("Mine", {"User/Old/Snare.wav"});
    std::vector<FileToImport> files = {{"User/Old/Snare.wav", "bytes"}};
    ImportPresetSamples(user, files, mHelper, "");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, mRoot.Path() + "/User/Perc/Mine/Snare.wav");
    EXPECT_EQ(Path(user, "S1"), "User/Perc/Mine/Snare.wav");

    PresetData factory = Preset("Kit", {"Factory/Kit/Hat.wav"}, true);
    files = {{"Factory/Kit/Hat.wav", "bytes"}};
    ImportPresetSamples(factory, files, mHelper, "");
    EXPECT_EQ(files[0].path, mRoot.Path() + "/Factory/Kit/Hat.wav");
}

TEST_F(SampleTransfer, ImportNeverWritesAboveTheSamplesRoot)
{
    LogLines log({"preset"});
    struct Case {
        const char* name;
        std::string bank;
        std::string carried;
    };
    // In the first case "Factory/.." is already the root and the second ".." leaves it. In the
    // second the carried path is harmless, but the target built from the bank,
    // User/../../../escape.wav, climbs two levels above the root.
    const Case cases[] = {
        {"climbing archive path", "B", "Factory/../../escape.wav"},
        {"climbing bank", "../../..", "User/X/escape.wav"},
    };
    for (const Case& c : cases) {
        log.Clear();
        PresetData preset = Preset(c.bank, {c.carried});
        // A refused import must leave the reference exactly as it was, so the serialized text is
        // compared whole. The entry also stays in the list, marked as refused, for the caller to
        // skip.
        const std::string before = preset.textParameters["S1"];
        std::vector<FileToImport> files = {{c.carried, "bytes"}};
        ImportPresetSamples(preset, files, mHelper, "");
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_TRUE(files[0].refused) << c.name;
        EXPECT_EQ(preset.textParameters["S1"], before) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].message.find("Couldn't import additional file: " + c.carried), std::string::npos);
    }
}

TEST_F(SampleTransfer, HardwareGetsPlainPathsOncePerFile)
{
    PresetData preset = Preset("B", {"/x/y/Snare.wav", "/x/y/Snare.wav"});
    // The conversion rewrites the references in the preset, so the export below needs a copy that
    // still holds the absolute paths.
    PresetData copy = preset;
    std::vector<FileToExport> hardware;
    ConvertPresetSamplesForHardware(preset, hardware, mHelper, "");
    ASSERT_EQ(hardware.size(), 1u);
    EXPECT_EQ(hardware[0].sourcePath, "/x/y/Snare.wav");
    // Two slots share one file: the transfer lists it once, yet the second slot's reference is
    // rewritten as well. A normal export of the same preset gives one entry per slot, two in all.
    EXPECT_EQ(hardware[0].archivePath, "User/B/Snare.wav");
    EXPECT_EQ(Path(preset, "S2"), "User/B/Snare.wav");
    std::vector<FileToExport> exported;
    ExportPresetSamples(copy, exported, mHelper, "", false);
    EXPECT_EQ(exported.size(), 2u);

    PresetData relative = Preset("B", {"Factory/B/k.wav"});
    hardware.clear();
    ConvertPresetSamplesForHardware(relative, hardware, mHelper, "");
    ASSERT_EQ(hardware.size(), 1u);
    // The source path starts from the canonical root, so the expected text has to be resolved the
    // same way; a temporary folder may be reached through a symbolic link.
    EXPECT_EQ(hardware[0].sourcePath, fs::canonical(mRoot.Path()).string() + "/Factory/B/k.wav");
    EXPECT_EQ(hardware[0].archivePath, "Factory/B/k.wav");
}

TEST(SampleExportDescription, ReadsTheNodeAndFollowsIncludes)
{
    SamplerFolders folders;
    LogLines log({"description"});
    TemporaryFolder resources;
    CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(resources.Path());
    resources.WriteFile("Included_actions.xml",
                        "<rootnode><samplesmanager ignore-export-ext='.sfz' full-inapp-export='2'>"
                        "<sample param='A' processor_param='PA' export-subfolder='Perc'/>"
                        "<sample param='B' processor_param='PB'/></samplesmanager></rootnode>");
    // The missing include comes first, to show that reading goes on to the next one after the
    // error.
    std::string text = "<rootnode><xmlfile_actions filename='Missing_actions.xml'/>"
                       "<xmlfile_actions filename='Included_actions.xml'/></rootnode>";
    rapidxml::xml_document<char> document;
    // rapidxml parses in place: it changes the text, and the nodes point into it. The string must
    // therefore be writable and outlive the document.
    document.parse<0>(text.data());
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    const auto helper = SampleExportHelper::GetSampleExportHelperFromXML(resources.Path() + "/Main_actions.xml",
                                                                        document.first_node(), shared, kSampler);
    ASSERT_TRUE(helper.has_value());
    EXPECT_EQ(helper->mSampleParamNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(helper->mProcessorParamNames, (std::vector<std::string>{"PA", "PB"}));
    // A sample without a subfolder still adds an empty entry, which keeps this list in step with
    // the parameter names.
    EXPECT_EQ(helper->mExportSubfolders, (std::vector<std::string>{"Perc", ""}));
    EXPECT_EQ(helper->mIgnoreExportExt, std::vector<std::string>{".sfz"});
    // The attribute is '2' in the file, so values other than 1 switch the flag on too.
    EXPECT_TRUE(helper->mFullInAppExport);
    EXPECT_EQ(helper->mRootFolder, folders.Root());
    bool missingLogged = false;
    for (const auto& line : log.Lines())
        missingLogged |= line.level == "error" && line.message.find("[XML] Could not get file: Missing_actions.xml") !=
                                                      std::string::npos;
    EXPECT_TRUE(missingLogged) << log.Dump();

    std::string none = "<rootnode><other/></rootnode>";
    rapidxml::xml_document<char> empty;
    empty.parse<0>(none.data());
    // Without a samplesmanager node the result is empty rather than a helper with default values.
    EXPECT_FALSE(SampleExportHelper::GetSampleExportHelperFromXML("", empty.first_node(), shared, kSampler));
}

} // namespace

// The MIDI configuration files: value encodings, the factory, user and
// controller files with their includes, skipped assignments, errors that end
// a load, the user's controller edits, import, export and saving.
#include "../../../basictools/tests/HostileFiles.h"
#include "../../../basictools/tests/TemporaryFolder.h"
#include "Midi/MidiConfigXml.h"
#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace MidiTest;
using Ondrel::JuceOndrelLib::CCAssignment;
using Ondrel::JuceOndrelLib::MidiConfigXml;

namespace {

std::string Document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + body + "</rootnode>\n";
}

// `extra` is pasted straight behind the name attribute, so it has to begin with a space, as in "
// factory=\"1\"".
std::string Config(const std::string& name, const std::string& assignments = "", const std::string& extra = "")
{
    return "<midiconfig name=\"" + name + "\"" + extra + ">" + assignments + "</midiconfig>";
}

class MidiFiles : public ::testing::Test {
protected:
    MidiFiles()
    {
        // The log recorder is a member and has already replaced the CLog instance by the time this
        // body runs, so the level is set on the instance the tests use.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("internal", CLog::kAssert);
        MidiConfigManager::FilePaths paths;
        paths.factoryFile = mFolder.Path() + "/resources/plugin.prefmidi.xml";
        paths.userFile = mFolder.Path() + "/tmp/plugin.prefmidi.xml";
        paths.userFallbackFile = mFolder.Path() + "/tmp/controllers.prefmidi.xml";
        // Saving does not create folders: a later test relies on a missing one to make a save
        // fail. This folder therefore has to exist before any test writes to it.
        std::filesystem::create_directories(mFolder.Path() + "/tmp");
        mStore.SetFilePaths(paths);
    }
    std::string Write(const std::string& name, const std::string& text) const { return mFolder.WriteFile(name, text); }
    const CCAssignment* CC(const MidiAssignmentConfig& config, int controller, int channel = 0) const
    {
        return config.FindCC(controller, channel);
    }

    // Declared first, so logging is redirected before the store is built and stays so until the
    // store and the folder are gone.
    LogLines mLog{{"midi", "description"}};
    TemporaryFolder mFolder;
    MidiConfigManager mStore;
};

TEST_F(MidiFiles, RangeEndsAreWrittenAndReadBackInTheirSteps)
{
    MidiAssignmentConfig config = MakeConfig("Mine", false, {{1, 0, 10}, {2, 0, 11}});
    config.FindCC(1, 0)->max = 64;
    config.AddRPNAssignment(5, 0, 12, false).max = 8192;
    config.FindRPN(5, 0, false)->editable = true;
    // The user's controller file leaves out controller assignments that are not editable, so
    // without these flags the checks below would find nothing to read.
    config.FindCC(1, 0)->editable = true;
    config.FindCC(2, 0)->editable = true;
    Store(mStore, config, true);
    ASSERT_TRUE(mStore.SaveMIDIConfigs(mStore.GetUserFallbackMidiConfigPath(), true));
    const std::string text = TemporaryFolder::ReadFile(mStore.GetUserFallbackMidiConfigPath());
    // An end is written as a fraction of its own scale: 64 / 127 = 0.503937 for a controller and
    // 8192 / 16383 = 0.500031 for an RPN.
    EXPECT_NE(text.find("max=\"0.503937\""), std::string::npos) << text;
    EXPECT_NE(text.find("max=\"0.500031\""), std::string::npos) << text;
    // The full range writes neither end.
    EXPECT_NE(text.find("<assignment controller=\"2\" paramid=\"11\" channel=\"0\" editable=\"1\"/>"), std::string::npos)
        << text;

    std::vector<MidiAssignmentConfig> read;
    // A fresh manager, so the values checked can come from nothing but the file. The last argument
    // of the load is false because a file loaded as user edits adds no configuration that the list
    // lacks.
    MidiConfigManager again;
    ASSERT_TRUE(again.LoadFallbackMIDIConfigs(mStore.GetUserFallbackMidiConfigPath(), nullptr, false));
    ASSERT_EQ(again.GetFallbackConfigs().size(), 1u);
    const MidiAssignmentConfig& back = again.GetFallbackConfigs()[0];
    // Six decimals are enough to find the step again: 0.503937 * 127 = 63.999999 rounds to 64, and
    // 0.500031 * 16383 = 8192.008 rounds to 8192.
    EXPECT_EQ(CC(back, 1)->max, 64);
    EXPECT_EQ(back.mRPNAssignments.at(MidiAssignmentConfig::RPNKey(5, 0)).max, 8192);

    // Out-of-range ends are kept within 0..1.
    ASSERT_TRUE(mStore.LoadMIDIConfigs(
        Write("user.xml", Document(Config("R", "<assignment controller=\"3\" channel=\"0\" paramid=\"1\" min=\"-0.2\" "
                                               "max=\"1.5\"/>"))),
        false));
    const MidiAssignmentConfig& r = mStore.GetConfig({"R", false});
    // -0.2 is raised to 0 and 1.5 lowered to 1, which is step 127.
    EXPECT_EQ(CC(r, 3)->min, 0);
    EXPECT_EQ(CC(r, 3)->max, 127);
}

TEST_F(MidiFiles, TheFactoryFileHoldsLayoutsOnlyAndAddsEmptyOnce)
{
    // One name that is accepted and one that is not: the load reports failure because of "Foo",
    // yet "Default" is kept.
    const std::string bad = Write("bad.xml", Document(Config("Default", "<assignment controller=\"74\" channel=\"0\" "
                                                                        "paramid=\"3\"/>") + Config("Foo")));
    EXPECT_FALSE(mStore.LoadMIDIConfigs(bad, true));
    EXPECT_TRUE(mStore.ConfigExists({"Generic", true})) << "Default is listed as Generic";
    // The built-in empty configuration is not added by a load that failed.
    EXPECT_FALSE(mStore.ConfigExists(MidiConfigManager::kEmptyConfigRecord));
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, "The factory midi config Foo is not recognized as one of the expected layout"));
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, "Failed to load factory MIDI Config on file " + bad));

    const std::string good = Write("good.xml", Document(Config("Petrel 3") + Config("Clavero")));
    ASSERT_TRUE(mStore.LoadMIDIConfigs(good, true));
    // Loading the same file again must not list a name twice, and that includes "Empty". "Generic"
    // is still there from the failed load above.
    ASSERT_TRUE(mStore.LoadMIDIConfigs(good, true));
    EXPECT_EQ(mStore.GetConfigNames(true), (std::vector<std::string>{"Generic", "Petrel 3", "Clavero", "Empty"}));
    EXPECT_TRUE(mStore.GetConfig(MidiConfigManager::kEmptyConfigRecord).mReadOnly);

    // A user file's "Empty" does not replace the built-in one.
    ASSERT_TRUE(mStore.LoadMIDIConfigs(
        Write("user.xml", Document(Config("Empty", "<assignment controller=\"1\" channel=\"0\" paramid=\"1\"/>", " factory=\"1\""))),
        false));
    EXPECT_TRUE(mStore.GetConfig(MidiConfigManager::kEmptyConfigRecord).mCCAssignments.empty());
    // Still Generic, Petrel 3, Clavero and Empty: the user file added nothing.
    EXPECT_EQ(mStore.GetConfigCount(), 4u);
}

TEST_F(MidiFiles, BadAssignmentsAreSkippedOrStoredWithAMessage)
{
    struct Case {
        // Names the case in failure messages.
        const char* what;
        // The attributes of the assignment element, without its channel, which the loop appends.
        std::string assignment;
        bool userFile; // else the installed controller file, which resolves names
        bool stored;
        // The logged text behind the location prefix. Its leading blank, where there is one,
        // belongs to it. An empty text means that no message is expected and the parameter name
        // must resolve.
        std::string message;
    };
    // Two outcomes stand side by side: numbers outside a table and contradictory attributes are
    // skipped, whereas reserved controllers (32, and 120 to 129) draw an error message but are
    // stored all the same.
    const std::vector<Case> cases = {
        {"param and paramid", "controller=\"1\" param=\"Cutoff\" paramid=\"2\"", false, false,
         " Can't have both 'param' and 'paramid' attributes."},
        {"a name where no names resolve", "controller=\"1\" param=\"Cutoff\"", true, false,
         "Can't use a param name in that context. Please use paramid instead."},
        {"a name the controller file resolves", "controller=\"1\" param=\"Cutoff\"", false, true, ""},
        {"an unknown name", "controller=\"1\" param=\"foo\"", false, false, "Can't load param name foo"},
        {"an unknown takeover keyword", "controller=\"1\" paramid=\"2\" takeover=\"Hook\"", true, false,
         " Unknown takeover mode : Hook"},
        {"CC and RPN together", "controller=\"1\" rpn=\"2\" paramid=\"2\"", true, false,
         " Error : We cannot have CC and RPN/NRPN assigned to the same param"},
        {"CC 32", "controller=\"32\" paramid=\"2\"", true, true,
         " Error : CC 32 is used internally for playlist/song selection. Please use another CC"},
        {"CC 120", "controller=\"120\" paramid=\"2\"", true, true,
         " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC."},
        {"aftertouch", "controller=\"128\" paramid=\"2\"", true, true,
         " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC."},
        {"pitch bend", "controller=\"129\" paramid=\"2\"", true, true,
         " Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC."},
        {"a controller past the table", "controller=\"200\" paramid=\"2\"", true, false,
         " Error : assignment skipped, controller 200 is out of range (0..129)"},
        {"a channel past 15", "controller=\"1\" channel=\"16\" paramid=\"2\"", true, false,
         " Error : assignment skipped, channel 16 is out of range (0..15)"},
        {"an NRPN past 16383", "nrpn=\"16384\" paramid=\"2\"", true, false,
         " Error : assignment skipped, nrpn 16384 is out of range (0..16383)"},
    };
    // Answers -1 for a name it does not know, which the loader has to report instead of storing.
    const auto resolver = [](const std::string& name) { return name == "Cutoff" ? 42 : -1; };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        mLog.Clear();
        MidiConfigManager store;
        const std::string text =
            Document(Config(c.userFile ? "U" : "Petrel 3", "<assignment " + c.assignment + " channel=\"0\"/>"));
        const std::string path = Write("case.xml", text);
        // A bad assignment does not end the load: the call succeeds in all these cases, and the
        // configuration itself is there even when it holds no assignment.
        ASSERT_TRUE(c.userFile ? store.LoadMIDIConfigs(path, false) : store.LoadFallbackMIDIConfigs(path, resolver, false))
            << c.what;
        const MidiAssignmentConfig& config = c.userFile ? store.GetConfigs().at(0) : store.GetFallbackConfigs().at(0);
        // Counts all three kinds, so an entry filed under the wrong kind would show up too.
        const size_t count = config.mCCAssignments.size() + config.mRPNAssignments.size() + config.mNRPNAssignments.size();
        EXPECT_EQ(count, c.stored ? 1u : 0u) << c.what;
        if (c.message.empty())
            EXPECT_EQ(config.FindAssignment(1, 0).paramId, 42) << c.what;
        else
            EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, "[GetMidiConfigsFromXmlDocument] " + c.message)) << c.what << "\n"
                                                                                                << mLog.Dump();
    }
}

TEST_F(MidiFiles, AStrictBooleanOfAnotherValueEndsTheLoad)
{
    // Loaded beforehand to show that a failed load leaves earlier configurations in place.
    ASSERT_TRUE(mStore.LoadMIDIConfigs(Write("first.xml", Document(Config("Kept"))), false));
    // The order of the two bodies matters because both rounds share one store: the second leaves
    // "Late" behind, which would spoil the first round's check that it is absent.
    for (const std::string& body :
         {Config("Late", "<assignment controller=\"1\" channel=\"0\" paramid=\"1\" onlyifchanged=\"yes\"/>"),
          Config("Late") + "<defaultmidiconfig name=\"Late\" factory=\"yes\"/>"}) {
        mLog.Clear();
        const std::string path = Write("bad.xml", Document(body));
        EXPECT_FALSE(mStore.LoadMIDIConfigs(path, false));
        EXPECT_TRUE(HasLine(mLog, "description", CLog::kError,
                            "[XML] Error on parse midi config file " + path + " : Invalid argument for attribute"))
            << mLog.Dump();
        EXPECT_TRUE(mStore.ConfigExists({"Kept", false}));
        // An assignment's flag fails the reading, before anything of the file is stored; the
        // default choice is read after the file's configurations were stored.
        EXPECT_EQ(mStore.ConfigExists({"Late", false}), body.find("defaultmidiconfig") != std::string::npos);
    }
}

TEST_F(MidiFiles, IncludesAreFollowedFromTheLoadedFileAndUnreadableOnesSkipped)
{
    // The included file names a further include, one level deeper than the loader goes, so "Third"
    // must not appear.
    Write("controllers/more.xml", Document(Config("Second") + "<include controllers=\"deeper.xml\"/>"));
    Write("controllers/deeper.xml", Document(Config("Third")));
    // Include names are resolved against the folder of the loaded file. The missing one comes
    // first, to show that reading goes on to the next.
    const std::string path =
        Write("controllers/controllers.prefmidi.xml",
              Document(Config("First") + "<include controllers=\"missing.xml\"/><include controllers=\"more.xml\"/>"
                       "<defaultmidiconfig name=\"Second\"/>"));
    ASSERT_TRUE(mStore.LoadFallbackMIDIConfigs(path, nullptr, false));
    std::vector<std::string> names;
    for (const auto& config : mStore.GetFallbackConfigs())
        names.push_back(config.mName);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"})) << "includes of included files are not followed";
    // The default named in the main file may be a configuration that came from an include.
    EXPECT_EQ(mStore.GetCurrentFallbackMidiConfigName(), "Second");
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError,
                        " Error on opening XML file : filename_plug_prefmidi = " + mFolder.Path() + "/controllers/missing.xml"));
}

// A FIFO where the user's file or an include belongs stopped the plug-in's initialisation for
// ever: these are refused at once, the rest is read. An include named many times is read once.
TEST_F(MidiFiles, FilesAndIncludesThatAreNoRegularFileWithinTheBoundAreRefusedAtOnce)
{
    using namespace std::chrono_literals;
    Write("controllers/good.xml", Document(Config("Good")));
    std::string includes = "<include controllers=\"hostile.xml\"/>";
    // With the hostile entry in front, this adds up to exactly kMaxIncludes includes, so the limit
    // itself is not what gets tested.
    for (std::size_t i = 0; i + 1 < MidiConfigXml::kMaxIncludes; ++i)
        includes += "<include controllers=\"good.xml\"/>";
    const std::string main = Write("controllers/controllers.prefmidi.xml", Document(Config("First") + includes));
    const std::string hostile = mFolder.Path() + "/controllers/hostile.xml";
    const std::string user = mFolder.Path() + "/tmp/user.prefmidi.xml";
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, hostile, MidiConfigXml::kMaxFileBytes);
        PlaceHostileFile(kind, user, MidiConfigXml::kMaxFileBytes);
        // Starts as false, so a load that does not finish cannot pass for a successful one. For
        // the same reason it is set to true before the load that is expected to fail.
        bool loaded = false;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = mStore.LoadFallbackMIDIConfigs(main, nullptr, false); },
                                  mFolder.Path()));
        EXPECT_TRUE(loaded);
        std::vector<std::string> names;
        for (const auto& config : mStore.GetFallbackConfigs())
            names.push_back(config.mName);
        // The unreadable include costs nothing but itself: the main file and the good include are
        // both there. The same store is loaded again for each kind of file, and the names still
        // appear once.
        EXPECT_EQ(names, (std::vector<std::string>{"First", "Good"}));
        const std::string reason = kind == HostileFile::kOverBound ? "is larger than 16777216 bytes" : "is not a regular file";
        EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, " MIDI configuration file not read: " + hostile + " " + reason));
        loaded = true;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = mStore.LoadMIDIConfigs(user, false); }, mFolder.Path()));
        // Here the refused file is the one asked for and not an include, so the load as a whole
        // fails.
        EXPECT_FALSE(loaded);
    }
}

TEST_F(MidiFiles, TheUserFallbackFileKeepsTheEditableAssignmentsAcrossStarts)
{
    const std::string installed = Write("controllers/controllers.prefmidi.xml",
        Document(Config("Pad", "<assignment controller=\"1\" channel=\"0\" paramid=\"10\" editable=\"1\"/>"
                               "<assignment controller=\"2\" channel=\"0\" paramid=\"11\"/>"
                               "<assignment controller=\"3\" channel=\"0\" paramid=\"12\" editable=\"1\"/>") +
                 Config("Other") + "<defaultmidiconfig name=\"Pad\"/>"));
    ASSERT_TRUE(mStore.LoadFallbackMIDIConfigs(installed, nullptr, false));
    ASSERT_TRUE(mStore.SetMIDICCAssigned(20, 1, 0, true, false));  // editable entry, new parameter
    ASSERT_TRUE(mStore.SetMIDICCAssigned(12, -1, 0, true, false)); // editable entry, removed: kept at -1
    ASSERT_TRUE(mStore.SaveAllMIDIConfigs());
    const std::string saved = TemporaryFolder::ReadFile(mStore.GetUserFallbackMidiConfigPath());
    EXPECT_NE(saved.find("<assignment controller=\"1\" paramid=\"20\" channel=\"0\" editable=\"1\"/>"), std::string::npos)
        << saved;
    // The removal has to be written as parameter -1. If the entry were simply missing, the
    // installed file would bring parameter 12 back at the next start.
    EXPECT_NE(saved.find("<assignment controller=\"3\" paramid=\"-1\" channel=\"0\" editable=\"1\"/>"), std::string::npos)
        << saved;
    // Controller 2 is not editable, so it is left to the installed file.
    EXPECT_EQ(saved.find("controller=\"2\""), std::string::npos) << saved;
    // A configuration is written even when none of its assignments is editable.
    EXPECT_NE(saved.find("name=\"Other\""), std::string::npos) << saved;
    // A configuration the fallback list lacks is ignored at the next start.
    const std::string edits = saved.substr(0, saved.find("</rootnode>")) + Config("Stranger") + "</rootnode>";
    Write("tmp/controllers.prefmidi.xml", edits);

    MidiConfigManager next;
    next.SetFilePaths(mStore.GetFilePaths());
    // The order is essential: the installed file creates the configurations, and the user's file,
    // loaded with true, then changes entries in them. Loaded first, it would find nothing to
    // change.
    ASSERT_TRUE(next.LoadFallbackMIDIConfigs(installed, nullptr, false));
    ASSERT_TRUE(next.LoadFallbackMIDIConfigs(next.GetUserFallbackMidiConfigPath(), nullptr, true));
    EXPECT_EQ(next.GetFallbackConfigs().size(), 2u);
    EXPECT_EQ(next.GetCurrentFallbackMidiConfigName(), "Pad");
    const MidiAssignmentConfig& pad = next.GetWorkingConfig(true);
    // The three controllers show the three sources: 1 has the user's parameter 20, 2 the installed
    // 11, and 3 counts as unassigned although the installed file gives it 12.
    EXPECT_EQ(pad.FindAssignment(1, 0).paramId, 20);
    EXPECT_EQ(pad.FindAssignment(2, 0).paramId, 11);
    EXPECT_FALSE(pad.FindAssignment(3, 0).found);
}

TEST_F(MidiFiles, ImportFindsFreeNamesAndExportWritesTheCurrentConfiguration)
{
    // Takes the name "A", so the import has to look for another one.
    Store(mStore, MakeConfig("A", false));
    const std::string one = Write("one.xml", Document(Config("A", "<assignment controller=\"1\" channel=\"0\" paramid=\"1\"/>") +
                                                      "<include controllers=\"two.xml\"/>"));
    const std::string two = Write("two.xml", Document(Config("B") + Config("C")));
    // "_1" is appended until the name is free, rather than a number being raised: "A" is taken, so
    // "A_1"; next time that is taken as well, so "A_1_1".
    for (const char* expected : {"A_1", "A_1_1", "A_1_1_1"}) {
        std::string name = "before";
        ASSERT_TRUE(mStore.ImportMIDIConfigFromFile(one, name));
        EXPECT_EQ(name, expected);
        EXPECT_FALSE(mStore.GetConfig({expected, false}).mIsFactory);
    }
    EXPECT_FALSE(mStore.ConfigExists({"B", false})) << "include is not followed";
    // Filled with a marker, so the empty result below is known to have been written by the call.
    std::string name = "before";
    ASSERT_TRUE(mStore.ImportMIDIConfigFromFile(two, name));
    // A file with two configurations imports successfully but names none of them; a single one is
    // reported by name.
    EXPECT_EQ(name, "");
    EXPECT_FALSE(mStore.ImportMIDIConfigFromFile(mFolder.Path() + "/absent.xml", name));
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, "[ImportMIDIConfigFromFile]  Error on opening XML file : filename_plug_prefmidi = "));

    mStore.SetCurrentMidiConfigName({"A_1", false});
    // Adds two entries that the export has to leave out: an RPN assignment, and a controller
    // without a parameter (-1). The imported controller 1 is then the one assignment that remains.
    mStore.GetWorkingConfig(false).AddRPNAssignment(7, 0, 5, false);
    mStore.GetWorkingConfig(false).AddCCAssignment(9, 1, -1, false, false);
    const std::string exported = mFolder.Path() + "/exported.xml";
    ASSERT_TRUE(mStore.ExportCurrentMIDIConfigOnFile(exported, "Shared"));
    EXPECT_EQ(TemporaryFolder::ReadFile(exported).find("rpn"), std::string::npos);
    MidiConfigManager other;
    // Read by an empty store, where the name "Shared" is free and is therefore kept as it is.
    ASSERT_TRUE(other.ImportMIDIConfigFromFile(exported, name));
    EXPECT_EQ(name, "Shared");
    const MidiAssignmentConfig& shared = other.GetConfig({"Shared", false});
    EXPECT_EQ(shared.mCCAssignments.size(), 1u);
    EXPECT_EQ(shared.FindAssignment(1, 0).paramId, 1);
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "A_1") << "the store is not changed by an export";
}

TEST_F(MidiFiles, SavingAllWritesTheFallbackFileEvenWhenTheUserFileFails)
{
    Store(mStore, MakeConfig("Pad", true), true);
    Store(mStore, MakeConfig("Mine", false, {{1, 0, 1}}));
    // A choice for controller 10 that has to survive being written and read again further down.
    mStore.mControllerDefaultConfigNames[10] = "Mine";
    MidiConfigManager::FilePaths paths = mStore.GetFilePaths();
    // The folder does not exist, so writing the user file fails. The result is then false, but the
    // controller file must be written regardless.
    paths.userFile = mFolder.Path() + "/no-such-folder/plugin.prefmidi.xml";
    mStore.SetFilePaths(paths);
    EXPECT_FALSE(mStore.SaveAllMIDIConfigs());
    EXPECT_TRUE(std::filesystem::exists(paths.userFallbackFile));
    EXPECT_TRUE(HasLine(mLog, "midi", CLog::kError, " Failed to save midi config pref on file " + paths.userFile));

    // The user file keeps the user configurations and the per-controller choices, and reads back.
    paths.userFile = mFolder.Path() + "/tmp/plugin.prefmidi.xml";
    mStore.SetFilePaths(paths);
    ASSERT_TRUE(mStore.SaveMIDIConfigs(paths.userFile, false));
    MidiConfigManager next;
    next.SetFilePaths(paths);
    ASSERT_TRUE(next.LoadAllMIDIConfigs(true));
    // "Pad" was stored in the controller list, so it does not show up among the user
    // configurations.
    EXPECT_EQ(next.GetConfigNames(false), std::vector<std::string>{"Mine"});
    EXPECT_EQ(next.mControllerDefaultConfigNames[10], "Mine");
}

} // namespace

namespace {

TEST_F(MidiFiles, SavingOneConfigurationStoresItMakesItCurrentAndWritesTheUserFile)
{
    Store(mStore, MakeConfig("Generic", true, {{1, 0, 1}}));
    mStore.SetCurrentMidiConfigName({"Generic", true});
    // The arguments are parameter, controller, channel: parameter 7 goes to controller 20. Editing
    // a factory layout turns it into a user configuration of the same name.
    ASSERT_TRUE(mStore.SetMIDICCAssigned(7, 20, 0, false, false)); // now the user's "Generic"
    MidiAssignmentConfig copy = mStore.GetWorkingConfig(false);
    // The false tells that the name was not yet in the user's list, not that the save failed: the
    // checks that follow find the configuration current and unmodified.
    EXPECT_FALSE(mStore.SaveMIDIConfigOnFile(copy, mStore.GetUserMidiConfigPath(), false)) << "not listed before";
    EXPECT_EQ(mStore.GetCurrentMidiConfigName(), "Generic");
    EXPECT_FALSE(mStore.GetWorkingConfig(false).mIsFactory);
    EXPECT_FALSE(mStore.GetWorkingConfig(false).mModified);
    copy = mStore.GetWorkingConfig(false);
    EXPECT_TRUE(mStore.SaveMIDIConfigOnFile(copy, mStore.GetUserMidiConfigPath(), false)) << "listed now";

    MidiConfigManager next;
    next.SetFilePaths(mStore.GetFilePaths());
    ASSERT_TRUE(next.LoadAllMIDIConfigs(false));
    // Shows that the first save, which returned false, and the second left the edit in the user
    // file.
    EXPECT_EQ(next.GetConfig({"Generic", false}).FindAssignment(20, 0).paramId, 7);
    EXPECT_FALSE(next.ConfigExists({"Generic", true})) << "factory layouts are not written to the user file";
}

} // namespace

// The current MIDI configuration as the text a host state keeps: written,
// read back, and hostile texts refused without touching the configuration.
#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/MidiConfigXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
using Ondrel::JuceOndrelLib::MidiConfigManager;
using Ondrel::JuceOndrelLib::MidiConfigXml;

namespace {

// Counts the announcements of a changed configuration.
struct ConfigsListener : MidiConfigManager::IListener {
    void OnMidiConfigChanged() override { ++changes; }
    // The callbacks below stay empty so that notices about single assignments or ranges cannot
    // raise the count. A test that expects one change is then counting whole-configuration
    // announcements and nothing else.
    void OnLearnTargetChanged(int, bool) override {}
    void OnAssignmentChanged(unsigned, int, int, bool, float, float) override {}
    void OnRangeChanged(int, int, bool, float, float) override {}
    void OnRelativeChanged(int, bool) override {}
    void OnSpareNotification() override {}
    void OnFallbackConfigChanged() override {}
    int changes = 0;
};

// A user configuration of that name made current.
void NameCurrent(MidiConfigManager& store, const std::string& name)
{
    // Name and factory flag are set before Record() is taken, because the same record is used to
    // store the configuration and then to select it. Storing has to come first, so that the name
    // being selected already exists in the store.
    MidiAssignmentConfig config;
    config.SetName(name);
    config.mIsFactory = false;
    store.StoreConfig(config.Record(), config, false);
    store.SetCurrentMidiConfigName(config.Record());
}

std::string Document(const std::string& body)
{
    // The body goes in unescaped. Callers rely on that to pass character references, unclosed
    // elements and other malformed markup through to the parser.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + body + "</rootnode>\n";
}

TEST(MidiConfigText, LearntAssignmentsRoundTrip)
{
    ControllerLogRecorder log;
    MidiConfigManager source;
    NameCurrent(source, "My Setup");
    ASSERT_TRUE(source.SetMIDICCAssigned(10, 74, 0, false, false));
    ASSERT_TRUE(source.SetMIDICCAssigned(11, 129, 15, false, false));
    // The cast gives 2147483649 (0x80000001), an id with the top bit set. The paramId comparison
    // further down requires such an id to survive being written as text and read back.
    ASSERT_TRUE(source.SetMIDICCAssigned(static_cast<unsigned>(-2147483647), 1, 3, false, false));
    // The range is kept in steps of 1/127: 0.3 × 127 = 38.1 becomes step 38, which is written as
    // 38/127 = 0.299213. Reading that back gives 0.299213 × 127 = 38.00005, again 38, so the
    // rounding in the text does not drift from one round trip to the next.
    source.SetControllerRange(74, 0, false, 0.3f, 0.7f);
    source.SetControllerRelative(true, 129, 15, false);
    ASSERT_TRUE(source.SetControllerNonExclusive(true, 74, 0, false));
    // These assignments, like the non-exclusive flag above, are there so that their absence from
    // the text means something. Without them the searches for "rpn" and "non-exclusive" and the
    // two empty maps after reading would pass on a source that never held any.
    source.GetWorkingConfig(false).AddRPNAssignment(300, 2, 12, false);
    source.GetWorkingConfig(false).AddRPNAssignment(16383, 0, 13, true);
    const std::string text = source.GetCurrentMIDIConfigXml();
    EXPECT_NE(text.find("name=\"My Setup\""), std::string::npos) << text;
    EXPECT_NE(text.find("min=\"0.299213\""), std::string::npos) << text; // 38/127
    // The text holds the CC assignments only, without their flags.
    EXPECT_EQ(text.find("rpn"), std::string::npos) << text;
    EXPECT_EQ(text.find("non-exclusive"), std::string::npos) << text;

    MidiConfigManager target;
    ConfigsListener listener;
    target.AddListener(&listener);
    ASSERT_TRUE(target.SetCurrentMIDIConfigFromXml(text));
    // Restoring replaces the name and several assignments, yet listeners hear of it once.
    EXPECT_EQ(listener.changes, 1);
    const MidiAssignmentConfig& read = target.GetWorkingConfig(false);
    EXPECT_EQ(read.mName, "My Setup");
    EXPECT_EQ(target.GetCurrentMidiConfigName(), "My Setup");
    EXPECT_TRUE(read.mModified);
    EXPECT_FALSE(read.mIsFactory);
    const MidiAssignmentConfig& written = source.GetWorkingConfig(false);
    // The sizes are compared first because the loop walks only the written keys: an extra
    // assignment in the configuration read back would otherwise go unnoticed.
    ASSERT_EQ(read.mCCAssignments.size(), written.mCCAssignments.size());
    for (const auto& [key, assignment] : written.mCCAssignments) {
        const auto found = read.mCCAssignments.find(key);
        ASSERT_NE(found, read.mCCAssignments.end()) << key;
        EXPECT_EQ(found->second.paramId, assignment.paramId) << key;
        EXPECT_EQ(found->second.min, assignment.min) << key;
        EXPECT_EQ(found->second.max, assignment.max) << key;
        EXPECT_EQ(found->second.isRelative, assignment.isRelative) << key;
    }
    EXPECT_TRUE(read.mRPNAssignments.empty());
    EXPECT_TRUE(read.mNRPNAssignments.empty());
    // Written again, the same text.
    EXPECT_EQ(target.GetCurrentMIDIConfigXml(), text);
}

TEST(MidiConfigText, HostileTextsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The loop runs to kMaxAssignments inclusive, so it makes one element more than the limit.
    // Each one names the same controller and channel, which shows that the limit counts elements
    // in the text and not the distinct keys they would leave in the map.
    std::string many;
    for (size_t i = 0; i <= MidiConfigXml::kMaxAssignments; ++i)
        many += "<assignment controller=\"1\" channel=\"0\" paramid=\"1\"/>";
    // These elements are never closed, so the text is malformed as well as deep. The expected
    // reason "nested deeper" requires the depth limit to stop the reading before the missing end
    // tags are noticed.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"not XML", "__STATE__ garbage <<<", ""},
        {"unclosed", Document("<midiconfig name=\"x\">"), ""},
        {"no configuration", Document("<other/>"), "no MIDI configuration"},
        {"an earlier build's empty text", "<MidiConfig/>", "no MIDI configuration"},
        {"configuration without a name", Document("<midiconfig><assignment controller=\"1\"/></midiconfig>"),
         "no MIDI configuration"},
        {"too many assignments", Document("<midiconfig name=\"x\">" + many + "</midiconfig>"), "more than 4096"},
        {"nested too deep", Document(deep), "nested deeper"},
        {"too long", Document("<midiconfig name=\"" + std::string(MidiConfigXml::kMaxTextBytes, 'x') + "\"/>"),
         "too long"},
    };
    // Each case gets its own log, store and listener, so neither a message nor a partial change
    // left by one text can satisfy or spoil the checks of the next.
    for (const Case& c : cases) {
        ControllerLogRecorder log;
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
        MidiConfigManager store;
        NameCurrent(store, "Kept");
        ASSERT_TRUE(store.SetMIDICCAssigned(10, 74, 0, false, false));
        ConfigsListener listener;
        store.AddListener(&listener);
        EXPECT_FALSE(store.SetCurrentMIDIConfigFromXml(c.text)) << c.what;
        // Name, assignment and listener count are checked together: a text refused only after part
        // of it was applied would show in at least one of them.
        EXPECT_EQ(store.GetCurrentMidiConfigName(), "Kept") << c.what;
        EXPECT_EQ(store.FindAssignment(74, 0, false).paramId, 10) << c.what;
        EXPECT_EQ(listener.changes, 0) << c.what;
        EXPECT_TRUE(log.Contains("MIDI configuration text refused: ")) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    }
}

TEST(MidiConfigText, OutOfRangeValuesAreSkippedOrBounded)
{
    ControllerLogRecorder log;
    const std::string text = Document(
        "<midiconfig name=\"" + std::string(300, 'n') + "\" factory=\"1\">"
        "<assignment controller=\"130\" channel=\"0\" paramid=\"1\"/>"   // a controller past 129
        "<assignment controller=\"-5\" channel=\"0\" paramid=\"1\"/>"
        "<assignment controller=\"7\" channel=\"16\" paramid=\"1\"/>"    // no 17th channel
        "<assignment controller=\"7\" paramid=\"1\"/>"                   // no channel: matches nothing
        "<assignment rpn=\"16384\" channel=\"0\" paramid=\"1\"/>"        // past the RPN numbers
        "<assignment controller=\"8\" channel=\"1\" paramid=\"99999999999\" min=\"-3\" max=\"nan\"/>"
        "<assignment controller=\"9\" channel=\"1\" paramid=\"5\" min=\"0.5\" max=\"7\" isrelative=\"2\"/>"
        "</midiconfig>");
    MidiConfigManager store;
    ASSERT_TRUE(store.SetCurrentMIDIConfigFromXml(text));
    const MidiAssignmentConfig& read = store.GetWorkingConfig(false);
    EXPECT_EQ(read.mName.size(), 127u);
    EXPECT_FALSE(read.mIsFactory); // a restored configuration is the user's
    // Seven assignments went in and three remain: controller 7 without a channel, controller 8 and
    // controller 9. One value outside its range drops that assignment alone, and the rest of the
    // configuration is still read.
    ASSERT_EQ(read.mCCAssignments.size(), 3u);
    EXPECT_EQ(read.mCCAssignments.count(MidiAssignmentConfig::CCKey(7, -1)), 1u) << "kept, matching no channel";
    EXPECT_TRUE(read.mRPNAssignments.empty());
    const auto& bounded = read.mCCAssignments.at(MidiAssignmentConfig::CCKey(8, 1));
    // 99999999999 does not fit 32 bits. It stops at the largest int, where a plain narrowing would
    // wrap to 1215752191 and silently name another parameter.
    EXPECT_EQ(bounded.paramId, 2147483647);
    // The minimum of -3 is raised to 0. The maximum "nan" becomes 127, a case that needs care
    // because every ordered comparison with NaN is false, so a simple bounds test can let it
    // through.
    EXPECT_EQ(bounded.min, 0);
    EXPECT_EQ(bounded.max, 127);
    const auto& clamped = read.mCCAssignments.at(MidiAssignmentConfig::CCKey(9, 1));
    // 0.5 × 127 = 63.5 is stored as 64, so reading rounds to the nearest step and does not
    // truncate. The maximum of 7 is limited to 1.0, which is step 127.
    EXPECT_EQ(clamped.min, 64);
    EXPECT_EQ(clamped.max, 127);
    EXPECT_EQ(clamped.isRelative, 0);
    EXPECT_TRUE(log.Contains("controller 130 is out of range"));
    EXPECT_TRUE(log.Contains("channel 16 is out of range"));
    EXPECT_TRUE(log.Contains("rpn 16384 is out of range"));
}

// A character reference can decode to NUL, which no document can hold: the name
// leaves it out, so the configuration writes into a host state that reads back.
TEST(MidiConfigText, NamesWithNulReferencesWriteAndReadBack)
{
    // The third name ends in an escaped "<". The writer has to escape the decoded character again,
    // or the second store could not read the text back to the same name.
    for (const std::string& name : {std::string("A&#0;B"), std::string("&#x;"), std::string("x&#x0;&#x0;y&lt;")}) {
        MidiConfigManager store;
        ASSERT_TRUE(store.SetCurrentMIDIConfigFromXml(Document("<midiconfig name=\"" + name + "\"/>"))) << name;
        const std::string read = store.GetCurrentMidiConfigName();
        EXPECT_EQ(read.find('\0'), std::string::npos) << name;
        MidiConfigManager again;
        ASSERT_TRUE(again.SetCurrentMIDIConfigFromXml(store.GetCurrentMIDIConfigXml())) << name;
        EXPECT_EQ(again.GetCurrentMidiConfigName(), read) << name;
    }
}

// A file read into a store of its own: its configurations kept (same name and flag
// replaced), its default choice made current; hostile files refused, the store unchanged.
TEST(MidiConfigFile, ConfigurationsJoinTheStoreAndHostileFilesAreRefused)
{
    ControllerLogRecorder log;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("orvex-midi-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed to the loader. Truncation lets a test write
        // the same name twice.
        std::ofstream((folder / name).string(), std::ios::binary | std::ios::trunc) << text;
        return (folder / name).string();
    };
    const auto config = [](const std::string& name, int cc, int param) {
        return "<midiconfig name=\"" + name + "\"><assignment controller=\"" + std::to_string(cc) + "\" paramid=\"" +
               std::to_string(param) + "\" channel=\"0\"/></midiconfig>";
    };

    MidiConfigManager store;
    ASSERT_TRUE(store.LoadMIDIConfigs(
        write("user.xml", Document(config("A", 1, 10) + config("B", 2, 20) + config("Empty", 3, 30) +
                                   "<defaultmidiconfig name=\"B\" factory=\"0\"/>")),
        false));
    ASSERT_EQ(store.GetConfigs().size(), 2u) << "a user file's Empty is not stored";
    EXPECT_EQ(store.GetCurrentMidiConfigName(), "B");
    EXPECT_EQ(store.GetWorkingConfig(false).mCCAssignments.at(MidiAssignmentConfig::CCKey(2, 0)).paramId, 20);
    // Read again with another assignment: the entry is replaced, the list keeps its length.
    ASSERT_TRUE(store.LoadMIDIConfigs(write("user.xml", Document(config("A", 1, 11))), false));
    // The second file holds only "A", yet "B" is still there: loading joins a file's
    // configurations to the store and does not replace the list. "A" also keeps its place at index
    // 0, with parameter 11 instead of 10.
    ASSERT_EQ(store.GetConfigs().size(), 2u);
    EXPECT_EQ(store.GetConfigs()[0].mCCAssignments.at(MidiAssignmentConfig::CCKey(1, 0)).paramId, 11);
    // A factory file: "Default" is read as "Generic", and the factory flag tells it from a user "Generic".
    ASSERT_TRUE(store.LoadMIDIConfigs(write("factory.xml", Document(config("Default", 5, 50))), true));
    // ... and the built-in "Empty" joins once.
    ASSERT_EQ(store.GetConfigs().size(), 4u);
    EXPECT_EQ(store.GetConfigs()[2].mName, "Generic");
    EXPECT_TRUE(store.GetConfigs()[2].mIsFactory);
    EXPECT_TRUE(store.ConfigExists(MidiConfigManager::kEmptyConfigRecord));

    // One configuration more than the limit, each under its own name, so that replacing entries of
    // the same name cannot bring the number down.
    std::string tooMany;
    for (size_t n = 0; n <= MidiConfigXml::kMaxConfigs; ++n)
        tooMany += config("C" + std::to_string(n), 1, 1);
    // Most of these are built on the Document wrapper and differ from an acceptable file in one
    // respect. The long file is only spaces inside a valid root, for example, and goes past the
    // limit by the length of the wrapper.
    const std::vector<std::pair<const char*, std::string>> hostile = {
        {"missing", ""},
        {"empty", write("empty.xml", "")},
        {"no rootnode", write("noroot.xml", "<?xml version=\"1.0\"?><other/>")},
        {"truncated", write("cut.xml", "<?xml version=\"1.0\"?><rootnode><midiconfig name=\"X\"")},
        {"too long", write("long.xml", Document(std::string(MidiConfigXml::kMaxFileBytes, ' ')))},
        {"too many configurations", write("many.xml", Document(tooMany))},
        {"a default choice's bad flag", write("flag.xml", Document("<defaultmidiconfig name=\"A\" factory=\"yes\"/>"))},
        {"a controller choice without its config",
         write("choice.xml", Document("<defaultconfigcontrollers midicontrollername=\"Petrel 3\"/>"))},
    };
    for (const auto& [what, path] : hostile) {
        // The files are loaded as factory files, which the "Failed to load factory" message
        // checked after the loop depends on. The size stays at four after each one: "A", "B",
        // "Generic" and "Empty".
        EXPECT_FALSE(store.LoadMIDIConfigs(path.empty() ? (folder / "absent.xml").string() : path, true)) << what;
        EXPECT_EQ(store.GetConfigs().size(), 4u) << what;
    }
    EXPECT_TRUE(log.Contains(" Error on opening XML file : filename_plug_prefmidi = "));
    EXPECT_TRUE(log.Contains("Failed to load factory MIDI Config on file "));
    std::filesystem::remove_all(folder);
}

} // namespace

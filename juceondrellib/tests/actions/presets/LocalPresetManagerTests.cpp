// The local preset manager: its declaration and targets, the entry list, the
// preset folder's listing, the file format with its value encodings and
// checks, and loads (one undo transaction), saves, deletes, navigation and
// the preset-name parameter, built from GUI XML over shared parameters.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"
#include "actions/ParamStateTestSupport.h"
#include "SlotBench.h"

#include "DeclarativeUI/signals/SignalInfo.h"
#include "actions/presets/LocalPresetManager.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/presets/LocalPresetComboboxBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LocalPresetComboboxBrowser;
using Ondrel::JuceOndrelLib::LocalPresetManager;
namespace fs = std::filesystem;

// Parameters P0 to P9 (continuous, default 0.5).
class LocalPresetTest : public ::testing::Test {
protected:
    // The ids 0 to 9 match the numbers in the names, so the tests use one number for both.
    // Parameters added later by a test start at id 10.
    LocalPresetTest()
    {
        for (int i = 0; i < 10; ++i)
            mBench.Add("P" + std::to_string(i), {}, 0.5f);
    }
    // The manager "lpm" with the attributes and children; throws the build's error.
    LocalPresetManager& Build(const std::string& attributes, const std::string& children,
                              const std::string& components = "", const std::string& actions = "")
    {
        // One bench serves the whole test, so preset files written earlier are still there for a
        // second Build. The fixed attributes give each manager the extension "lp" and the folder
        // "presets".
        if (!mBench.BuildWith(components, actions + "<localpresetmanager title='lpm' extension='lp' path='presets' " +
                                              attributes + ">" + children + "</localpresetmanager>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Action<LocalPresetManager>("lpm");
    }
    // Returns the error text, or "built" when nothing was thrown, so a comparison also fails
    // readably if a wrong declaration is accepted.
    std::string BuildError(const std::string& attributes, const std::string& children,
                           const std::string& components = "")
    {
        try {
            Build(attributes, children, components);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "built";
    }
    // Targets of parameters, one block per list.
    static std::string Blocks(const std::vector<std::vector<int>>& targets, const std::string& blockAttributes = "")
    {
        std::string xml;
        // One block makes one target: {{4}, {0, 1, 2}} gives target 0 with P4 and target 1 with P0
        // to P2. The block attributes are repeated on each block.
        for (const auto& ids : targets) {
            xml += "<controlled-block " + blockAttributes + ">";
            for (int id : ids)
                xml += "<controlled param='P" + std::to_string(id) + "'/>";
            xml += "</controlled-block>";
        }
        return xml;
    }
    // Ends with a slash so that callers can append a relative name directly.
    std::string Folder() { return mBench.Resources().Path() + "resources/presets/"; }
    std::string Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = Folder() + relative;
        // Creates missing folders, so presets can be written before the first Build. The unnamed
        // stream below is closed at the end of its statement, which puts the text on disk before a
        // manager reads it.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }
    // A preset file of the records ("id" omitted when id is negative).
    static std::string Preset(const std::vector<std::pair<int, std::string>>& records, const std::string& flag = "User",
                              int size = -1)
    {
        // A negative size stands for the real number of records. Passing another number makes a
        // file whose declared count disagrees with its records.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><protection flag='" + flag +
                          "'/><size nb-params='" + std::to_string(size < 0 ? records.size() : size) + "'/>";
        for (const auto& [id, value] : records)
            xml += "<param " + (id < 0 ? std::string() : "id='" + std::to_string(id) + "' ") + "value='" + value + "'/>";
        return xml + "</rootnode>";
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::vector<uint32_t> EntryIds(const LocalPresetManager& manager) const
    {
        std::vector<uint32_t> ids;
        for (const auto& entry : manager.GetParamEntries())
            ids.push_back(entry.paramId);
        return ids;
    }

    ParamStateBench mBench;
};

TEST_F(LocalPresetTest, TargetsInDocumentOrderAndTheFolder)
{
    // The panel holds two controls with a parameter and a label without one. The recursive target
    // must collect the controls in order and pass over the label.
    const std::string components =
        "<smartcomponent title='panel' x='0' y='0' w='100' h='50'>"
        "<buttoncontrolled title='k0' x='0' y='0' w='10' h='10' param='P0'/><label title='lab' x='0' y='20' w='10' h='10'/>"
        "<buttoncontrolled title='k1' x='20' y='0' w='10' h='10' param='P1'/></smartcomponent>";
    LocalPresetManager& manager =
        Build("", "<controlled-block><controlled param='P2'/></controlled-block>"
                  "<controlled-block><controlled name='panel' recursive='1'/><controlled name='nobody'/>"
                  "</controlled-block><for src='I' from='1' to='1'><controlled-block><controlled param='P3'/>"
                  "</controlled-block></for>",
              components);
    // The unknown name "nobody" adds nothing and raises no error, and the block inside the "for"
    // element is expanded into a third target.
    ASSERT_EQ(manager.GetTargetCount(), 3u);
    EXPECT_EQ(manager.GetTarget(0)[0].paramId, 2u);
    ASSERT_EQ(manager.GetTarget(1).size(), 2u);
    EXPECT_EQ(manager.GetTarget(1)[0].view, &mBench.Get<Ondrel::JuceOndrelLib::ButtonControlled>("k0"));
    EXPECT_EQ(manager.GetTarget(1)[1].view, &mBench.Get<Ondrel::JuceOndrelLib::ButtonControlled>("k1"));
    EXPECT_EQ(manager.GetTarget(2)[0].paramId, 3u);
    // Fills the entry list from the chosen target. Loads and saves work on that list, and the ids
    // in a preset file are positions in it.
    ASSERT_TRUE(manager.InitParamIdsFromTarget(1));
    EXPECT_EQ(EntryIds(manager), (std::vector<uint32_t>{0, 1}));
    // The build itself creates the preset folder with its "Factory" and "User" parts.
    for (const char* sub : {"", "Factory", "User"})
        EXPECT_TRUE(fs::is_directory(Folder() + sub)) << sub;
    EXPECT_EQ(manager.GetFolder(), mBench.Resources().Path() + "resources/presets");
}

TEST_F(LocalPresetTest, PrioritaryParameterLeadsTheEntryList)
{
    // Two actions act as named sources of parameters: v1 holds P0 to P4 and v2 holds P5 to P9.
    std::string actions;
    for (const auto& [name, first] : std::vector<std::pair<std::string, int>>{{"v1", 0}, {"v2", 5}}) {
        actions += "<param_changed_notifier title='" + name + "'>";
        for (int i = first; i < first + 5; ++i)
            actions += "<multiple_params param='P" + std::to_string(i) + "'/>";
        actions += "</param_changed_notifier>";
    }
    mBench.BuildWith("", actions + "<localpresetmanager title='lpm' extension='lp' path='presets' "
                                   "prioritary-param='2'><controlled-block><controlled name='v1'/></controlled-block>"
                                   "<controlled-block><controlled name='v1'/><controlled name='v2'/>"
                                   "</controlled-block></localpresetmanager>");
    auto& manager = mBench.Action<LocalPresetManager>("lpm");
    ASSERT_TRUE(manager.InitParamIdsFromTarget(0));
    // The prioritary number is a position within each named source, not a parameter id: position 2
    // is P2 in v1 and P7 in v2. Each source puts its own one at the front of the list built so
    // far. For the second target v1 gives 2, 0, 1, 3, 4; then v2 places 7 before all of these and
    // appends 5, 6, 8, 9.
    EXPECT_EQ(EntryIds(manager), (std::vector<uint32_t>{2, 0, 1, 3, 4}));
    ASSERT_TRUE(manager.InitParamIdsFromTarget(1));
    EXPECT_EQ(EntryIds(manager), (std::vector<uint32_t>{7, 2, 0, 1, 3, 4, 5, 6, 8, 9}));
}

TEST_F(LocalPresetTest, EntryListKeepsPresetParametersAndSamplePaths)
{
    // P5 and P6 are both marked as outside presets. P6 is also a sample path, which keeps it in
    // the list, while P5 is dropped.
    mBench.Param(5).presetRelevant = false;
    mBench.Param(6).presetRelevant = false;
    mBench.Param(6).samplePath = true;
    const std::string hidden = "<buttoncontrolled title='k' x='0' y='0' w='10' h='10' param='P1' hide='1'/>";
    LocalPresetManager& manager = Build("save-only-shown-targets='1'",
                                        "<controlled-block><controlled param='P5'/><controlled param='P6'/>"
                                        "<controlled name='k'/><controlled param='P2'/></controlled-block>",
                                        hidden);
    ASSERT_TRUE(manager.InitParamIdsFromTarget(0));
    ASSERT_EQ(manager.GetParamEntries().size(), 3u);
    // The hidden P1 keeps its place in the list and is merely marked as not included. Removing it
    // would shift the positions of the entries behind it, and those positions are the ids in the
    // file. P2 is named by parameter, so it has no view that could be hidden.
    EXPECT_EQ(EntryIds(manager), (std::vector<uint32_t>{6, 1, 2}));
    EXPECT_TRUE(manager.GetParamEntries()[0].include);
    EXPECT_FALSE(manager.GetParamEntries()[1].include);
    EXPECT_TRUE(manager.GetParamEntries()[2].include);
}

TEST_F(LocalPresetTest, DeclarationErrors)
{
    // "a" is a combo box that can act as a handler; "x" is a plain label that cannot.
    const std::string handlers = kTextInputPopupXml + "<localpresetcombobrowser title='a' x='0' y='0' w='50' h='20'/>"
                                 "<label title='x' x='0' y='30' w='50' h='20'/>";
    // Attributes, children and the expected message. The handler list is split at the comma
    // without trimming, so 'a, b' looks for a component called " b"; this explains the double
    // space in that message.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"", "<controlled-block><controlled name='a' param='b'/></controlled-block>",
         "lpm: controlled can't have both 'name' and 'param' attribute."},
        {"", "<controlled-block><controlled/></controlled-block>",
         "lpm: controlled requires either 'name' or 'param' attribute."},
        {"handler='a, b'", "", "[Local Preset Manager] Mandatory component  b not found. Must be a GuiHandler."},
        {"handler='x'", "", "[Local Preset Manager] Mandatory component x has wrong type. Must be a GuiHandler."},
    };
    for (const auto& [attributes, children, message] : cases)
        EXPECT_EQ(BuildError(attributes, children, handlers), message) << attributes << children;

    // Goes past Build, which already supplies a path attribute of its own.
    EXPECT_FALSE(mBench.BuildWith("", "<localpresetmanager title='lpm' extension='lp' path=''/>"));
    EXPECT_EQ(mBench.Error(), "Local Preset Manager : The preset path is empty.");
    // Just the offending text is looked for. "built" does not contain it, so an accepted value
    // fails here too.
    for (const char* attribute : {"path_shared='yes'", "show-subfolders='yes'"})
        EXPECT_NE(BuildError(attribute, "").find("yes"), std::string::npos) << attribute;
    // Two handlers separated by a comma alone.
    LocalPresetManager& two = Build("handler='a,c'", "",
                                    handlers + "<localpresetcombobrowser title='c' x='0' y='0' w='50' h='20'/>");
    EXPECT_EQ(two.GetHandlers().size(), 2u);

    LogLines log({"Local Preset Manager"});
    // Target 5 of two is refused with code 1 in both modes: saving all targets does not lift the
    // range check.
    for (const char* all : {"", "save-all-targets='1'"}) {
        LocalPresetManager& manager = Build(all, Blocks({{0}, {1}}));
        EXPECT_FALSE(manager.InitParamIdsFromTarget(5));
        EXPECT_EQ(manager.GetErrorCode(), 1);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines().back().message.find(" Trying to set param ids from an out of bounds target"),
                  std::string::npos);
    }
    // A folder that cannot be made: a file stands where it should be.
    fs::remove_all(Folder());
    // A plain file now has the folder's name, so the directory cannot be created. The wording of
    // the error is left open; the build just has to fail.
    std::ofstream(mBench.Resources().Path() + "resources/presets") << "x";
    EXPECT_NE(BuildError("", ""), "built");
}

TEST_F(LocalPresetTest, ListingTheFolder)
{
    // The files to create in each part, whether subfolders are shown, and the two lists expected
    // from them.
    struct Case {
        std::vector<std::string> factoryFiles;
        std::vector<std::string> userFiles;
        bool subFolders;
        std::vector<std::string> factory;
        std::vector<std::string> user;
    };
    // "Default" leads the list, but spelled "default" it is sorted like the rest. Presets directly
    // in the folder come before those in subfolders, so "Zed" precedes "Keys/Ep". One level of
    // subfolders is read, which leaves out "Deep/er/d.lp", and the extension must match in case,
    // which leaves out "b.LP".
    const std::vector<Case> cases{
        {{"Alpha.lp", "Default.lp", "beta.lp"}, {}, false, {"Default", "Alpha", "beta"}, {}},
        {{"Alpha.lp", "default.lp"}, {}, false, {"Alpha", "default"}, {}},
        {{"Zed.lp", "Pads/Soft.lp", "Pads/Hard.lp", "Keys/Ep.lp"}, {"Pads/Mine.lp", "a.lp"}, true,
         {"Zed", "Keys/Ep", "Pads/Hard", "Pads/Soft"}, {"a", "Pads/Mine"}},
        {{"Zed.lp", "Pads/Soft.lp"}, {}, false, {"Zed"}, {}},
        {{"a.txt", "b.LP", "c.lp", "Deep/er/d.lp"}, {"u.lp"}, true, {"c"}, {"u"}},
    };
    for (const Case& c : cases) {
        // Clears the files of the previous case, which would otherwise appear in this listing.
        fs::remove_all(Folder());
        for (const std::string& file : c.factoryFiles)
            Write("Factory/" + file, Preset({}));
        for (const std::string& file : c.userFiles)
            Write("User/" + file, Preset({}));
        LocalPresetManager& manager = Build(c.subFolders ? "show-subfolders='1'" : "", Blocks({{0}}));
        EXPECT_EQ(manager.GetFactoryPresets(), c.factory);
        EXPECT_EQ(manager.GetUserPresets(), c.user);
        // Names come without their subfolder: in the third case index 3 is "Pads/Soft" and its
        // name is "Soft". The size condition passes over the last case, whose single factory
        // preset is "c".
        if (c.subFolders && c.factory.size() > 1) {
            EXPECT_EQ(manager.GetPresetNameFromIdx(c.factory.size() - 1), "Soft");
        }
    }
    // "Factory" gone while running: both lists empty.
    LocalPresetManager& manager = Build("", Blocks({{0}}));
    // The last case left "User/u.lp" behind, so there is one user preset to lose.
    ASSERT_EQ(manager.GetUserPresets().size(), 1u);
    fs::remove_all(Folder() + "Factory");
    // "u.lp" is still on disk, yet without "Factory" the user list is emptied as well.
    manager.RefreshPresetList();
    EXPECT_TRUE(manager.GetFactoryPresets().empty());
    EXPECT_TRUE(manager.GetUserPresets().empty());
}

TEST_F(LocalPresetTest, IndexLookups)
{
    Write("Factory/F.lp", Preset({}));
    Write("User/U.lp", Preset({}));
    LogLines log({"Local Preset Manager"});
    LocalPresetManager& manager = Build("", Blocks({{0}}));
    // One index runs through both lists, factory presets first. With one factory preset, index 1
    // is the first user preset and index 2 is out of range.
    EXPECT_EQ(manager.GetPresetPathFromIdx(1), Folder() + "User/U.lp");
    EXPECT_EQ(manager.GetPresetPathFromIdx(2), "");
    EXPECT_EQ(manager.GetErrorCode(), 2);
    EXPECT_EQ(manager.GetPresetNameFromIdx(2), "");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find(" Preset idx out of bounds."), std::string::npos);
    // The file goes but the list is not refreshed. Index 1 is therefore still in range, and the
    // error is 4 for the missing file instead of 2 for the index.
    fs::remove(Folder() + "User/U.lp");
    EXPECT_EQ(manager.GetPresetPathFromIdx(1), "");
    EXPECT_EQ(manager.GetErrorCode(), 4);
}

TEST_F(LocalPresetTest, ReadingChecksTheFileFirst)
{
    // The file, whether it loads, the error code, a part of the last log line (empty when none is
    // checked), and the values left in the parameters.
    struct Case {
        std::string file;
        bool loads;
        int code;
        std::string logged;
        std::vector<float> values; // P0, P1, P2 after the load
    };
    // In the sixth case the declared count is 0, so all entries return to 0.5. In the seventh, id
    // 7 lies outside the three entries and is ignored, the record without an id takes its own
    // position 1, and entry 2 is reset because the count is 2. That reset also beats a record:
    // with two records for id 2, P2 ends at 0.5; a third record raises the count to 3 and lets 0.4
    // stand. Numbers are read as far as they go and limited to 1.
    const std::vector<Case> cases{
        {Preset({{0, "0.1"}, {1, "0.2"}}, "User", 3), false, 4,
         " Invalid preset : inconsistent nb of param between size node and param nodes.", {0.9f, 0.9f, 0.9f}},
        {"<rootnode><param id='0' value='0.1'/></rootnode>", false, 4, " Invalid preset : no size node found.",
         {0.9f, 0.9f, 0.9f}},
        {"<rootnode><size/></rootnode>", false, 4, " Invalid preset : invalid size node format.", {0.9f, 0.9f, 0.9f}},
        {"<rootnode><size nb-params='2'/><param id='0' value='0.1'/><param id='1'/></rootnode>", false, 0, "",
         {0.9f, 0.9f, 0.9f}},
        {"<other/>", false, 3, " Error on opening XML file (", {0.9f, 0.9f, 0.9f}},
        {Preset({}), true, 0, "", {0.5f, 0.5f, 0.5f}},
        {Preset({{7, "0.1"}, {-1, "0.2"}}), true, 0, "", {0.9f, 0.2f, 0.5f}},
        // A later record overrides; entries from the declared count on go back to their defaults.
        {Preset({{2, "0.3"}, {2, "0.4"}}, "User", 3), false, 4, "", {0.9f, 0.9f, 0.9f}},
        {Preset({{2, "0.3"}, {2, "0.4"}, {0, "0.1"}}), true, 0, "", {0.1f, 0.9f, 0.4f}},
        {Preset({{2, "0.3"}, {2, "0.4"}}), true, 0, "", {0.9f, 0.9f, 0.5f}},
        {Preset({{0, " 0.25xyz"}, {1, "nonsense"}, {2, "7"}}), true, 0, "", {0.25f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        Write("Factory/T.lp", c.file);
        LocalPresetManager& manager = Build("", Blocks({{0, 1, 2}}));
        // 0.9 is neither the default nor a value in the files, so an untouched parameter can be
        // told from a loaded or a reset one.
        for (int id = 0; id < 3; ++id)
            mBench.mStore.WriteFromOutside(id, 0.9f);
        LogLines log({"Local Preset Manager"});
        // The first argument is the preset's index over both lists, the second the target to load
        // it into.
        EXPECT_EQ(manager.LoadPreset(0, 0), c.loads) << c.file;
        EXPECT_EQ(manager.GetErrorCode(), c.code) << c.file;
        // A refused file changes nothing, not even the parameters whose records come before the
        // bad one.
        for (int id = 0; id < 3; ++id)
            EXPECT_FLOAT_EQ(mBench.mStore.Value(id), c.values[static_cast<std::size_t>(id)]) << c.file << " P" << id;
        if (!c.logged.empty()) {
            ASSERT_FALSE(log.Lines().empty()) << c.file;
            EXPECT_NE(log.Lines().back().message.find(c.logged), std::string::npos) << log.Lines().back().message;
        }
    }
}

TEST_F(LocalPresetTest, ValueEncodings)
{
    // The new parameters get the ids 10 and 11. "Wave" is raw data of 4 bytes; the third argument
    // makes "Sample" a sample path.
    const int data = mBench.AddData("Wave", 4);
    const int sample = mBench.AddData("Sample", 512, true);
    mBench.Shared().mSamplesManager = nullptr;
    LocalPresetManager& manager = Build("", "<controlled-block><controlled param='P0'/><controlled param='Wave'/>"
                                            "<controlled param='Sample'/></controlled-block>");
    mBench.mStore.WriteFromOutside(0, 0.25f);
    mBench.mStore.WriteDataFromOutside(data, std::string("\x01\x02\x03\x04", 4));
    ASSERT_TRUE(manager.SavePreset("enc", 0, false));
    const std::string text = Read(Folder() + "User/enc.lp");
    // Floats are written with six decimals and data as base64, so the bytes 1, 2, 3, 4 become
    // "AQIDBA==". The ids are positions in the entry list: "Wave" is stored as 1 although its
    // parameter id is 10.
    EXPECT_NE(text.find("id=\"0\" value=\"0.250000\""), std::string::npos) << text;
    EXPECT_NE(text.find("id=\"1\" value=\"AQIDBA==\""), std::string::npos) << text;
    // Without a samples root a sample path is written empty.
    EXPECT_NE(text.find("id=\"2\" value=\"\""), std::string::npos) << text;

    struct Case {
        std::string wave;
        std::string expected;
    };
    // "AQIDBAUG" decodes to six bytes, of which the parameter takes the first four. "AQI=" gives
    // two, and the rest is filled with zeros, so no old bytes remain.
    const std::vector<Case> cases{{"AQIDBAUG", std::string("\x01\x02\x03\x04", 4)},
                                  {"AQI=", std::string("\x01\x02\x00\x00", 4)}};
    for (const Case& c : cases) {
        Write("Factory/w.lp", Preset({{0, "0.25"}, {1, c.wave}, {2, ""}}));
        manager.RefreshPresetList();
        ASSERT_TRUE(manager.LoadPreset(0, 0));
        EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.25f);
        EXPECT_EQ(mBench.mStore.Data(data), c.expected) << c.wave;
        EXPECT_EQ(mBench.mStore.Data(sample), "");
    }
    // Sample paths are kept relative to the samples root.
    RootSamplesManager samples;
    // The root ends with a slash, so what follows it is the relative path that gets stored.
    samples.mRoot = "/samples/root/";
    mBench.Shared().mSamplesManager = &samples;
    LocalPresetManager& rooted = Build("", "<controlled-block><controlled param='Sample'/></controlled-block>");
    for (const auto& [path, stored] : std::vector<std::pair<std::string, std::string>>{
             {"/samples/root/kick.wav", "kick.wav"}, {"/other/kick.wav", ""}}) {
        // A file below the root loses the root: "kick.wav" remains. A file elsewhere has no
        // relative form and is stored as an empty value.
        mBench.mStore.WriteDataFromOutside(sample, path);
        ASSERT_TRUE(rooted.SavePreset("s", 0, false));
        EXPECT_NE(Read(Folder() + "User/s.lp").find("value=\"" + stored + "\""), std::string::npos) << path;
    }
    const std::string longName(300, 'x');
    // Loading puts the root back in front. Backslashes become slashes, an empty value stays empty
    // and does not turn into the bare root, and the full path is cut at 256 characters even though
    // the parameter has room for 512 bytes.
    for (const auto& [stored, path] : std::vector<std::pair<std::string, std::string>>{
             {"sub\\snare.wav", "/samples/root/sub/snare.wav"},
             {"", ""},
             {longName, ("/samples/root/" + longName).substr(0, 256)}}) {
        // "s" sorts before the "w.lp" left from above, so index 0 is this file after the refresh.
        Write("Factory/s.lp", Preset({{0, stored}}));
        rooted.RefreshPresetList();
        ASSERT_TRUE(rooted.LoadPreset(0, 0));
        EXPECT_EQ(mBench.mStore.Data(sample), path) << stored;
    }
    // The bench outlives this local samples manager, so its pointer is taken back before the test
    // ends.
    mBench.Shared().mSamplesManager = nullptr;

    LogLines log({"Local Preset Manager"});
    // Text that is no base64 does not stop a load: it returns true and logs the parameter. The
    // index in the message is not the entry's position, since "Wave" is entry 1 here.
    Write("Factory/w.lp", Preset({{1, "!!!"}}));
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find(" Error while reading preset (bad data for param index 0 - name Wave)"),
              std::string::npos);
}

TEST_F(LocalPresetTest, WritingPlainAndVerbose)
{
    // The verbose form writes readable values as well. For a list parameter that is the item's
    // text, so 1.0 gives "Noise"; for a range it is the mapped number, 20 + 0.5 * (220 - 20) =
    // 120.
    mBench.Param(3).p.items = {"Saw", "Square", "Noise"};
    mBench.Param(4).mapping.SetRange(20.0f, 220.0f);
    LocalPresetManager& manager = Build("verbose-save='1'", Blocks({{0, 3, 4}}));
    mBench.mStore.WriteFromOutside(0, 0.25f);
    mBench.mStore.WriteFromOutside(3, 1.0f);
    mBench.mStore.WriteFromOutside(4, 0.5f);
    ASSERT_TRUE(manager.SavePreset("v", 0, true));
    const std::string text = Read(Folder() + "User/v.lp");
    for (const char* part : {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<protection flag=\"User\"/>",
                             "<size nb-params=\"3\"/>",
                             "<param param-name=\"P0\" mapped-value=\"0.250000\" id=\"0\" value=\"0.250000\"/>",
                             "<param param-name=\"P3\" mapped-value=\"Noise\" id=\"1\" value=\"1.000000\"/>",
                             "<param param-name=\"P4\" mapped-value=\"120.000000\" id=\"2\" value=\"0.500000\"/>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    // The written file reads back to the same values.
    for (int id : {0, 3, 4})
        mBench.mStore.WriteFromOutside(id, 0.0f);
    // User presets follow the factory ones, so the number of factory presets is the index of the
    // first user preset, the one just saved.
    ASSERT_TRUE(manager.LoadPreset(manager.GetFactoryPresets().size(), 0));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.25f);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(3), 1.0f);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(4), 0.5f);

    // Only the included entries are stored, each with its full-list position.
    const std::string hidden = "<buttoncontrolled title='k' x='0' y='0' w='10' h='10' param='P1' hide='1'/>";
    // The hidden P1 is entry 0 and is left out; P2 is entry 1. The size node counts the one stored
    // record, which still carries id 1.
    LocalPresetManager& shown = Build("save-only-shown-targets='1'",
                                      "<controlled-block><controlled name='k'/><controlled param='P2'/></controlled-block>",
                                      hidden);
    ASSERT_TRUE(shown.SavePreset("s", 0, false));
    const std::string stored = Read(Folder() + "User/s.lp");
    EXPECT_NE(stored.find("<size nb-params=\"1\"/>"), std::string::npos) << stored;
    // P2 was not written in this test, so its current value 0 is saved and not its default of 0.5.
    EXPECT_NE(stored.find("<param id=\"1\" value=\"0.000000\"/>"), std::string::npos) << stored;
}

TEST_F(LocalPresetTest, RemovingKeepsFactoryPresets)
{
    // Both files lie in "User"; what protects a preset is the flag inside it, not its folder.
    // There are no factory presets, so index 0 is "Locked" and index 1 is "Odd".
    Write("User/Locked.lp", Preset({}, "Factory"));
    Write("User/Odd.lp", Preset({}, "Other"));
    LocalPresetManager& manager = Build("", Blocks({{0}}));
    EXPECT_FALSE(manager.RemovePreset(0));
    EXPECT_EQ(manager.GetErrorCode(), 10);
    EXPECT_TRUE(fs::exists(Folder() + "User/Locked.lp"));
    LogLines log({"Local Preset Manager"});
    // An unknown flag is logged and treated as "User", so this preset may be deleted. The list is
    // refreshed by the removal itself.
    EXPECT_TRUE(manager.RemovePreset(1));
    EXPECT_FALSE(fs::exists(Folder() + "User/Odd.lp"));
    EXPECT_EQ(manager.GetUserPresets(), (std::vector<std::string>{"Locked"}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find(" Unkonwn protection flag. Set to User by default"), std::string::npos);
}

TEST_F(LocalPresetTest, LoadIsOneUndoTransaction)
{
    // Three files with the same content: index 2 must be recognized by its name "c" alone.
    for (const char* name : {"a", "b", "c"})
        Write(std::string("Factory/") + name + ".lp", Preset({{0, "0.1"}, {1, "0.2"}}));
    LocalPresetManager& manager = Build("", Blocks({{4}, {0, 1, 2}}));
    for (int id = 0; id < 3; ++id)
        mBench.mStore.WriteFromOutside(id, 0.9f);
    // The values above were written from outside; the count is taken after them, so that the load
    // must add exactly one step.
    mBench.Later();
    const int before = mBench.Undo().GetTransactionCount();
    ASSERT_TRUE(manager.LoadPreset(2, 1));
    ASSERT_EQ(mBench.Undo().GetTransactionCount(), before + 1);
    EXPECT_EQ(mBench.Undo().GetTransactionName(static_cast<uint32_t>(before + 1)), "Load c");
    // The file has two records, but three changes are counted: P2 lies beyond the declared count
    // and is reset to its default within the same transaction. Transactions are counted from 0
    // here and from 1 in GetTransactionName.
    EXPECT_EQ(mBench.Undo().GetTransaction(static_cast<std::size_t>(before)).GetChangeCount(), 3u);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(2), 0.5f);
    EXPECT_EQ(manager.GetLoadedPresetName(1), "c");
    // The preset side is told when the load begins and when it ends, with 1 and then 0.
    EXPECT_EQ(mBench.Presets().loadStates, (std::vector<int>{1, 0}));
    mBench.Later();
    // A single undo has to restore the two loaded values and the reset one.
    mBench.Undo().Undo();
    for (int id = 0; id < 3; ++id)
        EXPECT_FLOAT_EQ(mBench.mStore.Value(id), 0.9f) << id;
}

TEST_F(LocalPresetTest, LoadingSignalReentryAndMalformedFiles)
{
    Write("Factory/a.lp", Preset({{0, "0.1"}, {1, "0.2"}}));
    Write("Factory/b.lp", Preset({{0, "0.3"}}));
    LocalPresetManager& manager = Build("", Blocks({{0, 1}}));
    std::vector<std::string> seen;
    SignalJournal journal;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // The signal is found by name and comes as an untyped value, so the cast below has to name its
    // exact type, void(int).
    ASSERT_TRUE(manager.GetSignal("LocalPresetLoading", info));
    auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(int)>*>(info.value);
    boost::signals2::scoped_connection connection =
        signal->connect([&](int on) { seen.push_back("loading " + std::to_string(on)); });
    // Asks for another load from inside the running one, on each parameter change. Such a nested
    // request must be ignored.
    mBench.mStore.onChange = [&](int id) {
        seen.push_back("P" + std::to_string(id));
        CallSlot<void()>(manager, "LoadNext");
    };
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    // The callback refers to locals of this test, and later loads should record the signal alone.
    mBench.mStore.onChange = nullptr;
    // One pair of loading signals encloses both writes. A nested load would have added a second
    // pair and moved the index on to 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"loading 1", "P0", "P1", "loading 0"}));
    EXPECT_EQ(manager.GetLastPresetIndex(), 0u);

    seen.clear();
    // The file is broken XML, and the parser's exception leaves LoadPreset. The closing signal
    // must still be sent, or listeners would believe that the load goes on.
    Write("Factory/a.lp", "<rootnode><size nb-params='1'><param</rootnode>");
    EXPECT_ANY_THROW(manager.LoadPreset(0, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"loading 1", "loading 0"}));
    // The failed load must not leave the manager marked as loading, since this one would then be
    // ignored like a nested one.
    EXPECT_TRUE(manager.LoadPreset(1, 0));
    // The slots catch it: logged, code 3.
    LogLines log({"Local Preset Manager"});
    // A slot has no caller that could handle an exception, so here the same file ends in an error
    // code and a log line.
    CallSlot<void(int)>(manager, "LoadIdx", 0);
    EXPECT_EQ(manager.GetErrorCode(), 3);
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(LocalPresetTest, Navigation)
{
    // Preset p0 sets P0 to 0.1 and so on up to p5 with 0.6, so the value shows which preset was
    // loaded.
    for (int i = 0; i < 6; ++i)
        Write("Factory/p" + std::to_string(i) + ".lp", Preset({{0, "0." + std::to_string(i + 1)}}));
    LocalPresetManager& manager = Build("", Blocks({{1}, {0}}));
    // Loads into target 1, which holds P0. The steps below name no target and have to keep using
    // this one.
    ASSERT_TRUE(manager.LoadPreset(4, 1));
    CallSlot<void()>(manager, "LoadNext");
    EXPECT_EQ(manager.GetLastPresetIndex(), 5u);
    EXPECT_EQ(manager.GetLastTargetIndex(), 1u);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.6f);
    // Both directions wrap around: after index 5 comes 0, and before 0 comes 5.
    CallSlot<void()>(manager, "LoadNext");
    EXPECT_EQ(manager.GetLastPresetIndex(), 0u);
    CallSlot<void()>(manager, "LoadPrevious");
    EXPECT_EQ(manager.GetLastPresetIndex(), 5u);
    // One below and one above the valid range 0 to 5; both leave the last index as it was.
    for (int index : {-1, 6}) {
        CallSlot<void(int)>(manager, "LoadIdx", index);
        EXPECT_EQ(manager.GetLastPresetIndex(), 5u) << index;
    }
    CallSlot<void(int)>(manager, "LoadIdx", 2);
    EXPECT_EQ(manager.GetLastPresetIndex(), 2u);

    // The next Build creates the folders again, but without presets.
    fs::remove_all(Folder());
    LocalPresetManager& empty = Build("", Blocks({{0}}));
    // With nothing to step through, the two directions differ: LoadNext returns without an error,
    // while LoadPrevious ends in the out-of-bounds code 2.
    CallSlot<void()>(empty, "LoadNext");
    EXPECT_EQ(empty.GetErrorCode(), 0);
    CallSlot<void()>(empty, "LoadPrevious");
    EXPECT_EQ(empty.GetErrorCode(), 2);
}

TEST_F(LocalPresetTest, SavingNamesAndOverwriting)
{
    Write("Factory/f.lp", Preset({}));
    // "Pads" is made by hand because a save does not create subfolders; "Missing/x" below is
    // refused with code 7 for that reason.
    fs::create_directories(Folder() + "User/Pads");
    LocalPresetManager& manager = Build("show-subfolders='1'", Blocks({{0}}));
    mBench.mStore.WriteFromOutside(0, 0.25f);
    ASSERT_TRUE(manager.SavePreset("Taken", 0, true));
    mBench.mStore.WriteFromOutside(0, 0.75f);
    // The last argument protects an existing file: with true the save fails with code 6 and the
    // old 0.25 stays on disk, with false the file is replaced.
    EXPECT_FALSE(manager.SavePreset("Taken", 0, true));
    EXPECT_EQ(manager.GetErrorCode(), 6);
    EXPECT_NE(Read(Folder() + "User/Taken.lp").find("0.250000"), std::string::npos);
    EXPECT_TRUE(manager.SavePreset("Taken", 0, false));
    EXPECT_NE(Read(Folder() + "User/Taken.lp").find("0.750000"), std::string::npos);

    // Refused with code 8: an empty name, a leading slash, and ".." anywhere in the path, even
    // where the path would end up inside the folder again.
    for (const char* name : {"", "/x", "a/../b", ".."}) {
        EXPECT_FALSE(manager.SavePreset(name, 0, false)) << name;
        EXPECT_EQ(manager.GetErrorCode(), 8) << name;
    }
    // "a/../b" must not have been written in either place it could be resolved to.
    EXPECT_FALSE(fs::exists(Folder() + "b.lp"));
    EXPECT_FALSE(fs::exists(Folder() + "User/b.lp"));
    EXPECT_FALSE(manager.SavePreset("Missing/x", 0, false));
    EXPECT_EQ(manager.GetErrorCode(), 7);

    ASSERT_TRUE(manager.SavePreset("Pads/Soft", 0, false));
    EXPECT_TRUE(fs::exists(Folder() + "User/Pads/Soft.lp"));
    EXPECT_EQ(manager.GetUserPresets(), (std::vector<std::string>{"Taken", "Pads/Soft"}));
    EXPECT_EQ(manager.GetLoadedPresetName(0), "Pads/Soft");
    // "Pads/Soft" is preset 2, after "f" and "Taken". Saving sets the loaded name but leaves the
    // index from which the next and previous steps start.
    EXPECT_EQ(manager.GetLastPresetIndex(), 0u);
}

// A GUI handler that records what it is told.
class NameRecorder : public Ondrel::JuceOndrelLib::LocalPresetManager::GuiHandler {
public:
    // Keeps the target and the name in one string, such as "1:Restored", so the order of the calls
    // can be compared too.
    void OnPresetNameChanged(int target, const std::string& name) override
    {
        calls.push_back(std::to_string(target) + ":" + name);
    }
    std::vector<std::string> calls;
};

TEST_F(LocalPresetTest, PresetNameParameter)
{
    // Room for 32 bytes. The second block is tied to this parameter, so the name of target 1 is
    // kept in it.
    const int nameParam = mBench.AddData("Name", 32);
    Write("Factory/Short.lp", Preset({{0, "0.1"}}));
    LocalPresetManager& manager =
        Build("", Blocks({{1}}) + Blocks({{0}}, "preset-name-param='Name'"));
    NameRecorder first, second;
    manager.LinkHandler(&first);
    manager.LinkHandler(&second);
    ASSERT_TRUE(manager.LoadPreset(0, 1));
    // The 5 letters are followed by 27 zeros, so nothing of a longer earlier name is left.
    EXPECT_EQ(mBench.mStore.Data(nameParam), std::string("Short") + std::string(27, '\0'));
    const std::string forty(40, 'n');
    ASSERT_TRUE(manager.SavePreset(forty, 1, false));
    // A name of 40 characters is cut to the 32 bytes of the parameter, with no zero at the end.
    // Readers must therefore stop at the size as well.
    EXPECT_EQ(mBench.mStore.Data(nameParam), std::string(32, 'n'));
    // The manager's own load and save write the parameter without reporting the change to the
    // handlers.
    EXPECT_TRUE(first.calls.empty());

    // A state restore: every handler is told, in order.
    mBench.mStore.WriteDataFromOutside(nameParam, std::string("Restored\0junk", 13));
    // The 13 bytes are "Restored", a zero and "junk"; the length is passed because the literal
    // would otherwise end at the zero. The name stops there, and the target told is the one tied
    // to the parameter.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"1:Restored"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"1:Restored"}));
    EXPECT_EQ(manager.GetLoadedPresetName(1), "Restored");
    // A target that does not exist has an empty name.
    EXPECT_EQ(manager.GetLoadedPresetName(5), "");
}

TEST_F(LocalPresetTest, EndToEndWithTheComboBox)
{
    Write("Factory/Default.lp", Preset({{0, "0.1"}}));
    // The text popup is declared with the combo box because "Save As" asks for the name there.
    const std::string components = kTextInputPopupXml +
                                   "<localpresetcombobrowser title='combo' x='0' y='0' w='120' h='20' show-save='1'/>";
    LocalPresetManager& manager = Build("handler='combo'", Blocks({{0}}), components);
    auto& combo = mBench.Get<LocalPresetComboboxBrowser>("combo");
    // Naming the combo box as handler is enough: the build gives it the manager.
    ASSERT_EQ(combo.mManager, &manager);

    mBench.mStore.WriteFromOutside(0, 0.375f);
    // The choices depend on the presets listed when the menu is built, so the test builds a new
    // menu for each later choice.
    auto menu = combo.BuildMenu();
    combo.ApplyMenuChoice(*menu, 3, MouseAt(combo)); // "Save As"
    auto& input = mBench.Get<Ondrel::JuceOndrelLib::TextInputPopup>("TextInputPopup");
    input.GetTextBox()->SetText("Mine");
    // The first button confirms, and the preset is saved under the text in the box.
    input.onSmartComponentClicked(input.GetButtons()[0].button, MouseAt(input));
    EXPECT_EQ(manager.GetUserPresets(), (std::vector<std::string>{"Mine"}));

    // Moves P0 away from the saved 0.375 so that the load is visible. Choice 2 is now "Mine", the
    // second preset after "Default".
    mBench.mStore.WriteFromOutside(0, 0.0f);
    combo.ApplyMenuChoice(*combo.BuildMenu(), 2, MouseAt(combo));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.375f);

    auto removal = combo.BuildMenu();
    // With this set, choosing a preset asks for its removal and does not load it.
    removal->removeRequested = true;
    combo.ApplyMenuChoice(*removal, 2, MouseAt(combo));
    auto& popup = mBench.Get<Ondrel::JuceOndrelLib::MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    // The removal waits for an answer: the first button of the popup confirms it, and then both
    // the list entry and the file are gone.
    popup.OnButtonClicked(popup.GetButtons()[0].button);
    EXPECT_TRUE(manager.GetUserPresets().empty());
    EXPECT_FALSE(fs::exists(Folder() + "User/Mine.lp"));
}

} // namespace

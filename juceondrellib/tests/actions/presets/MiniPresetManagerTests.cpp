// The mini preset manager: its declaration with keys and save conditions,
// the file it writes, the values it reads back, the error popup, the load
// modes and the load as one undoable step, over shared parameters.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"
#include "actions/ParamStateTestSupport.h"

#include "buildinfo/BuildInfo.h"
#include "actions/presets/MiniPresetManager.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::MiniPresetManager;
namespace fs = std::filesystem;

// Parameters: 0 "Mode" (Saw, Square, Noise), 1 "Cut" (20..220, default 0.5, resettable), 2 "Res" (default
// 0.25), 3 "Wave" (4 data bytes), 4 "Path" (data, the load parameter), 5 "Loading", 6 "One" (one item),
// 7 "Sample" (a sample path).
class MiniPresetTest : public ::testing::Test {
protected:
    // Ids come from the order of the Add calls, and the tests address parameters by these bare
    // numbers. A parameter inserted in the middle would shift the ids after it, so new ones belong
    // at the end.
    MiniPresetTest()
    {
        mBench.Add("Mode", {"Saw", "Square", "Noise"});
        mBench.Add("Cut", {}, 0.5f);
        // With 20..220 a plain value v normalizes to (v - 20) / 200. The tests rely on 70 giving
        // 0.25, 120 giving 0.5 and 170 giving 0.75.
        mBench.Param(1).mapping.SetRange(20.0f, 220.0f);
        mBench.Param(1).resettable = true;
        mBench.Add("Res", {}, 0.25f);
        mBench.AddData("Wave", 4);
        mBench.Param(3).resettable = true;
        mBench.AddData("Path", 256);
        mBench.Add("Loading");
        mBench.Add("One", {"Only"});
        mBench.AddData("Sample", 300, true);
    }
    // Wraps the given attributes and children in one element titled "mpm" and looks the manager up
    // again by that title. A failed build becomes an exception carrying the bench's error text,
    // which BuildError turns back into a string.
    MiniPresetManager& Build(const std::string& attributes, const std::string& children)
    {
        if (!mBench.BuildWith("", "<mini_preset_manager title='mpm' " + attributes + ">" + children +
                                      "</mini_preset_manager>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Action<MiniPresetManager>("mpm");
    }
    // Returns the error text of a declaration that should fail. The fallback "built" makes an
    // unexpected success show up as a readable mismatch in the comparison.
    std::string BuildError(const std::string& attributes, const std::string& children)
    {
        try {
            Build(attributes, children);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "built";
    }
    // The usual group: Mode, Cut, Res and Wave, with Res saved only for Saw or Square.
    MiniPresetManager& Group(const std::string& attributes = "")
    {
        return Build(attributes, "<param key='mode' name='Mode'/><param key='cut' name='Cut'/>"
                                 "<condition param='Mode' value='Saw' value1='Square'><param key='res' name='Res'/>"
                                 "</condition><param key='wave' name='Wave'/>");
    }
    // Plain concatenation: no separator is added between the resources path and the relative part.
    std::string Path(const std::string& relative) { return mBench.Resources().Path() + relative; }
    std::string Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = Path(relative);
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a manager opens the file. Existing content is replaced, which lets the tests
        // reuse one file name.
        std::ofstream(path) << text;
        return path.string();
    }
    // A file that cannot be opened yields an empty string, so a failed save shows up as a text
    // mismatch in the caller.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The version written here is 1, while SavedFile expects the build to report 3.0.0.1. Loads
    // from these files therefore also show that a different version does not stop a load.
    static std::string File(const std::string& params)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><instrument_version value='1'/>" + params +
               "</rootnode>";
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }
    // The popup's message when it is open, else "".
    std::string Shown()
    {
        // The text has to be fetched before Close, while visibility still tells whether an error
        // was reported.
        std::string text = Popup().isVisible() ? Popup().GetMessageComponent()->GetText() : std::string();
        // Closing resets the state for the next check. Without it, a message from one load would
        // be reported again after a later load that succeeded.
        Popup().Close();
        return text;
    }
    // Takes the normalized value, not the plain one. For the three names of "Mode", 0 is Saw, 0.5
    // is Square and 1 is Noise.
    void Choose(int id, float value) { mBench.mStore.WriteFromOutside(id, value); }

    ParamStateBench mBench;
};

TEST_F(MiniPresetTest, DeclarationReadsKeysConditionsAndParameters)
{
    struct Case {
        std::string values;
        std::vector<std::string> accepted;
    };
    // Values are collected in number order up to the first gap. With value1 and value3, the
    // missing value2 ends the list and Noise is dropped. An empty or absent "value" does not end
    // it, nor does a missing value1 when "value" is given, so value and value2 yield both names.
    const std::vector<Case> cases{{"value='Saw' value1='Square'", {"Saw"}},
                                  {"value1='Saw' value3='Noise'", {"Saw"}},
                                  {"value='' value1='Square' value2='Noise'", {"Square", "Noise"}},
                                  {"value='Saw' value2='Noise'", {"Saw", "Noise"}}};
    for (const Case& c : cases) {
        MiniPresetManager& manager =
            Build("", "<condition param='Mode' " + c.values + "><param key='k' name='Res'/></condition>");
        // These two checks are ASSERTs because the next line indexes the first element of both
        // lists.
        ASSERT_EQ(manager.GetParams().size(), 1u);
        ASSERT_EQ(manager.GetParams()[0].mConditions.size(), 1u);
        EXPECT_EQ(manager.GetParams()[0].mConditions[0].mValues, c.accepted) << c.values;
    }

    // One parameter in two entries and as a condition: listed once, in id order.
    MiniPresetManager& manager =
        Build("load='Path' preset-loading='Loading' dont-reload='1' undo-redo-transaction='true' reversed-undo='0'",
              "<param key='a' name='Res'/><condition param='Mode' value='Saw'><condition param='One' value='Only'>"
              "<param key='b' name='Mode'/></condition></condition><param key='c' name='Res'/>");
    // "Res" has two keys, "Mode" is both a saved entry and a condition, and "One" is just a
    // condition. The load and loading parameters are listed as well, which gives 0, 2, 4, 5, 6.
    std::vector<uint32_t> ids;
    for (const auto& entry : manager.GetEntries())
        ids.push_back(entry.paramId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 2, 4, 5, 6}));
    // Index 1 is key "b", as GetParams keeps declaration order. It sits inside two nested
    // conditions and carries both.
    EXPECT_EQ(manager.GetParams()[1].mConditions.size(), 2u);
    EXPECT_EQ(manager.GetLoadParamId(), 4u);
    EXPECT_TRUE(manager.GetDontReload());
    EXPECT_TRUE(manager.GetUndoRedoTransaction());
    EXPECT_FALSE(manager.GetReversedUndo());
    // Group() passes no attributes here, so this checks the default: undo order is reversed unless
    // the declaration says otherwise.
    EXPECT_TRUE(Group().GetReversedUndo());
}

TEST_F(MiniPresetTest, DeclarationErrors)
{
    // The first case repeats a key under Saw and under Noise. The two conditions can never hold
    // together and the parameters differ, yet a key must be unique across the whole declaration.
    // "Res" has no item names, so it cannot serve as a condition.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<condition param='Mode' value='Saw'><param key='K' name='Res'/></condition>"
         "<condition param='Mode' value='Noise'><param key='K' name='Cut'/></condition>",
         "[MiniPresetManager] Key: K already found. [mpm]"},
        {"<condition param='Mode'/>",
         "[MiniPresetManager] Condition values are undefined. Make sure to define them as value=\"MyFirstValue\" (or "
         "value1=\"MyFirstValue\") value2=\"MySecondValue\" etc."},
        {"<condition param='Res' value='x'/>", "[MiniPresetManager] Condition parameter must be discrete: Res [mpm]"},
        {"<condition param='Mode' value='Sine'/>",
         "[MiniPresetManager] Condition value Sine not valid for parameter Mode [mpm]"},
    };
    for (const auto& [children, message] : cases)
        EXPECT_EQ(BuildError("", children), message) << children;
    // "Res" holds a number, while the load parameter has to be a data parameter that can hold path
    // text.
    EXPECT_EQ(BuildError("load='Res'", ""), "[MiniPresetManager] Load param should be a data representing a file path. [mpm]");
    // This error and the next are matched by a fragment, so their full wording is not fixed here.
    EXPECT_NE(BuildError("", "<param name='Res'/>").find("key"), std::string::npos);
    EXPECT_NE(BuildError("dont-reload='yes'", "").find("yes"), std::string::npos);
}

TEST_F(MiniPresetTest, SavedFile)
{
    MiniPresetManager& manager = Group();
    Choose(0, 1.0f); // Noise: "res" is not saved
    Choose(1, 0.5f);
    mBench.mStore.WriteDataFromOutside(3, std::string("\x01\x02\x03\x04", 4));
    // Nothing in the test creates these two folder levels, so the save itself has to make them.
    const std::string path = Path("minis/deeper/a.mpreset");
    CallSlot<void(const std::string&)>(manager, "SavePreset", path);
    const std::string text = Read(path);
    // The whole file is compared, including tabs, entry order and the final blank line. Discrete
    // entries store the item name, continuous ones the plain value (20 + 0.5 * 200 = 120), and
    // both add the normalized value. Data entries are base64 text without a normalized value.
    const std::string expected = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n") +
                                 "\t<instrument_version value=\"" + Ondrel::JuceOndrelLib::BuildInfo::Version() +
                                 "\"/>\n\t<param key=\"mode\" value=\"Noise\" normalized=\"1.000000\"/>\n"
                                 "\t<param key=\"cut\" value=\"120.000000\" normalized=\"0.500000\"/>\n"
                                 "\t<param key=\"wave\" value=\"AQIDBA==\"/>\n</rootnode>\n\n";
    EXPECT_EQ(text, expected);
    // The expected text above takes the version from BuildInfo, so it would follow a version
    // change. This line pins the number itself.
    EXPECT_EQ(Ondrel::JuceOndrelLib::BuildInfo::Version(), std::string("3.0.0.1"));
    // Back on Saw the condition holds and "res" is written. Its value is 0 and not the default
    // 0.25, because nothing has set it in this test.
    Choose(0, 0.0f);
    CallSlot<void(const std::string&)>(manager, "SavePreset", path);
    EXPECT_NE(Read(path).find("<param key=\"res\" value=\"0.000000\" normalized=\"0.000000\"/>"), std::string::npos);
    EXPECT_EQ(Shown(), "");
}

TEST_F(MiniPresetTest, ReadingValues)
{
    struct Case {
        std::string params;
        std::string shown; // "" none, else the end of the message
        float cut;
        std::string wave;
    };
    const std::string wave = "<param key='wave' value='AQIDBA=='/>";
    // A number must fill the whole text, so a leading space, a trailing letter and an empty value
    // fail. "1e1" is a valid 10, below the range, and ends at 0. An unknown key is skipped. The
    // last entry read decides about the popup: a bad "cut" is reported when it comes last, but not
    // when a good "wave" follows. After a failed "cut" the value is the reset default 0.5.
    const std::vector<Case> cases{
        {"<param key='nobody' value='1'/>" + wave, "", 0.5f, std::string("\x01\x02\x03\x04", 4)},
        // The resettable "wave" is emptied before the file applies.
        {"<param key='cut' value=' 120'/>", ". File content is corrupted.", 0.5f, ""},
        {"<param key='cut' value='120x'/>", ". File content is corrupted.", 0.5f, ""},
        {"<param key='cut' value=''/>", ". File content is corrupted.", 0.5f, ""},
        {"<param key='cut' value='1e1'/>", "", 0.0f, ""},
        {"<param key='cut' value='170'/><param key='wave' value=''/>", "", 0.75f, std::string(4, '\0')},
        {"<param key='cut' value='x'/>" + wave, "", 0.5f, std::string("\x01\x02\x03\x04", 4)},
        {wave + "<param key='cut' value='x'/>", ". File content is corrupted.", 0.5f,
         std::string("\x01\x02\x03\x04", 4)},
        {wave + "<param key='cut'/>", ". File content is corrupted.", 0.5f, std::string("\x01\x02\x03\x04", 4)},
        {"<param key='wave' value='!!'/>", ". File content is corrupted.", 0.5f, ""},
    };
    MiniPresetManager& manager = Group();
    for (const Case& c : cases) {
        const std::string path = Write("r.mpreset", File(c.params));
        // The starting values 0.9 and "zzzz" match no expected result, so a value left untouched
        // by the load cannot pass for a correct one.
        Choose(1, 0.9f);
        mBench.mStore.WriteDataFromOutside(3, "zzzz");
        CallSlot<void(const std::string&)>(manager, "LoadPreset", path);
        EXPECT_FLOAT_EQ(mBench.mStore.Value(1), c.cut) << c.params;
        EXPECT_EQ(mBench.mStore.Data(3), c.wave) << c.params;
        const std::string shown = Shown();
        if (c.shown.empty())
            EXPECT_EQ(shown, "") << c.params;
        else
            EXPECT_EQ(shown, "An error occurred when loading file " + path + c.shown) << c.params;
    }

    // A decimal comma is no part of a number here, so "1,5" fails as a whole. The log line names
    // the key, which the popup does not.
    LogLines log({"MiniPresetManager"});
    Write("r.mpreset", File("<param key='cut' value='1,5'/>"));
    CallSlot<void(const std::string&)>(manager, "LoadPreset", Path("r.mpreset"));
    // Must be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().message.find(" cannot decode float value for key cut"), std::string::npos);
    // The text is not needed. The call closes the popup so that this error does not leak into the
    // checks below.
    Shown();

    // Discrete names: a one-item parameter reads any listed name as 0; an unknown name as item 0.
    MiniPresetManager& discrete =
        Build("", "<param key='one' name='One'/><param key='mode' name='Mode'/><param key='s' name='Sample'/>");
    // Starts at 1 so that the expected 0 has to come from the load.
    Choose(6, 1.0f);
    Write("d.mpreset", File("<param key='one' value='Only'/><param key='mode' value='Square'/>"));
    CallSlot<void(const std::string&)>(discrete, "LoadPreset", Path("d.mpreset"));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(6), 0.0f);
    // Square is item 1 of 3, so its normalized value is 1 / 2 = 0.5. This also leaves "Mode" away
    // from 0, which makes the fallback in the next load visible.
    EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.5f);
    Write("d.mpreset", File("<param key='mode' value='Sine'/>"));
    CallSlot<void(const std::string&)>(discrete, "LoadPreset", Path("d.mpreset"));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 0.0f);

    // Files that cannot be opened.
    MiniPresetManager& group = Group();
    // A wrong root element, an empty file and broken XML all give the same message as a missing
    // file. "Corrupted" is kept for files that parse but hold a bad value.
    for (const std::string& text : {std::string("<other/>"), std::string(), std::string("<rootnode><param")}) {
        const std::string path = Write("bad.mpreset", text);
        CallSlot<void(const std::string&)>(group, "LoadPreset", path);
        EXPECT_EQ(Shown(), "An error occurred when loading file " + path + ". File could not be opened.") << text;
    }
    CallSlot<void(const std::string&)>(group, "LoadPreset", Path("missing.mpreset"));
    EXPECT_NE(Shown().find("File could not be opened."), std::string::npos);
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Error");
}

TEST_F(MiniPresetTest, SamplePathsAndSavingErrors)
{
    RootSamplesManager samples;
    samples.mRoot = "/samples/";
    // The samples manager is present just while the action is built and is removed right after.
    // The root still applies to the saves and loads below, so it has to be picked up during the
    // build.
    mBench.Shared().mSamplesManager = &samples;
    MiniPresetManager& manager = Build("", "<param key='s' name='Sample'/>");
    mBench.Shared().mSamplesManager = nullptr;
    // A path below the root is stored relative to it, so "/samples/kick.wav" becomes "kick.wav". A
    // path elsewhere is stored in full.
    for (const auto& [path, stored] : std::vector<std::pair<std::string, std::string>>{
             {"/samples/kick.wav", "kick.wav"}, {"/elsewhere/kick.wav", "/elsewhere/kick.wav"}}) {
        mBench.mStore.WriteDataFromOutside(7, path);
        CallSlot<void(const std::string&)>(manager, "SavePreset", Path("s.mpreset"));
        EXPECT_NE(Read(Path("s.mpreset")).find("value=\"" + stored + "\""), std::string::npos) << path;
    }
    const std::string longName(300, 'y');
    // Backslashes become slashes when a path is read. The root plus the stored text is cut to 256
    // characters, although the parameter was added with 300: "/samples/" takes 9, which leaves 247
    // of the 300 letters.
    for (const auto& [stored, path] : std::vector<std::pair<std::string, std::string>>{
             {"sub\\snare.wav", "/samples/sub/snare.wav"}, {longName, ("/samples/" + longName).substr(0, 256)}}) {
        Write("s.mpreset", File("<param key='s' value='" + stored + "'/>"));
        CallSlot<void(const std::string&)>(manager, "LoadPreset", Path("s.mpreset"));
        EXPECT_EQ(mBench.mStore.Data(7), path);
    }

    // A folder that cannot be made, and a text the printer refuses.
    Write("plain", "x");
    // "plain" is a regular file, so no folder can be created beneath it and the save fails at the
    // disk stage.
    const std::string blocked = Path("plain/sub/s.mpreset");
    CallSlot<void(const std::string&)>(manager, "SavePreset", blocked);
    EXPECT_EQ(Shown(), "An error occurred when saving file " + blocked + ". File could not be written on disk.");
    // These bytes are not valid UTF-8, so creating the content fails, which has its own message,
    // distinct from the one for a failed write.
    mBench.mStore.WriteDataFromOutside(7, "\xff\xfe");
    CallSlot<void(const std::string&)>(manager, "SavePreset", Path("s.mpreset"));
    EXPECT_EQ(Shown(), "An error occurred when saving file " + Path("s.mpreset") + ". File content could not be created.");
}

TEST_F(MiniPresetTest, LoadModesFlagAndDontReload)
{
    MiniPresetManager& manager = Group("preset-loading='Loading' dont-reload='1'");
    std::vector<std::string> loading;
    // Records each value the loading flag takes, so the test sees the order of changes and not
    // just the final state.
    mBench.mStore.onChange = [&](int id) {
        if (id == 5)
            loading.push_back(std::to_string(mBench.mStore.Value(5)));
    };
    // An empty path is ignored before the flag is raised, so no change is recorded.
    CallSlot<void(const std::string&)>(manager, "LoadPreset", "");
    EXPECT_TRUE(loading.empty());

    const std::string first = Write("m/a.mpreset", File("<param key='cut' value='70'/>"));
    Write("m/b.mpreset", File("<param key='cut' value='170'/>"));
    CallSlot<void(const std::string&)>(manager, "LoadPreset", first);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.25f);
    // The flag goes to 1 before the load and back to 0 after it.
    EXPECT_EQ(loading, (std::vector<std::string>{"1.000000", "0.000000"}));
    Choose(1, 0.9f);
    // The path equals the last loaded one, so the file is not applied and the manual 0.9 survives.
    // The flag still goes up and down, which brings the record from 2 to 4 entries.
    CallSlot<void(const std::string&)>(manager, "LoadPreset", first);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.9f);
    EXPECT_EQ(loading.size(), 4u);
    // Resources folder: joined with "/".
    CallSlot<void(const std::string&)>(manager, "LoadPresetFromResourcesFolder", "m/b.mpreset");
    EXPECT_EQ(manager.GetLastLoadedPath(), manager.GetResourcesFolder() + "/m/b.mpreset");
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.75f);
    // "dont-reload" compares with the most recent path alone. After b.mpreset was loaded,
    // a.mpreset counts as new again.
    CallSlot<void(const std::string&)>(manager, "LoadPreset", first);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.25f);

    // A resettable entry missing from the file goes back to its default; others keep their values.
    Choose(1, 0.9f);
    // "Res" is not resettable and "Cut" is, so the same starting value of 0.9 shows both outcomes
    // after a file that names neither.
    Choose(2, 0.9f);
    Write("m/c.mpreset", File("<param key='mode' value='Square'/>"));
    CallSlot<void(const std::string&)>(manager, "LoadPreset", Path("m/c.mpreset"));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.5f);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(2), 0.9f);
    EXPECT_EQ(mBench.mStore.Data(3), "");

    // Samples folder: the root put directly in front; without a root the text as it is.
    CallSlot<void(const std::string&)>(manager, "LoadPresetFromSampleFolder", Path("m/b.mpreset"));
    EXPECT_EQ(manager.GetLastLoadedPath(), Path("m/b.mpreset"));
    RootSamplesManager samples;
    // The root has no trailing slash and the path passed below begins with one. Joined without a
    // separator, they give the "m/a.mpreset" path.
    samples.mRoot = mBench.Resources().Path() + "m";
    mBench.Shared().mSamplesManager = &samples;
    // A second manager is needed, as the first was built without a samples manager and so has no
    // root.
    MiniPresetManager& rooted = Group();
    mBench.Shared().mSamplesManager = nullptr;
    CallSlot<void(const std::string&)>(rooted, "LoadPresetFromSampleFolder", "/a.mpreset");
    EXPECT_EQ(rooted.GetLastLoadedPath(), Path("m/a.mpreset"));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.25f);
}

TEST_F(MiniPresetTest, LoadParameterDrivesLoads)
{
    MiniPresetManager& manager = Group("load='Path' dont-reload='1'");
    const std::string path = Write("p.mpreset", File("<param key='cut' value='170'/>"));
    // While the store is busy, a new path is remembered but nothing is applied. "Cut" stays at 0,
    // so even the reset to 0.5 has not happened.
    mBench.mStore.busy = true;
    mBench.mStore.WriteDataFromOutside(4, path);
    EXPECT_EQ(manager.GetLastLoadedPath(), path);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.0f);
    mBench.mStore.busy = false;
    // The path was already remembered during the busy phase, so "dont-reload" skips it now that
    // the store is free.
    mBench.mStore.WriteDataFromOutside(4, path);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.0f);
    // Same content under another name: the path decides whether a load happens, not what the file
    // holds.
    Write("q.mpreset", File("<param key='cut' value='170'/>"));
    mBench.mStore.WriteDataFromOutside(4, Path("q.mpreset"));
    EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.75f);
}

TEST_F(MiniPresetTest, LoadIsOneUndoableStep)
{
    for (const char* reversed : {"1", "0"}) {
        // Each round builds a new manager. The second loads the same path under "dont-reload" and
        // still expects a transaction, so the last path must not carry over from the first.
        MiniPresetManager& manager = Group(std::string("undo-redo-transaction='1' dont-reload='1' reversed-undo='") +
                                           reversed + "'");
        Choose(0, 1.0f); // Noise: "res" does not take part in the undo
        Choose(1, 0.25f);
        Choose(2, 0.125f);
        mBench.mStore.WriteDataFromOutside(3, std::string("\x01\x01\x01\x01", 4));
        const std::string path = Write("u/Bright.mpreset", File("<param key='mode' value='Square'/><param "
                                                                 "key='cut' value='170'/><param key='res' value='0.5'/>"
                                                                 "<param key='wave' value='AgICAg=='/>"));
        mBench.Later();
        const int before = mBench.Undo().GetTransactionCount();
        CallSlot<void(const std::string&)>(manager, "LoadPreset", path);
        // The file changes four parameters, yet the count may grow by one step only.
        ASSERT_EQ(mBench.Undo().GetTransactionCount(), before + 1);
        // The name is built from the file name without folder and extension: "u/Bright.mpreset"
        // gives "Load Bright".
        EXPECT_EQ(mBench.Undo().GetTransactionName(static_cast<uint32_t>(before + 1)), "Load Bright");
        EXPECT_TRUE(mBench.Undo().GetEnabled());
        EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.75f);
        EXPECT_FLOAT_EQ(mBench.mStore.Value(2), 0.5f);

        // Drops the writes made by the setup and the load, so that the list compared below holds
        // those of the undo alone.
        mBench.mStore.writes.clear();
        mBench.Later();
        mBench.Undo().Undo();
        EXPECT_FLOAT_EQ(mBench.mStore.Value(0), 1.0f);
        EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.25f);
        EXPECT_FLOAT_EQ(mBench.mStore.Value(2), 0.5f) << "res was not saved when the load started";
        EXPECT_EQ(mBench.mStore.Data(3), std::string("\x01\x01\x01\x01", 4));
        // Declaration order is mode, cut, wave, so the reversed undo writes 3, 1, 0. With
        // reversed-undo='0' the same list is expected back to front. "Res" is absent because Mode
        // was Noise when the snapshot was taken.
        const std::vector<std::string> restored{"3:data", "1=0.250000", "0=1.000000"};
        if (std::string(reversed) == "1")
            EXPECT_EQ(mBench.mStore.writes, restored);
        else
            EXPECT_EQ(mBench.mStore.writes, (std::vector<std::string>(restored.rbegin(), restored.rend())));

        // The redo applies the file again, "dont-reload" or not.
        mBench.Later();
        mBench.Undo().Redo();
        EXPECT_FLOAT_EQ(mBench.mStore.Value(1), 0.75f);
        EXPECT_EQ(mBench.mStore.Data(3), std::string("\x02\x02\x02\x02", 4));
    }
    // A restore that fails reports with an empty path (here the parameter became a data block).
    MiniPresetManager& manager = Group("undo-redo-transaction='1'");
    mBench.Later();
    CallSlot<void(const std::string&)>(manager, "LoadPreset", Path("u/Bright.mpreset"));
    // The undo step holds "Cut" as a number. Changing the parameter's kind after the load makes
    // that saved value unreadable, which forces the restore to fail.
    mBench.Param(1).data = true;
    mBench.Later();
    mBench.Undo().Undo();
    EXPECT_EQ(Shown(), "An error occurred when loading file . File content is corrupted.");
}

} // namespace

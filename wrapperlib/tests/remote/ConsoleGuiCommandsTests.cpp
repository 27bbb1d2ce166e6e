// The console's GUI and diagnostic commands over a small GUI of the test's own
// (a builder's component table, a root view), and the perf command over a
// started controller's recorder.
#include "ControllerSetterTestSupport.h"
#include "ScopedWorkingFolder.h"

#include "../../juceondrellib/tests/UIBuilderTestSupport.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleGuiCommands.h"
#include "Remote/RemoteController.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/playlists/PlaylistsMenu.h"
#include "widgets/textboxes/TextBox.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::WrapperLib;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A knob that records the mouse events handed to it.
class RecordingKnob : public SmartComponent {
public:
    explicit RecordingKnob(const std::string& name) : SmartComponent(name) {}
    void mouseDown(const juce::MouseEvent& e) override
    {
        // Recorded before the base class handles the event, so the list holds the order of arrival
        // whatever the base class then does.
        events.push_back("down");
        SmartComponent::mouseDown(e);
    }
    void mouseUp(const juce::MouseEvent& e) override
    {
        events.push_back("up");
        SmartComponent::mouseUp(e);
    }
    std::vector<std::string> events;
};

// The console's side of a signal: the one pre-action signal, made on request.
class PreActionOwner : public UI::Signals {
public:
    void Fire() { mSignal(); }

protected:
    // Asked for by name: any name but the pre-action one is refused with false, and the accepted
    // one is tied to mSignal with a void() signature. That signature matters when a slot is
    // connected, see the "Level" slot in the fixture.
    bool RegisterSignalImpl(const std::string& name) override
    {
        if (name != RemoteController::kPreActionSignalName)
            return false;
        RegisterSignal(name, UI::e_void_void, &mSignal);
        return true;
    }

private:
    UI::NamedSignal<void()> mSignal;
};

// Puts the GUI commands over a hand-made builder: components are found by name in its table, the
// root view through its mView. Nothing is drawn; the tests look at recorded events, flags,
// counters and the reply text.
class ConsoleGui : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // The entries with their help go in first, without handlers. Bind refuses a name that the
        // table does not hold, so the commands need their entries before they are registered.
        for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
            mTable.Add(help.name, {help.usage, help.summary, help.details, {}, {}});
        // The builder is handed over as a function and not as a pointer, so a test can take the
        // GUI away after set-up by clearing mGuiBuilt. The last argument fires the console's own
        // signal, which is how a connected slot gets run.
        mCommands = std::make_unique<ConsoleGuiCommands>([this] { return mGuiBuilt ? &mBuilder : nullptr; }, mConsole,
                                                         [this] { mConsole.Fire(); });
        mCommands->Register(mTable);
        Add(mKnob);
        Add(mButton);
        // The two slots differ in signature on purpose. "Reset" takes nothing, like the console's
        // signal, and counts its runs; "Level" takes an int and so cannot be connected to it.
        mButton.RegisterSlot<void()>("Reset", UI::e_void_void, [this] { ++mResets; });
        mButton.RegisterSlot<void(int)>("Level", static_cast<UI::SignalType>(UI::kSignalTypeOf<void(int)>),
                                        [](int) {});
        // This is the chain by which debug_repaint reaches mRootView: builder, view, view
        // component.
        mView.mViewComp = &mRootView;
        mBuilder.mView = &mView;
    }
    void TearDown() override
    {
        // The commands hold callbacks into this fixture, so they are destroyed before the base
        // class tears down what it started.
        mCommands.reset();
        StartedController::TearDown();
    }
    // The key is the component's own name, and the table stores its address without owning it. A
    // component added here must therefore outlive every command that may look it up.
    void Add(SmartComponent& component) { mBuilder.Shared().mComponents.emplace(component.getName().toStdString(), &component); }
    // Goes straight to the table with controller access granted, so no remote console takes part;
    // ConsolePerf takes the longer way.
    std::string Run(const std::string& line) { return mTable.Execute(line, true); }

    ConsoleCommandTable mTable;
    PreActionOwner mConsole;
    OrvexTest::FakeBuilder mBuilder;
    // Read at each request for the builder; false makes the commands see a null one.
    bool mGuiBuilt = true;
    std::unique_ptr<ConsoleGuiCommands> mCommands;
    RecordingKnob mKnob{"Cutoff"};
    SmartComponent mButton{"Button1"};
    int mResets = 0;
    UI::ViewComp mRootView{"view"};
    UI::BaseView mView{nullptr, nullptr, true};
};

TEST_F(ConsoleGui, MouseActionsReachTheNamedComponent)
{
    EXPECT_EQ(Run("mouse down Cutoff"), "Simulated down");
    EXPECT_EQ(Run("mouse up Cutoff"), "Simulated up");
    EXPECT_EQ(mKnob.events, (std::vector<std::string>{"down", "up"}));
    // Hover takes its on or off word before the component's name. The forced state stays set after
    // the command and needs a second command to clear it, unlike the hover of a click.
    EXPECT_EQ(Run("mouse hover true Cutoff"), "Simulated hover");
    EXPECT_TRUE(mKnob.mForcedHover);
    EXPECT_EQ(Run("mouse hover false Cutoff"), "Simulated hover");
    EXPECT_FALSE(mKnob.mForcedHover);
    struct Case {
        const char* line;
        const char* reply;
    };
    // The argument count depends on the action: hover needs two words after it, so "mouse hover
    // Cutoff" is one short, while "mouse down Cutoff extra" is one too many. "mouse press Cutoff"
    // has a valid count and fails on the action's name instead.
    const Case refused[] = {
        {"mouse hover Cutoff", "Error: incorrect number of arguments in command 'mouse'.\n"},
        {"mouse down", "Error: incorrect number of arguments in command 'mouse'.\n"},
        {"mouse down Cutoff extra", "Error: incorrect number of arguments in command 'mouse'.\n"},
        {"mouse press Cutoff", "Error:  Action not found press"},
        {"mouse down Nope", "Error: Component doesn't exist Nope"},
        {"mouse down cutoff", "Error: Component doesn't exist cutoff"}, // names are case-sensitive
    };
    for (const Case& c : refused)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
    // The two events are those of the accepted commands at the top of the test.
    EXPECT_EQ(mKnob.events.size(), 2u) << "a refused command sends nothing";
}

TEST_F(ConsoleGui, WithoutAGuiTheCommandsRefuse)
{
    // From here on the commands get a null builder, though the components are still in its table.
    mGuiBuilt = false;
    EXPECT_EQ(Run("click X"), "Error: UIBuilder not ready yet");
    EXPECT_EQ(Run("click textbox Name Hello"), "Error: UIBuilder not ready yet");
    EXPECT_EQ(Run("signal S X"), "Error: BaseController or UIBuilder not ready yet");
    // The replies differ by command: mouse reports a missing GUI as a missing component, and
    // debug_repaint returns its usual empty reply but leaves the flag alone.
    EXPECT_EQ(Run("mouse down Cutoff"), "Error: Component doesn't exist Cutoff");
    EXPECT_EQ(Run("debug_repaint 1"), "");
    EXPECT_FALSE(mRootView.mDebugRepaint.load());
}

TEST_F(ConsoleGui, ClickFormsFindTheirComponentsAndCheckTheirArguments)
{
    Ondrel::JuceOndrelLib::TextBox name("Name", {});
    Ondrel::JuceOndrelLib::SmartFilledComponent list("List");
    // Two items make index 1 valid, while 99 and -1 in the table below are not.
    list.SetItemNames({"Bass", "Keys"}, false, false);
    Add(name);
    Add(list);

    EXPECT_EQ(Run("click Cutoff"), "MouseClick Cutoff");
    // A plain click is a press followed by a release on the same component.
    EXPECT_EQ(mKnob.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(mKnob.mForcedHover) << "the click's hover ends with it";
    EXPECT_EQ(Run("click textbox Name Hello"), "Name");
    EXPECT_EQ(name.GetEditorText().toStdString(), "Hello");
    // The next line dereferences this item, so a null one has to end the test here.
    ASSERT_NE(list.GetItem(1), nullptr);
    EXPECT_EQ(Run("click smartfilled List 1"), "MouseClick " + list.GetItem(1)->getName().toStdString());
    struct Case {
        const char* line;
        const char* reply;
    };
    // After a keyword such as playlist or textbox the following words are checked step by step,
    // and each row stops at a different step. "playlist" alone lacks its number, "a" is no number,
    // 10 is out of range, and 3 passes all of these but finds no menu in this fixture. Cutoff
    // exists but is neither a list nor a text box, and for those forms that counts as not
    // existing. The wording of the replies, spacing included, is part of what is compared.
    const Case cases[] = {
        {"click X", "Error: Component doesn't exists "},
        {"click", "Error: incorrect number of arguments in command 'click'.\n"},
        {"click Cutoff extra", "Error: incorrect number of arguments in command 'click'.\n"},
        {"click playlist 10", "Error, should be a number between 0-9"},
        {"click playlist a", "Error: Wrong index"},
        {"click playlist", "Error: incorrect number of arguments in command 'playlist'"},
        {"click playlist 3", "Error: Couldn't get [Playlist Titles] (playlistsmenu) component "},
        {"click smartfilled List x", "Error: Wrong indexx"},
        {"click smartfilled List 99", "Error: Component doesn't exists "},
        {"click smartfilled List -1", "Error: Component doesn't exists "},
        {"click smartfilled Cutoff 0", "Error: Component Cutoff doesn't exists"},
        {"click smartfilled List", "Error: incorrect number of arguments in command 'smartfilled'.\n"},
        {"click smartfilledchild List x", "Error: Wrong index x"},
        {"click smartfilledchild List 99", "Error: Component not found"},
        {"click smartfilledchild List", "Error: incorrect number of arguments in command 'smartfilledchild'.\n"},
        {"click textbox Cutoff Hello", "Error: Component Cutoff doesn't exists"},
        {"click textbox Name", "Error: incorrect number of arguments in command 'textbox'.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
    EXPECT_EQ(name.GetEditorText().toStdString(), "Hello") << "refused commands change nothing";
}

TEST_F(ConsoleGui, ASignalRunsTheSlotOnceEachTime)
{
    // The reply is the signal's name and the component's name run together, with no separator.
    EXPECT_EQ(Run("signal Reset Button1"), "ResetButton1");
    EXPECT_EQ(mResets, 1);
    // Each command connects, fires and disconnects. If the connection stayed, a later signal would
    // run the slot more than once and the count of 2 would be exceeded.
    EXPECT_EQ(Run("signal Reset Button1"), "ResetButton1") << "the connection was removed: it can be made again";
    EXPECT_EQ(mResets, 2);
    EXPECT_EQ(Run("signal Reset Nope"), "Error while sending signal : Nope");
    EXPECT_EQ(Run("signal Reset"), "Error: incorrect number of arguments in command 'signal'.\n");
    // The component and the slot both exist here; it is the void(int) signature that does not fit
    // the console's void() signal. The reply is a bare "Error", so the reason has to be read from
    // the two log lines.
    EXPECT_EQ(Run("signal Level Button1"), "Error") << "a slot of another signature";
    EXPECT_TRUE(mLog.Contains("[operator()] RemoteController - Couldn't connect signal __Internal_PreActionvoid"));
    EXPECT_TRUE(mLog.Contains("[SendSignal] RemoteController - Couldn't send signal to : Button1"));
    EXPECT_EQ(mResets, 2);
}

TEST_F(ConsoleGui, DebugRepaintSwitchesTheRootViewsZones)
{
    EXPECT_EQ(Run("debug_repaint 1"), "");
    EXPECT_TRUE(mRootView.mDebugRepaint.load());
    EXPECT_EQ(Run("debug_repaint 0"), "");
    EXPECT_FALSE(mRootView.mDebugRepaint.load());
    // Switched on again before each form that should switch it off, since otherwise the
    // expectation would hold without the command doing anything.
    Run("debug_repaint 1");
    EXPECT_EQ(Run("debug_repaint"), "");
    EXPECT_FALSE(mRootView.mDebugRepaint.load()) << "no argument: off";
    Run("debug_repaint 1");
    // A word other than 1, here "yes", also switches the zones off, and no error is given.
    Run("debug_repaint yes");
    EXPECT_FALSE(mRootView.mDebugRepaint.load());
    EXPECT_EQ(Run("debug_repaint --complete 1"), "0\n1");
    EXPECT_EQ(Run("debug_repaint 1 --complete 1"), "1");
    // "x" matches neither candidate, yet both are offered: the same fallback as FilterCompletions
    // with its last argument true. The "1" above matches one and narrows the list to it.
    EXPECT_EQ(Run("debug_repaint x --complete 1"), "0\n1");
}

TEST_F(ConsoleGui, LogsSetsTheCategoryLevelAsTyped)
{
    EXPECT_EQ(Run("logs gui debug"), "[LOG] Category gui updated to debug\n");
    EXPECT_EQ(CSingleton<CLog>::GetInstance()->Categories().at("gui"), CLog::kDebug);
    // An unknown level word is not refused: the category falls to kError, while the reply repeats
    // the word as typed.
    EXPECT_EQ(Run("logs gui verbose"), "[LOG] Category gui updated to verbose\n");
    EXPECT_EQ(CSingleton<CLog>::GetInstance()->Categories().at("gui"), CLog::kError);
    // The quotes keep the trailing space in the name, so this makes a category "gui " of its own.
    // The reply shows it as two spaces before "updated".
    EXPECT_EQ(Run("logs \"gui \" info"), "[LOG] Category gui  updated to info\n");
    EXPECT_EQ(CSingleton<CLog>::GetInstance()->Categories().at("gui "), CLog::kInfo);
    EXPECT_EQ(CSingleton<CLog>::GetInstance()->Categories().at("gui"), CLog::kError) << "another category";
    EXPECT_EQ(Run("logs gui"), "Error: incorrect number of arguments in command 'logs'\n");
}

// The playlists menu the console clicks, over a preset browser that holds two playlists.
class ConsoleGuiPlaylists : public ConsoleGui {
protected:
    void SetUp() override
    {
        ConsoleGui::SetUp();
        auto owned = std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>(
            mFolder.Path() + "/db.db3", &mPresets, std::vector<std::string>{"Orvex V3"});
        // The raw pointer is taken before ownership moves to mPresets on the next line; it stays
        // valid as long as mPresets keeps the controller.
        mBrowser = owned.get();
        mPresets.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        // The controller's file work runs at once: the test sees its results on return.
        Playlists().SetPoster([](std::function<void()> work) { work(); });
        // The order of creation matters to the tests: "Live" is reached at position 0 and
        // "Rehearsal" at position 1.
        for (std::string name : {"Live", "Rehearsal"}) {
            std::string error;
            ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false, {})) << error;
        }
        ASSERT_EQ(Playlists().GetPlaylists().size(), 2u);
        // The menu carries the name under which the playlist command looks it up; under another
        // name the command would answer that it couldn't get the component.
        mMenu = std::make_unique<Ondrel::JuceOndrelLib::PlaylistsMenu>(ConsoleGuiCommands::kPlaylistMenuName,
                                                                       mPresets, &Playlists());
        Add(*mMenu);
    }
    void TearDown() override
    {
        // The menu was built with references to the presets and the playlists, so it goes first,
        // while both are still alive.
        mMenu.reset();
        ConsoleGui::TearDown();
    }
    Ondrel::JuceOndrelLib::PlaylistController& Playlists()
    {
        // A cast to a reference throws std::bad_cast if the controller is of another type, so a
        // wrong type shows at once and not as a null pointer later.
        return dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController&>(*mBrowser->GetPlaylistController());
    }

    // Declared ahead of mPresets, and so destroyed after it: the browser that mPresets owns keeps
    // its database file in this folder.
    TemporaryFolder mFolder;
    Ondrel::StubPresetManager mPresets;
    Ondrel::JuceOndrelLib::PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<Ondrel::JuceOndrelLib::PlaylistsMenu> mMenu;
};

TEST_F(ConsoleGuiPlaylists, APlaylistClickSelectsByPositionAndAPositionWithoutPlaylistChangesNothing)
{
    EXPECT_EQ(Run("click playlist 1"), "Selected playlist 1");
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Rehearsal");
    EXPECT_TRUE(Playlists().IsPlaylistMode());
    // The reply confirms the position that was asked for even though no playlist is there, so the
    // unchanged current name is what shows that nothing was selected.
    EXPECT_EQ(Run("click playlist 3"), "Selected playlist 3");
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Rehearsal") << "no third playlist: the current one stays";
    EXPECT_EQ(Run("click playlist 0"), "Selected playlist 0");
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Live");
    EXPECT_EQ(Run("click playlist 10"), "Error, should be a number between 0-9");
    EXPECT_EQ(Run("click playlist -"), "Error: Wrong index");
    EXPECT_EQ(Playlists().GetCurrentPlaylistName(), "Live") << "refused commands change nothing";
}

// The perf command through the console of a started controller.
class ConsolePerf : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // The console is expected to exist once this message is handled. Run dereferences it
        // unchecked, and a fatal failure in SetUp keeps the test body from running.
        mController->OnStandaloneMessage(2, nullptr);
        ASSERT_NE(mController->GetRemoteConsole(), nullptr);
        mRecorder = mController->GetPerformanceManager();
        ASSERT_NE(mRecorder, nullptr);
    }
    std::string Run(const std::string& line) { return mController->GetRemoteConsole()->ExecuteCommand(line); }
    // Reads the first test of the first suite, where the reports checked here keep their data
    // points. The document is const, so operator[] cannot create a missing key: the path has to
    // exist in the report.
    static std::vector<std::string> PointNames(const nlohmann::json& document)
    {
        std::vector<std::string> names;
        for (const nlohmann::json& point : document["testSuites"][0]["tests"][0]["dataPoints"])
            names.push_back(point["name"]);
        return names;
    }

    Ondrel::JuceOndrelLib::Performance::PerformanceManagerImpl* mRecorder = nullptr;
};

TEST_F(ConsolePerf, RecordingsAndReportsFollowTheConsole)
{
    // The dumps below use relative file names, and the test reads them back through this folder.
    const ScopedWorkingFolder folder;
    // Points left by the controller's start would otherwise mix with the one added below.
    mRecorder->ClearNamedDataPoints();
    EXPECT_EQ(Run("perf"), "Error: incorrect number of arguements in command 'perf'");
    EXPECT_EQ(Run("perf x"), "Error: unknown perf command 'x'");
    // An unknown name gives the word "null" as the reply and no error text.
    EXPECT_EQ(Run("perf get_named_dp_value Nope"), "null");
    mRecorder->AddMeasurement("Preset load", "ms", 12.5f);
    // The quotes make the two words one token. The value comes back with six decimals, so 12.5
    // reads "12.500000".
    EXPECT_EQ(Run("perf get_named_dp_value \"Preset load\""), "12.500000");

    EXPECT_EQ(Run("perf start"), "Started recording performance statistics.");
    EXPECT_EQ(Run("perf stop"), "Stopped recording performance statistics.");
    EXPECT_EQ(Run("perf dump"), "Dumped performance statistics to file 'perflog.json'.");
    ASSERT_TRUE(folder.Exists("perflog.json"));
    const nlohmann::json whole = nlohmann::json::parse(folder.Read("perflog.json"));
    // The name that a report carries when perf start was given none; the next test gives one.
    EXPECT_EQ(whole["testSuites"][0]["tests"][0]["name"], "FromOrc");
    const std::vector<std::string> allNames = PointNames(whole);
    EXPECT_NE(std::find(allNames.begin(), allNames.end(), "Preset load"), allNames.end());

    // A lone argument is used as the file name as well: the file written is called
    // "only_named_dps", with no extension. Its points must include none of the recorder's timing
    // series checked below.
    EXPECT_EQ(Run("perf dump only_named_dps"), "Dumped performance statistics to file 'only_named_dps'.");
    const std::vector<std::string> named = PointNames(nlohmann::json::parse(folder.Read("only_named_dps")));
    EXPECT_FALSE(named.empty());
    // Searching backwards from position 0 can match only at the very start, so npos means that the
    // name does not begin with this prefix.
    for (const std::string& name : named)
        EXPECT_EQ(name.rfind("AudioProcessing", 0), std::string::npos) << name;
    for (const std::string& name : named)
        EXPECT_EQ(name.rfind("RenderFrame", 0), std::string::npos) << name;

    // With two arguments the first is the file and the second the filter. This one is the opposite
    // of the dump above: "Preset load", present in the full report, must be gone.
    EXPECT_EQ(Run("perf dump nonamed.json no_named_dps"), "Dumped performance statistics to file 'nonamed.json'.");
    const std::vector<std::string> unnamed = PointNames(nlohmann::json::parse(folder.Read("nonamed.json")));
    EXPECT_EQ(std::find(unnamed.begin(), unnamed.end(), "Preset load"), unnamed.end());

    EXPECT_EQ(Run("perf clean_named_dps"), "");
    EXPECT_EQ(Run("perf get_named_dp_value \"Preset load\""), "null");
}

TEST_F(ConsolePerf, ARecordingNamedOnTheConsoleNamesTheReport)
{
    const ScopedWorkingFolder folder;
    // Quoted, so that both words reach the recorder as one name. It must then appear in the report
    // in place of the default.
    EXPECT_EQ(Run("perf start \"Mucho Bello\""), "Started recording performance statistics.");
    Run("perf stop");
    Run("perf dump named.json");
    EXPECT_EQ(nlohmann::json::parse(folder.Read("named.json"))["testSuites"][0]["tests"][0]["name"], "Mucho Bello");
}

// A report that the recorder refuses or cannot write is said so, not announced as written.
TEST_F(ConsolePerf, AReportThatCannotBeWrittenIsAnError)
{
    const ScopedWorkingFolder folder;
    // An absolute path in the system's temporary folder, not a name relative to the working
    // folder.
    const std::string outside = std::filesystem::temp_directory_path().string() + "/orvex-perf-outside.json";
    // A file left there by an earlier run would make the last check fail although nothing was
    // written this time.
    std::filesystem::remove(outside);
    struct Case {
        std::string path;
        bool written;
    };
    // Three ways to miss the working folder or a writable place in it: an absolute path, a step up
    // with "..", and a subfolder that does not exist. The plain name at the end shows that the
    // same commands do write when the path is acceptable.
    const std::vector<Case> cases = {
        {outside, false}, {"../escaped.json", false}, {"missing-folder/report.json", false}, {"kept.json", true}};
    for (const Case& item : cases) {
        // Each case gets a finished recording of its own, so a refusal is down to the path and
        // does not depend on the dump before it.
        Run("perf start");
        Run("perf stop");
        const std::string reply = Run("perf dump " + item.path);
        if (item.written) {
            EXPECT_EQ(reply, "Dumped performance statistics to file '" + item.path + "'.");
            EXPECT_TRUE(folder.Exists(item.path));
        } else {
            EXPECT_EQ(reply, "Error: could not write performance statistics to file '" + item.path + "'.");
        }
    }
    // Checks the disk as well as the reply: an error message alone would not prove that the file
    // was not written.
    EXPECT_FALSE(std::filesystem::exists(outside));
}

// The replies match those of the ConsoleGui test with its builder taken away, but here they come
// through a real controller's console for which no GUI has been made.
TEST_F(ConsolePerf, BeforeAnyGuiTheGuiCommandsRefuse)
{
    EXPECT_EQ(Run("click X"), "Error: UIBuilder not ready yet");
    EXPECT_EQ(Run("signal S X"), "Error: BaseController or UIBuilder not ready yet");
    EXPECT_EQ(Run("mouse down Cutoff"), "Error: Component doesn't exist Cutoff");
}

} // namespace

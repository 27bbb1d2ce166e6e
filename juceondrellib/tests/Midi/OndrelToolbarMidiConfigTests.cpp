// The MIDI configuration toolbar: the name display and the published
// assignment records, the menu with its enabled states, ticks and lists,
// the save popup and its questions, delete, the unsaved-changes warning,
// import and export, the fallback signal and the build errors, over the
// store's real files in a temporary folder.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "ComboboxTestSupport.h"
#include "GuiTestSupport.h"
#include "LogLines.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/MidiAssignmentRecord.h"
#include "Midi/MidiListTestSupport.h"
#include "Midi/MidiTestSupport.h"
#include "Midi/OndrelToolbarMidiConfig.h"
#include "Utils/FileDialogRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/lists/Combobox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace juce {
// JUCE's own pump of one queued message (its Linux message loop).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace ToolbarMidiConfigTest {

// Runs queued messages until done holds or the deadline (a hang bound) passes.
template <typename Done>
void PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    // The steady clock does not jump when the system time is set, so the bound holds. Running into
    // it is not reported here: callers check their condition again after the call.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before each message, so pumping stops right after the one that
    // fulfils it and later messages stay queued. The short sleep on an empty queue keeps the wait
    // from spinning.
    while (!done() && std::chrono::steady_clock::now() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

using MidiTest::HasLine;
using MidiTest::MakeConfig;
using Ondrel::JuceOndrelLib::FileDialogRunner;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::MidiAssignmentRecord;
using Ondrel::JuceOndrelLib::OndrelToolbarMidiConfig;
using Ondrel::JuceOndrelLib::TextBox;
using OrvexTest::FakeParameter;
using OrvexTest::MenuRecorder;

// The learn store whose assignment-change parameter is the fake parameter 0.
class ToolbarStore : public MidiTest::LearnStore {
public:
    // Overrides the 9001 of LearnStore, because the bench has no such parameter. With 0 the
    // records arrive at the first fake parameter, where TakeRecords expects them.
    uint32_t GetAssignmentChangedParamId() override { return 0; }
    std::string GetParamName(uint32_t paramId) override { return "Param " + std::to_string(paramId); }
    // With failSaves set the base class is not called at all, so the save reports failure and
    // writes nothing, while the configurations in memory stay as they are.
    bool SaveAllMIDIConfigs() override { return failSaves ? false : LearnStore::SaveAllMIDIConfigs(); }
    bool failSaves = false;
};

// A base class of the bench and not a member, so that the store is already constructed when
// FakeBuilder receives its address. The folder is declared before the store and therefore outlives
// it.
struct StoreHolder {
    StoreHolder()
    {
        Ondrel::JuceOndrelLib::MidiConfigManager::FilePaths paths;
        paths.factoryFile = folder.Path() + "/resources/plugin.prefmidi.xml";
        paths.userFile = folder.Path() + "/tmp/plugin.prefmidi.xml";
        paths.userFallbackFile = folder.Path() + "/tmp/controllers.prefmidi.xml";
        // Both user files go into this folder, so it has to exist before a test triggers a save.
        std::filesystem::create_directories(folder.Path() + "/tmp");
        store.SetFilePaths(paths);
    }
    TemporaryFolder folder;
    ToolbarStore store;
};

// EXTENSION stands directly behind the last attribute, so its replacement must bring its own
// leading space. Replacing it with an empty string leaves an element without the attribute.
const std::string kToolbarXml =
    "<toolbar_midiconfig title='Toolbar' x='0' y='0' w='300' h='30'EXTENSION>"
    "<button title='Toolbar_MidiConfig_MidiMenu' x='0' y='0' w='60' h='30'/>"
    "<label title='Toolbar_MidiConfig_ConfigName' x='70' y='0' w='200' h='30'/></toolbar_midiconfig>";
// LABEL is filled in by Build. The search is case-sensitive, so the word "Label" in the title and
// the tag name are not hit. The popup starts hidden, which lets tests tell when it was opened.
const std::string kSavePopupXml =
    "<smartcomponent title='MidiSavePopup' x='0' y='40' w='300' h='150' hide='1'>"
    "<label title='MidiConfig_Save Title' x='0' y='0' w='300' h='20' text='Save Config'/>"
    "<label title='Save MidiConfig Name Label' x='0' y='20' w='300' h='20' text='LABEL'/>"
    "<textbox title='Save MidiConfig Name Editor' x='0' y='50' w='300' h='24' editable='true'/>"
    "<button title='MidiConfig Save Buttons Ok' x='0' y='120' w='60' h='20'/>"
    "<button title='MidiConfig Save Buttons Cancel' x='100' y='120' w='60' h='20'/>"
    "<button title='MidiConfig Save Buttons Discard' x='200' y='120' w='60' h='20'/></smartcomponent>";
// The button titles end in 1 to 3, which Answer relies on when it builds a name from its index.
const std::string kMessageXml =
    "<message-popup title='MidiDeletePopup MessagePopup' x='0' y='200' w='300' h='150' hide='1'>"
    "<label title='MidiDeletePopup MessagePopup Title' x='0' y='0' w='300' h='20'/>"
    "<label title='MidiDeletePopup MessagePopup Message' x='0' y='30' w='300' h='60'/>"
    "<button title='MidiDeletePopup MessagePopup Buttons 1' x='0' y='120' w='60' h='20'/>"
    "<button title='MidiDeletePopup MessagePopup Buttons 2' x='100' y='120' w='60' h='20'/>"
    "<button title='MidiDeletePopup MessagePopup Buttons 3' x='200' y='120' w='60' h='20'/></message-popup>";

// Only the first occurrence is replaced, and a text without the searched part comes back
// unchanged. A misspelt placeholder therefore raises no error here.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The toolbar with its popups over the store; parameter 0 is the record parameter, 1..9 plain ones.
class ToolbarBench : public StoreHolder, private OrvexTest::RootHolder, public OrvexTest::FakeBuilder {
public:
    // Base classes are constructed in the order of the class head: the store, then the root
    // component, then the builder that takes pointers to both. Changing that order would hand the
    // builder objects that do not exist yet.
    ToolbarBench() : RootHolder(400, 400), FakeBuilder(nullptr, mRoot.get(), 0, &store)
    {
        // The position in the list is the parameter id. This entry must stay first to match
        // ToolbarStore's assignment-change id 0; the loop then gives ids 1 to 9 the names "Param
        // 1" to "Param 9".
        mParameters.push_back(FakeParameter{"ParamIdMidiAssignmentChanged"});
        for (int id = 1; id < 10; ++id)
            mParameters.push_back(FakeParameter{"Param " + std::to_string(id)});
    }
    // The factory configurations "Generic", "Empty", "Clavero", "Other" and the user "Mine" (CC 74 ch 0 -> 1, CC 2 ch 3 -> 2).
    void StoreConfigs()
    {
        for (const char* name : {"Generic", "Empty", "Clavero", "Other"})
            MidiTest::Store(store, MakeConfig(name, true));
        MidiTest::Store(store, MakeConfig("Mine", false, {{74, 0, 1}, {2, 3, 2}}));
        store.GetWorkingConfig(false);
    }
    // The arguments swap single parts of the interface, so a test can leave out the extension, the
    // label text or the message popup, or append another widget, with the rest unchanged.
    bool Build(const std::string& extension = " extension='midicfg'", const std::string& label = "Name",
               const std::string& message = kMessageXml, const std::string& extra = {})
    {
        const std::string body = Replace(toolbarXml, "EXTENSION", extension) +
                                 Replace(kSavePopupXml, "LABEL", label) + message + extra;
        const std::string path = resources.Write("gui.xml", OrvexTest::GuiFile("<components x='0' y='0'>" + body + "</components>"));
        // On failure the toolbar and popup pointers are not set, and Error gives the reason. Tests
        // that go on to use the toolbar therefore assert the result first.
        if (!BuildUI(path, "", "", false, nullptr))
            return false;
        // The cast gives null if the component of that name has another type, which the return
        // value below reports as a failed build.
        toolbar = dynamic_cast<OndrelToolbarMidiConfig*>(Shared().mComponents.at("Toolbar"));
        popup = dynamic_cast<MessagePopup*>(Shared().mComponents.at("MidiDeletePopup MessagePopup"));
        return toolbar != nullptr && popup != nullptr;
    }
    std::string Error() const { return GetLastError(); }
    std::string Display() { return Shared().mComponents.at("Toolbar_MidiConfig_ConfigName")->GetText(); }
    // Needs a successful Build, since it goes through the toolbar pointer.
    TextBox& Editor() { return *toolbar->GetNameEditor(); }
    void Click(const std::string& name)
    {
        // The toolbar's handler is called directly, without a real mouse event passing through
        // JUCE. Whatever it does at once is finished when Click returns; what it queues still
        // needs PumpUntil. Buttons of the message popup are pressed through Answer instead.
        auto* component = Shared().mComponents.at(name);
        toolbar->onSmartComponentClicked(component, SmartComponentEvent(*component));
    }
    static juce::MouseEvent SmartComponentEvent(juce::Component& c)
    {
        return Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent::MakeSyntheticMouseEvent(c);
    }
    // Clicks the message popup's button (index from 0).
    void Answer(int index)
    {
        // Index 0 presses "Buttons 1". The meaning of an index depends on the question: 1 is
        // "Discard" among the three choices of the unsaved-changes warning but "Cancel" for
        // delete.
        popup->OnButtonClicked(Shared().mComponents.at("MidiDeletePopup MessagePopup Buttons " + std::to_string(index + 1)));
    }
    std::vector<std::string> ButtonTexts()
    {
        std::vector<std::string> texts;
        // The popup has three buttons in the XML, and a question with two choices hides the spare
        // one. Skipping hidden buttons gives {"Ok", "Cancel"} there, with no leftover third text.
        for (const auto& button : popup->GetButtons())
            if (button.button != nullptr && button.button->isVisible())
                texts.push_back(button.button->GetText());
        return texts;
    }
    std::string PopupTitle() { return popup->GetTitleComponent()->GetText(); }
    std::string PopupMessage() { return popup->GetMessageComponent()->GetText(); }
    // The records written to parameter 0, decoded.
    std::vector<MidiAssignmentRecord> TakeRecords()
    {
        std::vector<MidiAssignmentRecord> records;
        for (const auto& [id, bytes] : Calls().data) {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(bytes.size(), MidiAssignmentRecord::kSize);
            // The size check above does not end the function, because a fatal assertion cannot be
            // used where a value is returned. This test keeps FromBytes from reading past the end
            // of a block that is too short.
            if (bytes.size() == MidiAssignmentRecord::kSize)
                records.push_back(MidiAssignmentRecord::FromBytes(bytes.data()));
        }
        // Emptying the list makes the next call return only what was written since this one.
        Calls().data.clear();
        return records;
    }

    ResourceFolderFixture resources;
    std::string toolbarXml = kToolbarXml;
    // Both pointers refer to components created by the build and stay null until it succeeds. The
    // bench does not delete them.
    OndrelToolbarMidiConfig* toolbar = nullptr;
    MessagePopup* popup = nullptr;
};

// The fields are parameter, controller, channel, minimum, maximum, relative, fallback. CC 74 on
// channel 0 for parameter 1 reads "1 74 0 0.000000 1.000000 0 0", and comparing such text gives
// readable failures.
std::string Describe(const MidiAssignmentRecord& r)
{
    return std::to_string(r.paramId) + " " + std::to_string(r.controller) + " " + std::to_string(r.channel) + " " +
           std::to_string(r.min) + " " + std::to_string(r.max) + " " + std::to_string(r.relative) + " " +
           std::to_string(r.fallback);
}

// Starts each test with the user configuration "Mine" current, unmodified and shown by a built
// toolbar. The log is declared before the bench, so it already listens while the bench is set up
// and built.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("internal", CLog::kAssert);
        bench.StoreConfigs();
        // Chosen before the build, because building is what first shows the name and publishes its
        // assignments.
        bench.store.SetCurrentMidiConfigName({"Mine", false});
        ASSERT_TRUE(bench.Build()) << bench.Error();
        // Throws away the records written by the build, so a test sees only those it causes
        // itself.
        bench.TakeRecords();
    }
    // Makes the current configuration modified, as one learn does.
    void Learn(int controller = 20, int channel = 1, unsigned param = 5)
    {
        // The assignment is stored first and then announced with the full range 0 to 1. The
        // defaults, CC 20 on channel 1 for parameter 5, collide with neither assignment of "Mine",
        // so nothing existing is replaced.
        bench.store.SetMIDICCAssigned(param, controller, channel, false, true);
        bench.store.NotifyAssignmentChanged(param, controller, channel, false, 0.0f, 1.0f);
    }
    std::vector<std::string> OpenMenu()
    {
        // A choice given to menus.Answer beforehand is taken while the menu opens, so its command
        // has already run when this returns. Without a prepared answer the menu is only recorded.
        bench.Click("Toolbar_MidiConfig_MidiMenu");
        return menus.Last();
    }

    LogLines log{{"midi", "gui"}};
    ToolbarBench bench;
    MenuRecorder menus;
};

TEST(MidiAssignmentRecordTest, BytesAreLittleEndianWithZeroPadding)
{
    MidiAssignmentRecord record{7, 74, 3, 0.25f, 0.75f, true, 1};
    const auto bytes = record.ToBytes();
    // The three integers take four bytes each from offset 0, the two floats fill 12 to 19, and the
    // flags follow at 20 and 21. Bytes 22 and 23 are padding and must be zero so that equal
    // records give equal bytes.
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[4], 74);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[20], 1);
    EXPECT_EQ(bytes[21], 1);
    EXPECT_EQ(bytes[22], 0);
    EXPECT_EQ(bytes[23], 0);
    EXPECT_EQ(Describe(MidiAssignmentRecord::FromBytes(bytes.data())), Describe(record));
    // An empty record uses -1 for parameter, controller and channel with the full range. Reading
    // it back shows that negative numbers survive the trip through bytes.
    const auto none = MidiAssignmentRecord{}.ToBytes();
    EXPECT_EQ(Describe(MidiAssignmentRecord::FromBytes(none.data())), "-1 -1 -1 0.000000 1.000000 0 0");
}

TEST_F(ToolbarTest, BuildingShowsTheNamePublishesEveryAssignmentAndRegistersTheSignals)
{
    EXPECT_EQ(bench.Display(), "Mine");
    // Rebuild to see the records of the build itself.
    ToolbarBench fresh;
    // SetUp has already discarded the records of its own build, so a second bench with its own
    // store and folder is built here.
    fresh.StoreConfigs();
    fresh.store.SetCurrentMidiConfigName({"Mine", false});
    MidiTest::RecordingListener listener;
    // Added before the build, since the "config" notification looked for below is sent during it.
    fresh.store.AddListener(&listener);
    ASSERT_TRUE(fresh.Build()) << fresh.Error();
    std::vector<std::string> records;
    for (const auto& record : fresh.TakeRecords())
        records.push_back(Describe(record));
    // Controller outer, channel inner: CC 2 before CC 74.
    EXPECT_EQ(records, (std::vector<std::string>{"2 2 3 0.000000 1.000000 0 0", "1 74 0 0.000000 1.000000 0 0"}));
    EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), "config"), listener.events.end());
    // The listener is declared after the bench and destroyed before it, so it is removed while the
    // store could still call it.
    fresh.store.RemoveListener(&listener);

    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    EXPECT_TRUE(bench.toolbar->GetSignal("ShowHideFader", info));
    EXPECT_TRUE(bench.toolbar->GetSignal("ShowHideMidiAssign", info));

    Learn();
    // The star marks unsaved changes; the name held by the store does not contain it.
    EXPECT_EQ(bench.Display(), "Mine*");
}

TEST_F(ToolbarTest, TheMenuListsItsCommandsAndLogsTheAssignments)
{
    const auto menu = OpenMenu();
    // Entries read "id:text", with "off" for disabled and "tick" for the current one; "H:" is a
    // header and "---" a separator. Configuration ids start at 100 and run on across both
    // sections, so "Mine" gets 102. The stored "Clavero" and "Other" have no entry. Saving is off
    // because nothing is modified, and the reset is off because no default is remembered.
    const std::vector<std::string> expected{
        "H:MIDI Controller Configs", "1:Save Current Config As... ", "2:Save Current Config off",
        "3:Delete Current Config",   "---",                          "4:Set User Config As Default",
        "5:Reset Factory Default Config off", "---",                  "6:Import Config",
        "7:Export Current Config",   "---",                          "H:Factory",
        "100:Generic (default)",     "101:Empty",                    "H:User",
        "102:Mine tick"};
    EXPECT_EQ(menu, expected);
    // The names come from ToolbarStore::GetParamName and the channel is printed as stored, counted
    // from 0.
    EXPECT_TRUE(HasLine(log, "midi", CLog::kNotice, "[Current midi config] CC2-Ch3:Param 2"));
    EXPECT_TRUE(HasLine(log, "midi", CLog::kNotice, "[Current midi config] CC74-Ch0:Param 1"));

    Learn();
    // Index 2 is the save command: the header at 0 counts as an entry.
    EXPECT_EQ(OpenMenu()[2], "2:Save Current Config") << "a modified saved user config can be saved";
}

TEST_F(ToolbarTest, AFactoryOrUnstoredConfigCannotBeSavedOrDeleted)
{
    // A factory configuration can be neither saved in place, deleted nor made the user default.
    // Exporting it stays possible.
    bench.store.SetCurrentMidiConfigName({"Generic", true});
    auto menu = OpenMenu();
    EXPECT_EQ(menu[2], "2:Save Current Config off");
    EXPECT_EQ(menu[3], "3:Delete Current Config off");
    EXPECT_EQ(menu[5], "4:Set User Config As Default off");
    EXPECT_EQ(menu[9], "7:Export Current Config");
    EXPECT_EQ(menu[12], "100:Generic (default) tick");

    // A user configuration the store does not list counts as not saved, even modified.
    Learn();
    ASSERT_FALSE(bench.store.GetWorkingConfig(false).mIsFactory);
    ASSERT_FALSE(bench.store.ConfigExists({bench.store.GetCurrentMidiConfigName(), false}));
    menu = OpenMenu();
    EXPECT_EQ(menu[2], "2:Save Current Config off");
    EXPECT_EQ(menu[3], "3:Delete Current Config off");
}

TEST_F(ToolbarTest, ListsTickTheCurrentSectionAndMarkTheRememberedDefault)
{
    // "Generic" also a user configuration: ticked only in the current configuration's section.
    MidiTest::Store(bench.store, MakeConfig("Generic", false));
    bench.store.SetCurrentMidiConfigName({"Generic", false});
    // Remembering a name moves the "(default)" mark from the factory entry to the user entry,
    // though both are called "Generic". It also enables the reset command, which was off in the
    // plain menu.
    bench.store.mControllerDefaultConfigNames[0] = "Generic";
    const auto menu = OpenMenu();
    // The first eleven entries are commands, headers and separators, so the list starts at the
    // "Factory" header.
    const std::vector<std::string> lists(menu.begin() + 11, menu.end());
    EXPECT_EQ(lists, (std::vector<std::string>{"H:Factory", "100:Generic", "101:Empty", "H:User", "102:Mine",
                                               "103:Generic (default) tick"}));
    EXPECT_EQ(menu[5], "4:Set User Config As Default off") << "already the default";
    EXPECT_EQ(menu[6], "5:Reset Factory Default Config");

    // Reset forgets it and saves the files.
    menus.Answer(OndrelToolbarMidiConfig::kResetDefault);
    OpenMenu();
    // An empty name means that no default is remembered.
    EXPECT_TRUE(bench.store.mControllerDefaultConfigNames[0].empty());
    EXPECT_TRUE(std::filesystem::exists(bench.store.GetUserMidiConfigPath()));
}

TEST_F(ToolbarTest, NoHeaderForAnEmptyPartAndAHeaderForUnlistedFactoryConfigs)
{
    ToolbarBench other;
    // "Other" is a factory configuration the menu does not list, so the header appears with
    // nothing below it. The store has no user configuration at all, and then that header is left
    // out.
    MidiTest::Store(other.store, MakeConfig("Other", true));
    ASSERT_TRUE(other.Build()) << other.Error();
    other.Click("Toolbar_MidiConfig_MidiMenu");
    // The fixture's recorder also catches the menu of this second toolbar.
    const auto menu = menus.Last();
    EXPECT_EQ(menu.back(), "H:Factory");
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "H:User"), 0);
}

TEST_F(ToolbarTest, ChoosingAConfigSelectsItAndRepublishes)
{
    menus.Answer(101); // "Empty"
    OpenMenu();
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Empty");
    EXPECT_EQ(bench.Display(), "Empty");
    std::vector<std::string> records;
    for (const auto& record : bench.TakeRecords())
        records.push_back(Describe(record));
    // The removals of "Mine" then the closing record for every widget; "Empty" has none.
    EXPECT_EQ(records, (std::vector<std::string>{"2 -1 -1 0.000000 1.000000 0 0", "1 -1 -1 0.000000 1.000000 0 0",
                                                 "-1 -1 -1 0.000000 1.000000 0 0"}));
}

TEST_F(ToolbarTest, UnsavedChangesAskBeforeAChoiceAndDiscardRunsItAfterThePopupCloses)
{
    Learn();
    menus.Answer(101);
    OpenMenu();
    EXPECT_EQ(bench.PopupMessage(), "Unsaved changes on the current MIDI config will be lost. Would you like to save "
                                    "your current MIDI config?");
    EXPECT_EQ(bench.ButtonTexts(), (std::vector<std::string>{"Save As", "Discard", "Cancel"}));
    EXPECT_TRUE(bench.popup->isVisible());

    // Cancel drops the waiting choice, so it has to be made again below before Discard can be
    // tested.
    bench.Answer(2); // Cancel
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Mine");

    menus.Answer(101);
    OpenMenu();
    bench.Answer(1); // Discard
    EXPECT_FALSE(bench.popup->isVisible());
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Mine") << "queued, not run inside the click";
    // Discard closes the popup and posts the choice to the message queue. No message loop runs in
    // a test, so the queue has to be pumped by hand before the new configuration can be seen.
    PumpUntil([&] { return bench.store.GetCurrentMidiConfigName() == "Empty"; });
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Empty");

    // Modified again, because an unmodified configuration would be left without the question.
    Learn();
    menus.Answer(100);
    OpenMenu();
    bench.Answer(0); // Save As: the save popup opens, the choice is dropped
    EXPECT_TRUE(bench.toolbar->GetSavePopup()->isVisible());
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Empty");
}

TEST_F(ToolbarTest, SaveAsRefusesAnEmptyNameAndAsksBeforeOverwritingAUserConfig)
{
    menus.Answer(OndrelToolbarMidiConfig::kSaveAs);
    OpenMenu();
    ASSERT_TRUE(bench.toolbar->GetSavePopup()->isVisible());
    // The editor starts with the current name, so pressing Ok unchanged means saving over the
    // current configuration.
    EXPECT_EQ(bench.Editor().GetEditor().getText(), "Mine");
    EXPECT_FALSE(bench.Shared().mComponents.at("MidiConfig Save Buttons Discard")->isVisible());

    // The false argument keeps JUCE from sending a text-change message, so only the click on Ok
    // makes the toolbar look at the text.
    bench.Editor().GetEditor().setText("", false);
    bench.Click("MidiConfig Save Buttons Ok");
    auto* label = bench.Shared().mComponents.at("Save MidiConfig Name Label");
    EXPECT_EQ(label->GetText(), "Please enter a name for this config");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(bench.toolbar->GetSavePopup()->isVisible());
    // The name editor takes the keys back at once.
    EXPECT_TRUE(bench.Editor().IsEditing());
    EXPECT_TRUE(bench.toolbar->IsFollowingNameKeys());

    // "Mine" is itself a stored user configuration, so even saving under the current name leads to
    // the question.
    bench.Editor().GetEditor().setText("Mine", false);
    bench.Click("MidiConfig Save Buttons Ok");
    EXPECT_EQ(bench.PopupTitle(), "Save Current Config As... ");
    EXPECT_EQ(bench.PopupMessage(), "This config name is already in use. Overwrite ?");
    EXPECT_EQ(bench.ButtonTexts(), (std::vector<std::string>{"Overwrite", "Cancel"}));
    bench.Answer(1);
    EXPECT_TRUE(bench.toolbar->GetSavePopup()->isVisible()) << "Cancel keeps the save popup";
    // Once the question has closed, the name editor takes the keys again.
    bench.Editor().SetEditing(false);
    PumpUntil([&] { return bench.Editor().IsEditing(); });
    EXPECT_TRUE(bench.Editor().IsEditing());

    bench.Click("MidiConfig Save Buttons Ok");
    bench.Answer(0);
    EXPECT_FALSE(bench.toolbar->GetSavePopup()->isVisible());
    // No earlier step of this test saves, so the file can only come from the confirmed overwrite.
    EXPECT_TRUE(std::filesystem::exists(bench.store.GetUserMidiConfigPath()));
}

TEST_F(ToolbarTest, SaveAsUnderAFactoryNameOrALongNameStoresAUserConfig)
{
    bench.toolbar->OpenSavePopup();
    // The store holds "Clavero" only as a factory configuration. Name and factory flag together
    // identify an entry, so the user one is added beside it and nothing is overwritten.
    bench.Editor().GetEditor().setText("Clavero", false);
    bench.Click("MidiConfig Save Buttons Ok");
    EXPECT_FALSE(bench.popup->isVisible()) << "factory names are not asked about";
    EXPECT_TRUE(bench.store.ConfigExists({"Clavero", false}));
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Clavero");
    EXPECT_FALSE(bench.store.GetWorkingConfig(false).mIsFactory);
    const std::string text = TemporaryFolder::ReadFile(bench.store.GetUserMidiConfigPath());
    EXPECT_NE(text.find("Clavero"), std::string::npos) << text;

    const std::string longName(200, 'n');
    bench.toolbar->OpenSavePopup();
    bench.Editor().GetEditor().setText(longName, false);
    // The return key in the editor takes the same way as the Ok button.
    bench.toolbar->textEditorReturnKeyPressed(bench.Editor().GetEditor());
    // Stored, selected and shown under its first 127 bytes: under the full
    // text the store would not find it again and another one would become current.
    const std::string stored = longName.substr(0, 127);
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), stored);
    EXPECT_EQ(bench.store.GetWorkingConfig(false).mName, stored);
    EXPECT_TRUE(bench.store.ConfigExists({stored, false}));
    // Counted after the first save under the long name. The second save is cut to the same 127
    // bytes, finds that entry and asks, so after overwriting the number must be unchanged.
    const auto count = bench.store.GetConfigCount();
    bench.toolbar->OpenSavePopup();
    bench.Editor().GetEditor().setText(longName, false);
    bench.toolbar->SaveCurrentConfig_Ok();
    EXPECT_EQ(bench.PopupMessage(), "This config name is already in use. Overwrite ?");
    bench.Answer(0);
    EXPECT_EQ(bench.store.GetConfigCount(), count) << "overwritten, not added again";
}

TEST_F(ToolbarTest, AFailedSaveIsLoggedAndTheConfigStaysCurrent)
{
    // Only writing the files fails. Storing and selecting in memory happen regardless, so the new
    // name is current and shown even though the error is logged.
    bench.store.failSaves = true;
    bench.toolbar->OpenSavePopup();
    bench.Editor().GetEditor().setText("New one", false);
    bench.Click("MidiConfig Save Buttons Ok");
    EXPECT_TRUE(HasLine(log, "gui", CLog::kError, "Cannot save MIDI configs"));
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "New one");
    EXPECT_EQ(bench.Display(), "New one");
}

TEST_F(ToolbarTest, CancelAndEscapeCloseTheSavePopupWithoutSaving)
{
    bench.toolbar->OpenSavePopup();
    EXPECT_TRUE(bench.Editor().IsEditing()) << "the name editor edits as the popup opens";
    EXPECT_TRUE(bench.toolbar->IsFollowingNameKeys());
    bench.Click("MidiConfig Save Buttons Cancel");
    EXPECT_FALSE(bench.toolbar->GetSavePopup()->isVisible());
    EXPECT_FALSE(bench.toolbar->IsFollowingNameKeys());
    // Closing empties the editor; OpenSavePopup fills in the name again the next time.
    EXPECT_EQ(bench.Editor().GetEditor().getText(), "");

    bench.toolbar->OpenSavePopup();
    bench.toolbar->textEditorEscapeKeyPressed(bench.Editor().GetEditor());
    EXPECT_FALSE(bench.toolbar->GetSavePopup()->isVisible());
    // Nothing else in this test saves, so a missing user file shows that neither way of closing
    // wrote one.
    EXPECT_FALSE(std::filesystem::exists(bench.store.GetUserMidiConfigPath()));
}

TEST_F(ToolbarTest, DeleteAsksThenLeavesTheControllerDefaultCurrent)
{
    menus.Answer(OndrelToolbarMidiConfig::kDelete);
    OpenMenu();
    EXPECT_EQ(bench.PopupTitle(), "Delete Current Config");
    EXPECT_EQ(bench.PopupMessage(), "Are you sure you want to delete this config?");
    EXPECT_EQ(bench.ButtonTexts(), (std::vector<std::string>{"Ok", "Cancel"}));
    // Answer 1 is Cancel, and the configuration must still be there afterwards.
    bench.Answer(1);
    EXPECT_TRUE(bench.store.ConfigExists({"Mine", false}));

    menus.Answer(OndrelToolbarMidiConfig::kDelete);
    OpenMenu();
    bench.Answer(0);
    EXPECT_FALSE(bench.store.ConfigExists({"Mine", false}));
    // With nothing remembered for the controller, the factory configuration of its layout takes
    // over.
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Generic") << "no remembered user config: the layout's";
    EXPECT_TRUE(std::filesystem::exists(bench.store.GetUserMidiConfigPath()));

    // With a remembered user configuration, that one.
    MidiTest::Store(bench.store, MakeConfig("Kept", false));
    MidiTest::Store(bench.store, MakeConfig("Gone", false));
    // "Mine" was deleted above, so "Kept" and "Gone" are the user configurations left. Deleting
    // "Gone" must lead to the remembered "Kept" and not to "Generic" as before.
    bench.store.mControllerDefaultConfigNames[0] = "Kept";
    bench.store.SetCurrentMidiConfigName({"Gone", false});
    menus.Answer(OndrelToolbarMidiConfig::kDelete);
    OpenMenu();
    bench.Answer(0);
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Kept");
}

TEST_F(ToolbarTest, ImportChoosesAFileAndMakesItsConfigCurrent)
{
    const std::string path = bench.folder.WriteFile(
        "in.midicfg", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><midiconfig name=\"Imported\">"
                      "</midiconfig></rootnode>\n");
    std::vector<FileDialogRunner::Request> requests;
    // Takes the place of the real file dialog until the end of the test and answers at once. The
    // import is therefore complete when OpenMenu returns, and no pumping is needed.
    FileDialogRunner::ScopedShower shower([&](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
        requests.push_back(request);
        done(juce::Array<juce::File>{juce::File(path)});
    });
    menus.Answer(OndrelToolbarMidiConfig::kImport);
    OpenMenu();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Import MIDI Configuration File ");
    EXPECT_EQ(requests[0].patterns, "*.midicfg");
    // The name comes from the attribute inside the file; the file itself is called "in".
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Imported");
    EXPECT_EQ(bench.Display(), "Imported");
}

TEST_F(ToolbarTest, ExportWritesUnderTheChosenNameAndRemembersTheFolder)
{
    // The target is named differently from the current configuration "Mine", so finding "Chosen"
    // in the written text shows that the exported name follows the file.
    const std::string target = bench.folder.Path() + "/out/Chosen.midicfg";
    std::filesystem::create_directories(bench.folder.Path() + "/out");
    // The existing content makes this an overwrite; the search for "Chosen" below would fail if
    // the old text were still there.
    bench.folder.WriteFile("out/Chosen.midicfg", "old");
    std::vector<FileDialogRunner::Request> requests;
    FileDialogRunner::ScopedShower shower([&](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
        requests.push_back(request);
        done(juce::Array<juce::File>{juce::File(target)});
    });
    menus.Answer(OndrelToolbarMidiConfig::kExport);
    OpenMenu();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Export MIDI Configuration");
    EXPECT_EQ(requests[0].start.getFileName().toStdString(), "Mine.midicfg");
    // The flags are a bit set, so only this one bit is tested.
    EXPECT_TRUE(requests[0].flags & juce::FileBrowserComponent::warnAboutOverwriting);
    const std::string text = TemporaryFolder::ReadFile(target);
    EXPECT_NE(text.find("Chosen"), std::string::npos) << text;
    EXPECT_EQ(bench.toolbar->GetLastExportFolder().getFullPathName().toStdString(), bench.folder.Path() + "/out");
}

TEST(ToolbarFiles, WithoutAnExtensionThePatternIsAStarAndTheInitialFileEndsInADot)
{
    ToolbarBench bench;
    bench.StoreConfigs();
    bench.store.SetCurrentMidiConfigName({"Mine", false});
    // An empty replacement removes the extension attribute from the toolbar element.
    ASSERT_TRUE(bench.Build("")) << bench.Error();
    std::vector<FileDialogRunner::Request> requests;
    FileDialogRunner::ScopedShower shower([&](const FileDialogRunner::Request& request, FileDialogRunner::Callback done) {
        requests.push_back(request);
        // An empty list of files is how the dialog reports that it was cancelled.
        done({});
    });
    bench.toolbar->ExportCurrentConfig();
    bench.toolbar->ImportConfig();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].patterns, "*");
    // The proposed file name is the configuration name, a dot and the extension; with no
    // extension, "Mine" and the dot remain.
    EXPECT_EQ(requests[0].start.getFileName().toStdString(), "Mine.");
    EXPECT_EQ(requests[1].patterns, "*");
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(), "Mine") << "cancelled: nothing happens";
}

TEST_F(ToolbarTest, TheFallbackNameDecidesTheFaderSignal)
{
    std::vector<int> emitted;
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(bench.toolbar->GetSignal("ShowHideFader", info));
    // GetSignal hands the signal over inside a general value, so the cast has to name its type, a
    // signal taking one int.
    auto* signal = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void(int)>*>(info.value);
    auto connection = signal->connect([&](int value) { emitted.push_back(value); });
    for (const char* name : {"Petrel", "Petrel mkII", "Petrel 3", "Clavero mk3"}) {
        // The last argument puts the configuration into the fallback list, which the store keeps
        // apart from the normal one. The name selected next is looked for there.
        MidiTest::Store(bench.store, MakeConfig(name, true), true);
        // The store tells its listeners.
        bench.store.SetCurrentFallbackMidiConfigName(std::string(name));
        EXPECT_TRUE(HasLine(log, "midi", CLog::kNotice, std::string("FallbackConfigLoaded ") + name)) << name;
    }
    // One value per name, in the order of the loop: "Petrel" and "Petrel mkII" give 0, "Petrel 3"
    // and "Clavero mk3" give 1.
    EXPECT_EQ(emitted, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(ToolbarTest, AClickFromAStrangerIsLoggedAndIgnored)
{
    // The message popup exists in the interface but is none of the widgets whose clicks the
    // toolbar handles itself. The click has to end in the log, with no menu opened.
    bench.Click("MidiDeletePopup MessagePopup");
    EXPECT_TRUE(HasLine(log, "gui", CLog::kError,
                        "Condition failed  => false\nin file : OndrelToolbarMidiConfig:288\nOndrelToolbarMidiConfig:288 "
                        "[onSmartComponentClicked] No widgets contains the event"));
    EXPECT_TRUE(menus.Menus().empty());
}

// The controller names as the box lists them: the ten placed first, in another order, and others.
const std::vector<std::string> kControllerValues{
    "Petrel", "Wrenlet", "Factory", "Clavero mk3", "Generic MIDI Controller", "Clavero mkII", "Clavero",
    "Clavero Essential mk3", "Clavero Essential", "Petrel 3", "Petrel mkII", "Atelier"};

// The toolbar with a controller box over a parameter of those values.
struct ControllerBoxBench : ToolbarBench {
    explicit ControllerBoxBench(std::vector<std::string> values)
    {
        mParameters.push_back(FakeParameter{"Controllers", std::move(values)});
    }
    bool Build()
    {
        return ToolbarBench::Build(" extension='x'", "Name", kMessageXml,
                                   "<combobox title='Midi_Settings_Select_MidiController' x='0' y='380' w='100' "
                                   "h='20' param='Controllers'/>");
    }
    Ondrel::JuceOndrelLib::Combobox& Box()
    {
        // Casting to a reference throws if the component is not a combobox, so a wrong widget ends
        // the test here.
        return dynamic_cast<Ondrel::JuceOndrelLib::Combobox&>(*Shared().mComponents.at("Midi_Settings_Select_MidiController"));
    }
};

TEST(ToolbarControllerBox, TheTenControllerNamesComeFirstInTheirOrder)
{
    ControllerBoxBench bench(kControllerValues);
    ASSERT_TRUE(bench.Build()) << bench.Error();
    // Maps each display slot to the index of a parameter value. "Generic MIDI Controller" is shown
    // first but has index 4 in the values, so slot 0 holds 4, and slot 1 holds 3 for "Clavero
    // mk3".
    const auto& order = bench.Box().GetDisplayToParam();
    // The loop below reads this many slots, so a shorter list has to stop the test.
    ASSERT_GE(order.size(), kControllerValues.size());
    std::vector<std::string> shown;
    for (std::size_t slot = 0; slot < kControllerValues.size(); ++slot)
        shown.push_back(kControllerValues[order[slot]]);
    // The ten, then the positions from 10 on (the values there, whatever they are).
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 10),
              (std::vector<std::string>{"Generic MIDI Controller", "Clavero mk3", "Clavero mkII", "Clavero",
                                        "Clavero Essential mk3", "Clavero Essential", "Petrel 3", "Petrel mkII",
                                        "Petrel", "Wrenlet"}));
    EXPECT_EQ(order[10], 10u);
    EXPECT_EQ(order[11], 11u);
    EXPECT_FALSE(bench.Box().mShowPopup) << "the toolbar opens the box's menu itself";
}

TEST(ToolbarControllerBox, AnEffectProductKeepsTheBoxsOrder)
{
    // Catalogue type 9 is an effect; this instrument's own type orders the box.
    EXPECT_TRUE(OndrelToolbarMidiConfig::ControllerDisplayOrder(kControllerValues, 9).empty());
    const std::vector<int> own = OndrelToolbarMidiConfig::ControllerDisplayOrder(
        kControllerValues, Ondrel::InstrumentCatalogue::OwnCatalogueType());
    // Asserted because the next line reads slot 1.
    ASSERT_EQ(own.size(), kControllerValues.size());
    EXPECT_EQ(kControllerValues[static_cast<std::size_t>(own[1])], "Clavero mk3");
    // A single value leaves nothing to arrange, so it gives an empty result and no complaint about
    // the missing names.
    EXPECT_TRUE(OndrelToolbarMidiConfig::ControllerDisplayOrder({"Petrel"}, 0).empty());
}

TEST(ToolbarControllerBox, AMissingNameFailsTheBuildAndOneValueKeepsTheOrder)
{
    std::vector<std::string> values = kControllerValues;
    // One of the ten expected names is gone while several values remain. That fails the build, and
    // the error has to say which name was not found.
    values.erase(values.begin() + 3); // "Clavero mk3"
    ControllerBoxBench missing(values);
    EXPECT_FALSE(missing.Build());
    EXPECT_NE(missing.Error().find("The MIDI Controller expected name Clavero mk3 defined in MidiAssignmentManager "
                                   "has not been found on controllers.pref.xml"),
              std::string::npos)
        << missing.Error();

    ControllerBoxBench one({"Petrel"});
    ASSERT_TRUE(one.Build()) << one.Error();
    // The only value keeps index 0, and the build succeeds although the other expected names are
    // missing.
    EXPECT_EQ(one.Box().GetDisplayToParam().front(), 0u);
}

TEST(ToolbarControllerBox, AClickAsksFirstWhenModifiedThenTheChoiceSelectsTheControllersConfig)
{
    ControllerBoxBench bench(kControllerValues);
    bench.StoreConfigs();
    MidiTest::Store(bench.store, MakeConfig("Petrel 3", true));
    bench.store.SetCurrentMidiConfigName({"Mine", false});
    ASSERT_TRUE(bench.Build()) << bench.Error();
    MenuRecorder menus;
    // Set directly, since the warning depends only on the working configuration counting as
    // modified.
    bench.store.GetWorkingConfig(false).mModified = true;
    bench.Click("Midi_Settings_Select_MidiController");
    EXPECT_TRUE(menus.Menus().empty()) << "the warning comes first";
    ASSERT_TRUE(bench.popup->isVisible());
    // Prepared before Discard, because the menu opens later, from a queued message, and needs its
    // answer at that moment.
    menus.Answer(1); // the box's first slot
    bench.Answer(1); // Discard
    // Opening the box's menu is queued like any other choice after Discard, so the queue is pumped
    // until a menu has been recorded.
    PumpUntil([&] { return !menus.Menus().empty(); });
    ASSERT_EQ(menus.Menus().size(), 1u);
    // The store selected the configuration of the controller the box shows: its layout's, none being remembered.
    const std::string shown = bench.Box().GetText();
    // The expected name is worked out from the text the box shows, through the store's own layout
    // table, so the test does not depend on which controller is in the first slot.
    EXPECT_EQ(bench.store.GetCurrentMidiConfigName(),
              Ondrel::JuceOndrelLib::MidiConfigManager::kLayoutNames[static_cast<std::size_t>(
                  Ondrel::JuceOndrelLib::MidiConfigManager::GetControllerLayoutIndex(shown))])
        << shown;
    EXPECT_TRUE(bench.store.GetWorkingConfig(false).mIsFactory);
}

TEST(ToolbarBuild, WithoutItsMenuButtonTheWidgetIsLoggedAndHasNoMenu)
{
    LogLines log{{"gui"}};
    ToolbarBench bench;
    // The menu "button" is a plain label here.
    bench.toolbarXml = Replace(kToolbarXml, "<button title='Toolbar_MidiConfig_MidiMenu'",
                               "<label title='Toolbar_MidiConfig_MidiMenu'");
    ASSERT_TRUE(bench.Build()) << bench.Error();
    EXPECT_EQ(bench.toolbar->GetMenuButton(), nullptr);
    EXPECT_TRUE(HasLine(log, "gui", CLog::kError, "no Button Toolbar_MidiConfig_MidiMenu, the widget has no menu"));
}

TEST(ToolbarBuild, MissingPopupsFailTheBuildAndAMissingLabelAcceptsAnEmptyName)
{
    {
        ToolbarBench bench;
        // The empty third argument leaves the message popup out of the interface. It is required,
        // so the build fails and the error names it, unlike a missing menu button, which is only
        // logged.
        EXPECT_FALSE(bench.Build(" extension='x'", "Name", ""));
        EXPECT_NE(bench.Error().find("MidiDeletePopup MessagePopup"), std::string::npos) << bench.Error();
    }
    {
        ToolbarBench bench;
        bench.StoreConfigs();
        bench.store.SetCurrentMidiConfigName({"Mine", false});
        // An empty label text hides the label; without one an empty name is not refused.
        ASSERT_TRUE(bench.Build(" extension='x'", "")) << bench.Error();
        // The hidden label shows that the empty text was taken as no label.
        EXPECT_FALSE(bench.Shared().mComponents.at("Save MidiConfig Name Label")->isVisible());
    }
}

} // namespace ToolbarMidiConfigTest

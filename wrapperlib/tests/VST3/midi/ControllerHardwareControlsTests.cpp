// The hardware controls the controller reacts to beyond preset browsing: the
// filter panel buttons, the choice of MIDI controller, the part, octave and
// transpose buttons, the display, save and back buttons, the tail rows, and
// the part commands behind them.
#include "ControllerSetterTestSupport.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "GUI/IStandaloneHostListener.h"
#include "GUI/StandalonePortSettings.h"
#include "Mapping/ParamMappingMgr.h"
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "midi/ControllerDefinitionsText.h"
#include "midi/RecordingMidiPort.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::OutputHWManager;
using Ondrel::WrapperLib::AddingOrReplacingPartState;
using Ondrel::WrapperLib::CVE3Browser;
using Ondrel::WrapperLib::ScreenButton;

namespace {

// The keyboard's screen tree, recording the back and screen buttons' events.
class BackRecordingScreens : public Ondrel::WrapperLib::CV3Browser {
public:
    explicit BackRecordingScreens(OutputHWManager& manager) : CV3Browser("B", manager) { SetLoaded(); }
    // Buttons and flags are recorded and reported as handled, so the real screens do not act on
    // them. All other kinds of events go on to CV3Browser.
    bool HandleHardwareEvent(Ondrel::WrapperLib::HardwareEvent& event) override
    {
        if (event.kind == Ondrel::WrapperLib::HardwareEvent::kButton) {
            buttons.push_back(event.button);
            return true;
        }
        if (event.kind != Ondrel::WrapperLib::HardwareEvent::kFlag)
            return CV3Browser::HandleHardwareEvent(event);
        // Presses and releases are both kept, as true and false, so a test can read the last edge
        // with back(). Any pressed value other than 0 counts as a press.
        backs.push_back(event.pressed != 0);
        return true;
    }
    std::vector<bool> backs;
    std::vector<uint32_t> buttons;
};

// A browser whose page and filter panel operations are recorded.
class PanelBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit PanelBrowser(Ondrel::IPresetManager* manager) : PresetBrowserController("", manager, {"Orvex V3"}) {}
    // Records the request before answering it, so a refused press is seen as well. The answer is
    // the test's choice and starts as a refusal.
    bool SelectMultiFilter(bool pressed) override
    {
        multiFilterRequests.push_back(pressed);
        return acceptMultiFilter;
    }
    void SelectFilterEntry(int index, int snapshot) override { entries.emplace_back(index, snapshot); }
    void ApplyCategoryFilter() override { ++categoryFilters; }
    void SavePresetShortcut(bool shift) override { saves.push_back(shift); }
    int QueryHardwarePart(int /*part*/) override { return partBusy; }
    // Keeps the slot the controller believed to be current together with the one it asks for. The
    // answer decides whether the part button's new value is kept, and it starts as a refusal.
    bool SelectHardwareSlot(int currentSlot, int index) override
    {
        hardwareSlotRequests.emplace_back(currentSlot, index);
        return acceptHardwareSlot;
    }
    // The fixed name lets a test recognise this answer further on: it turns up among the hardware
    // manager's load requests.
    Ondrel::PresetDataId ResetBrowsing(bool) override
    {
        ++resets;
        Ondrel::PresetDataId id;
        id.name = "Warm Pad";
        return id;
    }
    Ondrel::PresetDataId MovePresetSelection(EncoderMovement movement) override
    {
        // The steps are the trace to look at, zero steps included, since the returned name is the
        // same whichever way the selection moved. A recorded 0 means that the current entry was
        // asked for again without moving.
        presetSteps.push_back(movement.steps);
        Ondrel::PresetDataId id;
        id.name = "Warm Pad";
        return id;
    }
    void LoadSelectedPreset() override {}
    Ondrel::JuceOndrelLib::BrowsingDisplay BrowseTurn(EncoderMovement movement, bool) override
    {
        filterSteps.push_back(movement.steps);
        return {"Types", "", "", false};
    }
    Ondrel::JuceOndrelLib::BrowsingDisplay BrowsePress(bool) override
    {
        ++filterValidations;
        return {"", "", "", false};
    }
    void SendBrowsingDisplayToHardware(const Ondrel::JuceOndrelLib::BrowsingDisplay&) override {}
    void BrowseBack() override { ++backs; }

    bool acceptMultiFilter = false;
    std::vector<bool> multiFilterRequests;
    std::vector<std::pair<int, int>> entries;
    int categoryFilters = 0;
    std::vector<bool> saves;
    int partBusy = 0;
    std::vector<std::pair<int, int>> hardwareSlotRequests;
    bool acceptHardwareSlot = false;
    int resets = 0;
    std::vector<int> presetSteps;
    std::vector<int> filterSteps;
    int filterValidations = 0;
    int backs = 0;
};

// A playlist controller that is always in its playlist mode.
class ActivePlaylists : public Ondrel::IPlaylistController {
public:
    std::string GetCurrentPlaylistName() const override { return "Set"; }
    std::string GetCurrentEntryUuid() const override { return ""; }
    bool PlaylistExists(const std::string&) const override { return true; }
    void SetPlaylist(const std::string&) override {}
    bool SelectPresetByUuid(const std::string&) override { return false; }
    bool SelectSongPreset(int, int, bool) override { return false; }
    bool IsPlaylistMode() const override { return true; }
    std::vector<std::string> GetPlaylistNames() const override { return {"Set", "Gig"}; }
    // The preset name, the entry name and the song name below all differ, so a test of the
    // playlist texts can tell which of them was read.
    std::pair<std::string, std::string> GetCurrentPresetName() const override { return {"Intro", "Pad"}; }
    std::string GetCurrentSongName() const override { return "Outro"; }
};

// The reserved parameters the rows need beyond those every instrument gets.
const char* const kHardwareParams = R"(
<param name="TransposeMinus" notsetmodified="1"/>
<param name="TransposePlus" notsetmodified="1"/>
<param name="ControllerTabSelect1" notsetmodified="1"/>
<param name="ControllerTabSelect2" notsetmodified="1"/>
<param name="ControllerTabSelect3" notsetmodified="1"/>
<param name="MapControllerTab" notsetmodified="1" default_item="0"><item text="Live"/><item text="Part 1"/><item text="Part 2"/></param>
<param name="StartPage" notsetmodified="1" default_item="0"><item text="Presets"/><item text="Playlists"/><item text="Store"/></param>
<param name="MidiEvent" notsetmodified="1"/>
<param name="Slot1_Transpose" notsetmodified="1" default_item="1"><item text="-1"/><item text="0"/><item text="+1"/></param>
<param name="Slot2_TransposeOctave" notsetmodified="1" default_item="1"><item text="-1"/><item text="0"/><item text="+1"/></param>
<param name="Slot1_LowNote" notsetmodified="1" default_item="0"><item text="C-2"/><item text="C#-2"/><item text="D-2"/></param>
<param name="Slot1_HighNote" notsetmodified="1"/>
<param name="ControlPartShortcuts" notsetmodified="1"/>
<param name="SplitPointMode" notsetmodified="1"/>
<param name="HWTransposeMinusLEDColor" notsetmodified="1" default_item="0"><item text="0"/><item text="1"/><item text="2"/><item text="3"/></param>
<param name="HWTransposePlusLEDColor" notsetmodified="1" default_item="0"><item text="0"/><item text="1"/><item text="2"/><item text="3"/></param>
<param name="Slot2_HighNote" notsetmodified="1"/>
<param name="SlotTransfer1_Cutoff" notsetmodified="1"/>
<param name="MPE_Enabled" notsetmodified="1"/>
<param name="MPE_NoteChannelsNb" notsetmodified="1"/>
<param name="HardwareSaveLEDControl" notsetmodified="1"/>
<param name="HardwareUndoLEDControl" notsetmodified="1" default_item="0"><item text="Off"/><item text="On"/><item text="Pressed"/></param>
<param name="HardwareRedoLEDControl" notsetmodified="1" default_item="0"><item text="Off"/><item text="On"/><item text="Pressed"/></param>
<param name="HardwareDisplayLEDControl3" notsetmodified="1" default_item="0"><item text="0"/><item text="1"/><item text="2"/><item text="3"/></param>
<param name="HardwareDisplayLEDControl4" notsetmodified="1" default_item="0"><item text="0"/><item text="1"/><item text="2"/><item text="3"/><item text="4"/></param>
<param name="HardwarePartLEDControl" notsetmodified="1" default_item="0"><item text="0"/><item text="1"/><item text="2"/><item text="3"/><item text="4"/><item text="5"/></param>
)";

class HardwareControls : public StartedController {
protected:
    void SetUp() override
    {
        // The extra parameters must be in the contents before the base's set-up, because that is
        // what starts the controller with them. The browser is installed on the started controller
        // afterwards.
        mContents.AddInternalParams(kHardwareParams);
        StartedController::SetUp();
        mBrowser = InstallBrowser<PanelBrowser>();
        EnableAccessibility();
    }

    // Names the table a reserved parameter is looked up in. The three tables have separate name
    // indexes, so each test row has to give the table along with the name.
    enum Table { kCommon, kVst, kInternal };
    uint32_t Reserved(Table table, const char* name) const
    {
        using Ids = Ondrel::WrapperLib::ReservedParamIds;
        const uint64_t word = table == kCommon ? mController->GetCommonParamId(Ids::CommonIndex(name), 0)
                              : table == kVst  ? mController->GetReservedVstParamId(Ids::VstIndex(name), 0)
                                               : mController->GetReservedInternalParamId(Ids::InternalIndex(name), 0);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one. A name that is not found therefore marks the test as
        // failed and the helper still returns.
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    void Set(Table table, const char* name, float value, int32_t source = BaseController::kSourceMidi)
    {
        SetId(Reserved(table, name), value, source);
    }
    void SetId(uint32_t id, float value, int32_t source = BaseController::kSourceMidi)
    {
        Ondrel::WrapperLib::ParamValue changed = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, changed);
    }
    // The hardware's Live, Part 1 and Part 2 buttons: a block after "ControllerTabSelect1".
    void PressTab(int tab, float value, int32_t source = BaseController::kSourceMidi)
    {
        // The three ids follow each other, so tab 0 writes "ControllerTabSelect1", the Live
        // button, and tab 2 writes "ControllerTabSelect3", the Part 2 button.
        SetId(Reserved(kCommon, "ControllerTabSelect1") + static_cast<uint32_t>(tab), value, source);
    }
    // Takes an instrument's own parameter name, where the overload below takes a reserved name and
    // its table. Both return the normalized value, so a test turns it into an item number itself.
    float Value(const std::string& name) { return mController->GetParamNormalizedValue(IdOf(name)); }
    float Value(Table table, const char* name) { return mController->GetParamNormalizedValue(Reserved(table, name)); }
    bool Recorded(const std::string& text) const
    {
        return mController->GetPresetManager()->GetSessionStatistics().dump().find(text) != std::string::npos;
    }
    OutputHWManager& Hardware() { return *mController->GetOutputHWManager(); }
    Ondrel::WrapperLib::OutputMidiManager& Midi() { return *mController->GetOutputMidiManager(); }
    // The controller the MIDI output talks to, defined (with these flag attributes) and chosen as
    // the installed controllers file and a choice of "MIDI Controller" would make it current.
    void UseController(const std::string& name, const std::string& flags = "")
    {
        DefineControllers(Controller(name, flags));
        // Both checks end this helper only, not the test that called it. The second makes sure
        // that the tests' branches on the controller's name really run under the name they asked
        // for.
        ASSERT_TRUE(Midi().SelectControllerOnMessageThread(name));
        ASSERT_EQ(Midi().GetCurrentControllerName(), name);
    }
    static std::string Controller(const std::string& name, const std::string& flags)
    {
        // Without attributes the definition gets no flags element at all. With
        // fix_browsing_params="1" it gets <flags fix_browsing_params="1"/>.
        return MidiTest::ControllerOnItsDevice(name, flags.empty() ? "" : "<flags " + flags + "/>");
    }
    void DefineControllers(const std::string& controllers, const Ondrel::WrapperLib::ControllerParamInfo& params = {})
    {
        ASSERT_TRUE(MidiTest::LoadDefinitions(Midi(), controllers, params));
    }
    // "MIDI Controller" set by the host: this instrument lists no controller definitions, its
    // one item is "None".
    void ChooseListedController() { Set(kInternal, "MIDI Controller", 0.0f); }
    void MakeMultiPreset()
    {
        // Edits the current preset in place instead of loading one. Both parts get an instrument,
        // because the part button judges by that: the essential keyboard shows "No Part" when
        // neither is set and "Single part" when only the first is.
        Ondrel::PresetDataId& id = mController->GetPresetManager()->GetCurrentPreset().id;
        id.mode = 1;
        id.instrumentId = Ondrel::PresetData::kPolyvaneInstrumentId;
        id.instrumentPart1 = 5;
        id.instrumentPart2 = 5;
    }

    PanelBrowser* mBrowser = nullptr;
};

// Rows that act for the host's source only: other sources leave every trace untouched.
TEST_F(HardwareControls, HostOnlyRowsActForTheHostsSourceOnly)
{
    BackRecordingScreens screens(Hardware());
    // A controller on a present device whose one value action shows the resend.
    auto record = std::make_shared<MidiTest::PortRecord>();
    // The device list and the port factory have to be in place before a controller is selected,
    // since selecting it looks for its device and opens the port. The recording port then catches
    // the messages that the resend row sends.
    Midi().SetDeviceLister([] { return std::vector<std::string>{"Petrel mkII"}; });
    Midi().SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
    Ondrel::WrapperLib::ControllerParamInfo params;
    // The definition names its parameter as text, so the loader needs this lookup to turn
    // "WIDTH_OSC1" into an id.
    params.mIdOfName = [](const std::string& name) { return static_cast<int32_t>(IdOf(name)); };
    DefineControllers(Controller("Petrel mkII", "") + R"(<controller name="Valued" midiname="Petrel mkII" sleep_between_messages="0">)"
                          R"(<action type="set_value" version="1" param="WIDTH_OSC1" itemid="1"/></controller>)",
                      params);
    ASSERT_TRUE(Midi().SelectControllerOnMessageThread("Valued"));
    ASSERT_NE(Midi().GetCurrentOutputPort(), nullptr);
    struct Row {
        Table table;
        const char* name;
        // Looks at the trace the row leaves behind. It is called twice, before and after the
        // hardware's write, and must not change anything itself.
        std::function<bool()> acted;
    };
    const std::vector<Row> rows = {
        {kVst, "Oct Plus", [&] { return Recorded("Oct Plus"); }},
        {kCommon, "TransposeMinus", [&] { return Recorded("Transpose Minus"); }},
        {kCommon, "ControllerTabSelect1", [&] { return mBrowser->IsHardwareButtonPressed(0); }},
        {kVst, "HardwareDisplayControl3", [&] { return !screens.buttons.empty() && screens.buttons.back() == 2; }},
        {kVst, "HardwareBackControl", [&] { return !screens.backs.empty(); }},
        {kVst, "SendValuesToMIDIController", [&] { return !record->mMessages.empty(); }},
    };
    for (const Row& row : rows) {
        for (const int32_t source : {BaseController::kSourceHost, BaseController::kSourceController,
                                     BaseController::kSourceEngine, BaseController::kFirstGuiSource})
            Set(row.table, row.name, 1.0f, source);
        // The traces are never cleared, so the other sources have to be tried first: once the
        // hardware has acted, a later check for nothing would fail. The hardware's write repeats
        // the 1.0 that is already set, so the source alone makes the row act.
        EXPECT_FALSE(row.acted()) << row.name;
        Set(row.table, row.name, 1.0f);
        EXPECT_TRUE(row.acted()) << row.name;
    }
    // The parameter names count the display's buttons from 1 and the events count them from 0, so
    // "HardwareDisplayControl3" arrives as button 2.
    EXPECT_EQ(screens.buttons.back(), 2u);
    EXPECT_TRUE(screens.backs.back());
    Set(kVst, "HardwareBackControl", 0.0f);
    EXPECT_FALSE(screens.backs.back());
}

// The filter panel's buttons: ignored for sources that are no hardware events.
TEST_F(HardwareControls, FilterPanelButtonsIgnoreOtherSources)
{
    // The value 0.9 would do something if it came from the hardware: for the snapshot parameter
    // 0.9 * 128 = 115.2, so k = 115, which is odd and recalls. The empty records are thus owed to
    // the sources and not to the value.
    for (const char* name : {"Select Multi Filter", "Select ClaveroMk2 Filter", "Active Filter Preset",
                             "Active Filter Category"})
        for (const int32_t source : {BaseController::kSourceController, BaseController::kSourceEngine,
                                     BaseController::kSourceDisplayOnly, BaseController::kFirstGuiSource})
            Set(kVst, name, 0.9f, source);
    EXPECT_TRUE(mBrowser->multiFilterRequests.empty());
    EXPECT_TRUE(mBrowser->entries.empty());
    EXPECT_EQ(mBrowser->resets, 0);
    EXPECT_EQ(mBrowser->categoryFilters, 0);
}

TEST_F(HardwareControls, ARefusedMultiFilterPressIsReleased)
{
    Set(kVst, "Select Multi Filter", 1.0f);
    EXPECT_EQ(mBrowser->multiFilterRequests, (std::vector<bool>{true}));
    // The browser refuses by default, and the controller then writes 0 over the 1 it was given, so
    // the button does not look pressed. Once the browser accepts, the 1 stays.
    EXPECT_FLOAT_EQ(Value(kVst, "Select Multi Filter"), 0.0f);
    mBrowser->acceptMultiFilter = true;
    Set(kVst, "Select Multi Filter", 1.0f);
    EXPECT_FLOAT_EQ(Value(kVst, "Select Multi Filter"), 1.0f);
    // A refused release stays as it is.
    mBrowser->acceptMultiFilter = false;
    // 0.25 counts as a release and reaches the browser as false. Only a refused press is written
    // back to 0, so the value stays 0.25.
    Set(kVst, "Select Multi Filter", 0.25f);
    EXPECT_EQ(mBrowser->multiFilterRequests.back(), false);
    EXPECT_FLOAT_EQ(Value(kVst, "Select Multi Filter"), 0.25f);
}

TEST_F(HardwareControls, SnapshotButtonsRecallOnOddValuesOnly)
{
    // k = 5 (odd): snapshot 3 at the display's entry; k = 4 (even) is the release.
    Set(kVst, "Select ClaveroMk2 Filter", 5.5f / 128.0f);
    ASSERT_EQ(mBrowser->entries.size(), 1u);
    EXPECT_EQ(mBrowser->entries.front().second, 3);
    EXPECT_EQ(mBrowser->entries.front().first, 0) << "the display parameter stands on its first entry";
    // Recalling a snapshot also leaves filter browsing, seen as one ResetBrowsing call.
    EXPECT_EQ(mBrowser->resets, 1);
    EXPECT_TRUE(Recorded("Snapshot"));
    Set(kVst, "Select ClaveroMk2 Filter", 4.5f / 128.0f);
    EXPECT_EQ(mBrowser->entries.size(), 1u);
    // The top of the range is k = 127: snapshot 64.
    Set(kVst, "Select ClaveroMk2 Filter", 1.0f);
    EXPECT_EQ(mBrowser->entries.back().second, 64);
}

TEST_F(HardwareControls, ActiveFilterButtonsLeaveFilterBrowsing)
{
    Set(kVst, "Active Filter Preset", 1.0f);
    EXPECT_EQ(mBrowser->resets, 1);
    // The name that ResetBrowsing returned is handed to the hardware manager as the preset to be
    // loaded.
    EXPECT_EQ(Hardware().GetLoadRequests(), (std::vector<std::string>{"Warm Pad"}));
    EXPECT_TRUE(Recorded("Active Filter Preset"));
    Set(kVst, "Active Filter Preset", 0.0f);
    EXPECT_EQ(mBrowser->resets, 1) << "the release does nothing";

    Set(kVst, "Active Filter Category", 1.0f);
    EXPECT_EQ(mBrowser->categoryFilters, 1);
    EXPECT_TRUE(Recorded("Active Filter Category"));
    EXPECT_FLOAT_EQ(Value(kVst, "Active Filter Category"), 0.0f) << "the preset manager's second setter gets 0";
}

TEST_F(HardwareControls, TheChosenControllerIsNamedKeptAndGivesTheBrowserItsSwitches)
{
    // Bits 1, 3, 7 and 8: switches 0, 1 and 5, the filter panel, and the step buttons' release.
    const std::string petrel = Controller("Petrel mkII", "");
    DefineControllers(petrel + Controller("None", R"(can_select_filtering_mode="1" lock_in_category="1" )"
                                                  R"(include_all_type_subtype="1" )"
                                                  R"(include_all_type_subtype_only_on_controller="1")"));
    // The chosen controller's fallback configuration becomes the store's.
    Ondrel::JuceOndrelLib::MidiAssignmentConfig none;
    // The configuration has to be stored under the controller's own name before the controller is
    // chosen, as the choice looks up the fallback by that name.
    none.SetName("None");
    none.mIsFactory = true;
    mController->GetMidiConfigManager().StoreConfig(none.Record(), none, true);
    // Starts on another controller, so that the names checked below can only come from the choice
    // made next.
    ASSERT_TRUE(Midi().SelectControllerOnMessageThread("Petrel mkII"));
    ChooseListedController();
    EXPECT_EQ(Midi().GetCurrentControllerName(), "None");
    EXPECT_EQ(mController->GetMidiConfigManager().GetCurrentFallbackMidiConfigName(), "None");
    EXPECT_EQ(mBrowser->GetHardwareControllerName(), "None");
    // The position in this list is the switch's number. Switches 2, 3, 4 and 6 have no flag in the
    // definition and must read false, so a flag that lands on the wrong switch is noticed too.
    const std::vector<bool> expected = {true, true, false, false, false, true, false};
    for (size_t option = 0; option < expected.size(); ++option)
        EXPECT_EQ(mBrowser->GetBrowsingOption(option), expected[option]) << option;
    EXPECT_TRUE(mBrowser->GetFilterPanelCapability());
    EXPECT_FLOAT_EQ(Value(kVst, "Active Filter Preset"), 1.0f) << "the first setter gets 1 while no shift is held";
    // The name is kept in its data parameter.
    const auto record = mController->GetParamValueRecord(Reserved(kInternal, "MidiControllerName"));
    ASSERT_TRUE(record.has_value());
    // The string is built from the stored size and not up to the first zero byte, so a terminator
    // counted into the size would make this comparison fail.
    EXPECT_EQ(std::string(static_cast<const char*>(record->mData), record->mSize), "None");

    // Without flags every switch goes off.
    DefineControllers(petrel + Controller("None", ""));
    ChooseListedController();
    for (size_t option = 0; option < expected.size(); ++option)
        EXPECT_FALSE(mBrowser->GetBrowsingOption(option)) << option;
    EXPECT_FALSE(mBrowser->GetFilterPanelCapability());
}

// The standalone application's notifications 1 (input port names) as text.
class PortNames : public Ondrel::JuceOndrelLib::IStandaloneNotificationListener {
public:
    void OnNotification(uint32_t id, const void* payload, uint32_t /*length*/) override
    {
        // Other notifications are passed over, and so is one without a payload, as the payload is
        // read as a zero-terminated string.
        if (id == 1 && payload != nullptr)
            names.emplace_back(static_cast<const char*>(payload));
    }
    std::vector<std::string> names;
};

TEST_F(HardwareControls, TheStandaloneApplicationHearsOfTheControllersPorts)
{
    // "None" on a device of its name: its input and output port.
    DefineControllers(Controller("None", ""));
    PortNames listener;
    mController->SetListener(&listener);
    // Cleared after the listener is set, so that anything it is told on being set does not count.
    listener.names.clear();
    // The host's own choice tells the application nothing.
    Set(kInternal, "MIDI Controller", 0.0f, BaseController::kSourceHost);
    EXPECT_TRUE(listener.names.empty());
    ChooseListedController();
    EXPECT_EQ(listener.names, (std::vector<std::string>{"None"}));
    // Ports chosen in the application come first; a second port equal to the first is not repeated.
    auto& ports = mController->GetStandalonePortSettings();
    ports.controllerSecondPort = "Keys 2";
    ChooseListedController();
    // The list goes on growing: "None" from the first choice, then "None" and "Keys 2" from the
    // second. With no first port chosen in the application, the controller's own port still comes
    // first.
    EXPECT_EQ(listener.names, (std::vector<std::string>{"None", "None", "Keys 2"}));
    ports.controllerFirstPort = "Keys 2";
    ChooseListedController();
    EXPECT_EQ(listener.names.back(), "Keys 2");
    // With both ports set to "Keys 2" the choice adds one name and not two, so three entries
    // become four.
    EXPECT_EQ(listener.names.size(), 4u);
    // The listener is a local of this test, so the controller must let go of it before the body
    // ends.
    mController->SetListener(nullptr);
}

TEST_F(HardwareControls, WhileLearningOnlyTheControllerChoiceActs)
{
    // Learning is switched by the controller's own source, so the switch does not depend on the
    // hardware rows that learning shuts off.
    Set(kInternal, "MIDI Assign", 1.0f, BaseController::kSourceController);
    ASSERT_TRUE(mController->IsMidiLearnModeOn());
    Set(kVst, "Browse Preset", 1.0f);
    EXPECT_TRUE(mBrowser->presetSteps.empty());
    UseController("Clavero mk3");
    ChooseListedController();
    EXPECT_EQ(Midi().GetCurrentControllerName(), "None");
    // Goes back to the keyboard while still learning. The same "Browse Preset" value that was
    // ignored above then moves the selection once learning is off.
    UseController("Clavero mk3");
    Set(kInternal, "MIDI Assign", 0.0f, BaseController::kSourceController);
    Set(kVst, "Browse Preset", 1.0f);
    EXPECT_FALSE(mBrowser->presetSteps.empty());
}

TEST_F(HardwareControls, AShiftThatSwapsBrowsingTurnsPresetKnobsIntoFilterKnobs)
{
    struct Case {
        bool shiftSwaps; // bit 2 of the definition's flags
        bool shift;
        const char* knob;
        bool browsesFilters;
    };
    // With the flag set the shift alone decides and the knob does not matter: held, both knobs
    // browse filters; released, both browse presets. Without the flag the knob alone decides,
    // whatever the shift does.
    const Case cases[] = {
        {true, true, "Browse Preset", true},    {true, false, "Browse Preset", false},
        {true, false, "Browse Filter", false},  {true, true, "Browse Filter", true},
        {false, true, "Browse Preset", false},  {false, false, "Browse Filter", true},
    };
    for (const Case& c : cases) {
        UseController("Clavero mk3", c.shiftSwaps ? R"(fix_browsing_params="1")" : "");
        Set(kVst, "HW Controller Shift", c.shift ? 1.0f : 0.0f);
        // Cleared after the controller and the shift are set, so only the turn of the knob is
        // counted. The two checks below make sure that exactly one of the lists has been filled.
        mBrowser->presetSteps.clear();
        mBrowser->filterSteps.clear();
        Set(kVst, c.knob, 1.0f);
        EXPECT_EQ(!mBrowser->filterSteps.empty(), c.browsesFilters) << c.knob << " swaps " << c.shiftSwaps << " " << c.shift;
        EXPECT_EQ(!mBrowser->presetSteps.empty(), !c.browsesFilters) << c.knob << " swaps " << c.shiftSwaps;
    }
}

TEST_F(HardwareControls, StepButtonsAreReleasedAtOnceWhenTheShiftSelectsWithoutLoading)
{
    UseController("Clavero mk3", R"(can_select_filtering_mode="1")");
    Set(kVst, "HW Controller Shift", 1.0f);
    mHandler.Clear();
    Set(kVst, "Next Preset", 1.0f);
    // With the shift held, the controller itself puts the button back to 0 right after the press.
    // Without it the value stays 1, as the second half shows, until the hardware sends its
    // release.
    EXPECT_FLOAT_EQ(Value(kVst, "Next Preset"), 0.0f);
    Set(kVst, "HW Controller Shift", 0.0f);
    Set(kVst, "Next Preset", 1.0f);
    EXPECT_FLOAT_EQ(Value(kVst, "Next Preset"), 1.0f);
}

TEST_F(HardwareControls, OctaveAndTransposeButtonsStepTheSelectedParts)
{
    // The lists have three items, so their values are 0, 0.5 and 1, and doubling gives the item: 0
    // for "-1", 1 for "0" and 2 for "+1". Rounding takes out what the float division leaves over.
    const auto item = [&](const char* name) { return std::lround(Value(name) * 2.0f); };
    // Nothing selected: only the usage is recorded.
    Set(kVst, "Oct Minus", 1.0f);
    EXPECT_TRUE(Recorded("Oct Minus"));
    EXPECT_EQ(item("Slot2_TransposeOctave"), 1);
    // The hardware's Part 2 button held.
    PressTab(2, 1.0f);
    Set(kVst, "Oct Minus", 1.0f);
    EXPECT_EQ(item("Slot2_TransposeOctave"), 0);
    Set(kVst, "Oct Minus", 0.0f);
    EXPECT_EQ(item("Slot2_TransposeOctave"), 0) << "the release steps nothing";
    // The octave buttons work on a part only while its button is held. After this release Oct Plus
    // has no part to step, and the item stays at 0.
    PressTab(2, 0.0f);
    Set(kVst, "Oct Plus", 1.0f);
    EXPECT_EQ(item("Slot2_TransposeOctave"), 0);

    // The part-control mode of the "Clavero mk3" on its first part.
    UseController("Clavero mk3");
    // The mode counts its parts from 0, so this is the part behind the "Slot1" parameters. No part
    // button is held any more, so the transpose that follows is the mode's doing.
    Hardware().SetControlPartShortcuts(0, true);
    Set(kCommon, "TransposePlus", 1.0f);
    EXPECT_EQ(item("Slot1_Transpose"), 2);
    EXPECT_TRUE(Recorded("Transpose Plus"));
    // Another controller does not have that mode.
    UseController("Petrel mkII");
    Set(kCommon, "TransposeMinus", 1.0f);
    // The mode was switched on for the other controller and never switched off, yet it no longer
    // counts: stepping down would have given 1.
    EXPECT_EQ(item("Slot1_Transpose"), 2);
}

TEST_F(HardwareControls, TabButtonsAnnounceAndHoldTheirFlags)
{
    PressTab(1, 1.0f);
    EXPECT_TRUE(mBrowser->IsHardwareButtonPressed(1));
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Select Part 1");
    EXPECT_TRUE(Recorded("\"Part 1\""));
    PressTab(1, 0.0f);
    EXPECT_FALSE(mBrowser->IsHardwareButtonPressed(1));
    // Still one announcement: the release clears the pressed flag and says nothing.
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().size(), 1u);
    PressTab(0, 1.0f);
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Select Live");
}

TEST_F(HardwareControls, ThePartButtonSelectsTheNextPartOrEditsOnItsLongPress)
{
    Set(kCommon, "MapControllerTab", 1.0f);
    EXPECT_TRUE(mController->IsControllerTimerRunning(BaseController::kTimerHardwareLongPress));
    // The part is chosen on the release, because only then is it known that the press was a short
    // one. The release also stops the timer, so the long press cannot follow.
    Set(kCommon, "MapControllerTab", 0.0f);
    EXPECT_FALSE(mController->IsControllerTimerRunning(BaseController::kTimerHardwareLongPress));
    ASSERT_FALSE(mBrowser->hardwareSlotRequests.empty());
    EXPECT_EQ(mBrowser->hardwareSlotRequests.back(), (std::pair<int, int>{0, 1}))
        << "a single preset: the browser is asked to select the part";
    // The browser refuses here, so the tab is put back to its first item, Live.
    EXPECT_FLOAT_EQ(Value(kCommon, "MapControllerTab"), 0.0f) << "declined";
    // A browser that takes the selection publishes the part on the tab.
    mBrowser->acceptHardwareSlot = true;
    Set(kCommon, "MapControllerTab", 1.0f);
    Set(kCommon, "MapControllerTab", 0.0f);
    // The second of the tab's three items is "Part 1", with the normalized value 1 / 2.
    EXPECT_FLOAT_EQ(Value(kCommon, "MapControllerTab"), 0.5f);
    mBrowser->acceptHardwareSlot = false;

    // Held until timer 3 fired, in a multi preset: the essential keyboard's part editing opens,
    // no part is selected.
    MakeMultiPreset();
    UseController("Clavero Essential mk3");
    // The requests of the short presses are still in the list, so the long press is judged by
    // whether their number grows.
    const size_t actions = mBrowser->hardwareSlotRequests.size();
    Set(kCommon, "MapControllerTab", 1.0f);
    // Fires the long-press timer by hand, between the press and the release. The release that
    // follows then finds the long press done and must not select the next part.
    mController->HandleControllerTimer(BaseController::kTimerHardwareLongPress);
    Set(kCommon, "MapControllerTab", 0.0f);
    EXPECT_EQ(Hardware().GetEssentialBrowser().GetCurrentStateId(), CVE3Browser::kEditingParts);
    EXPECT_EQ(mBrowser->hardwareSlotRequests.size(), actions);
    EXPECT_EQ(mBrowser->GetHardwarePart(), 0);
}

TEST_F(HardwareControls, TheEssentialKeyboardOnlyExplainsItsPartButtonInASinglePreset)
{
    UseController("Clavero Essential mk3");
    const size_t actions = mBrowser->hardwareSlotRequests.size();
    Set(kCommon, "MapControllerTab", 1.0f);
    Set(kCommon, "MapControllerTab", 0.0f);
    // The length is given because the page has zero bytes inside and a plain literal would end at
    // the first one: 2 bytes of head, 7 of text, a zero, 1 byte, 18 of text, a zero, then 3 bytes
    // make 33. "Single part" is four letters longer, so 37.
    EXPECT_EQ(DisplayedBytes(), std::string("\x17\x01No Part\0\x02Long press to edit\0\x03\0\0", 33));
    mController->GetPresetManager()->GetCurrentPreset().id.instrumentPart1 = 5;
    Set(kCommon, "MapControllerTab", 1.0f);
    Set(kCommon, "MapControllerTab", 0.0f);
    EXPECT_EQ(DisplayedBytes(), std::string("\x17\x01Single part\0\x02Long press to edit\0\x03\0\0", 37));
    EXPECT_EQ(mBrowser->hardwareSlotRequests.size(), actions);
}

TEST_F(HardwareControls, SelectNextPartGoesRoundThePartsOfAMultiPreset)
{
    MakeMultiPreset();
    struct Case {
        int current;
        int busy;
        int expectedPart;
        float expectedButton;
    };
    // From part 2 back to part 0; a part the browser holds is not left.
    const Case cases[] = {{2, 0, 0, 0.0f}, {0, 0, 1, 1.0f / 3.0f}, {1, 0, 2, 2.0f / 3.0f}, {1, 1, -1, -1.0f}};
    for (const Case& c : cases) {
        mController->GetPresetManager()->SetCurrentPartIndex(c.current);
        // -1 is none of the parts 0 to 2, so a part left from the case before cannot pass for this
        // one's result.
        mBrowser->SwitchHardwarePart(-1);
        mBrowser->partBusy = c.busy;
        // 0.5 is none of the values a selection writes (0, 1/3, 2/3), so an untouched tab can be
        // told from a written one. The controller's own source keeps it from counting as a press.
        Set(kCommon, "MapControllerTab", 0.5f, BaseController::kSourceController);
        mController->SelectNextPart();
        EXPECT_EQ(mBrowser->GetHardwarePart(), c.expectedPart) << c.current;
        if (c.expectedButton >= 0.0f) {
            EXPECT_NEAR(Value(kCommon, "MapControllerTab"), c.expectedButton, 1e-6) << c.current;
        } else {
            EXPECT_FLOAT_EQ(Value(kCommon, "MapControllerTab"), 0.5f);
        }
    }
}

TEST_F(HardwareControls, TheEssentialKeyboardsScreensFollowThePartSelection)
{
    UseController("Clavero Essential mk3");
    mController->GetPresetManager()->SetCurrentPartIndex(0);
    CVE3Browser& states = Hardware().GetEssentialBrowser();
    mController->SelectNextPart();
    EXPECT_EQ(states.GetCurrentStateId(), CVE3Browser::kControllingPart);
    // The pointer is kept to see whether the state object is the same: entering the state a second
    // time would show even though its id stays equal.
    const CVE3Browser::State* controlling = states.GetCurrentState();
    mController->GetPresetManager()->SetCurrentPartIndex(1);
    mController->SelectNextPart();
    EXPECT_EQ(states.GetCurrentState(), controlling) << "already controlling a part";
    mController->GetPresetManager()->SetCurrentPartIndex(2);
    mController->SelectNextPart();
    // From part 2 the round goes back to part 0, the whole preset, so the keyboard returns to
    // browsing presets.
    EXPECT_EQ(states.GetCurrentStateId(), CVE3Browser::kBrowsingPresets);
    // While a part is being added the state stays.
    states.GoTo<AddingOrReplacingPartState>();
    // The selection itself still goes on: the browser is asked for slot 1 from slot 0. Only the
    // screen stays with adding the part, so that the user's half-done choice is not lost.
    mController->GetPresetManager()->SetCurrentPartIndex(0);
    mController->SelectNextPart();
    EXPECT_EQ(states.GetCurrentStateId(), CVE3Browser::kAddingOrReplacingPart);
    ASSERT_FALSE(mBrowser->hardwareSlotRequests.empty());
    EXPECT_EQ(mBrowser->hardwareSlotRequests.back(), (std::pair<int, int>{0, 1}));
}

TEST_F(HardwareControls, KeyRangeStepsTheBoundTheManagerEdits)
{
    // The essential keyboard's part ranges page shows every step.
    UseController("Clavero Essential mk3");
    struct RangePages : Ondrel::WrapperLib::IParamListener {
        void ParamChangedNotification(uint32_t, const Ondrel::WrapperLib::ParamValue& value, uint32_t) override
        {
            const auto* data = static_cast<const uint8_t*>(value.GetData());
            // Counts only the display pages that start with 29, the part ranges. The pointer and
            // the size are checked before the first byte is read.
            pages += data != nullptr && value.GetSize() > 0 && data[0] == 29 ? 1 : 0;
        }
        int pages = 0;
    } ranges;
    const uint32_t display = Reserved(kInternal, "Hardware Display");
    mController->RegisterController(display, &ranges);
    struct Case {
        int field;
        int steps;
        int expectedItem;
        int expectedPages;
    };
    // Field 0 is part 1's low note (three items); part 2's bounds and field 7 select nothing here.
    const Case cases[] = {{0, 1, 1, 2}, {0, 5, 2, 4}, {0, -1, 1, 6}, {2, 1, 1, 7}, {7, 1, 1, 8}};
    for (const Case& c : cases) {
        Hardware().DisplayPartRanges(c.field, true);
        // Firing the page timer by hand after each drawing stands for the time that passes between
        // pages, so the count does not hang on the real clock.
        Hardware().timerCallback(OutputHWManager::kPageTimer);
        mController->StepPartKeyRange(c.steps);
        Hardware().timerCallback(OutputHWManager::kPageTimer);
        EXPECT_EQ(std::lround(Value("Slot1_LowNote") * 2.0f), c.expectedItem) << c.field << " " << c.steps;
        EXPECT_EQ(ranges.pages, c.expectedPages) << c.field << " " << c.steps;
    }
    EXPECT_TRUE(mController->IsChangedFromHardware());
    // The listener is a local of this test, so it is unregistered before it goes out of scope.
    mController->UnregisterController(display, &ranges);
}

TEST_F(HardwareControls, ThePartShortcutsLightTheTransposeLampsOfTheControlledPart)
{
    UseController("Clavero mk3");
    // Part 1 transposed up: its plus lamp lit (colour 2 of 4), its minus lamp dark.
    SetId(Reserved(kCommon, "Slot1_Transpose"), 1.0f, BaseController::kSourceController);
    Hardware().SetControlPartShortcuts(0, true);
    EXPECT_EQ(Value(kCommon, "ControlPartShortcuts"), 1.0f);
    // The lamp colours have four items and the value is colour / 4: colour 2 gives 0.5 and dark
    // gives 0.
    EXPECT_EQ(Value(kCommon, "HWTransposePlusLEDColor"), 0.5f);
    EXPECT_EQ(Value(kCommon, "HWTransposeMinusLEDColor"), 0.0f);
    SetId(Reserved(kCommon, "Slot1_Transpose"), 0.0f, BaseController::kSourceController);
    // Asked for by hand, because the transpose was written here directly and not stepped from the
    // keyboard.
    Hardware().UpdateTransposeLEDColors();
    EXPECT_EQ(Value(kCommon, "HWTransposePlusLEDColor"), 0.0f);
    EXPECT_EQ(Value(kCommon, "HWTransposeMinusLEDColor"), 0.5f);
    // A step of the part's transpose from the keyboard: the lamps follow what its display shows.
    mController->StepPartTranspose(1, 127, true);
    // No call to UpdateTransposeLEDColors is needed this time: the step itself turns the lamps
    // over from minus to plus, and the step down turns them back.
    EXPECT_EQ(Value(kCommon, "HWTransposePlusLEDColor"), 0.5f);
    EXPECT_EQ(Value(kCommon, "HWTransposeMinusLEDColor"), 0.0f);
    mController->StepPartTranspose(1, -127, true);
    EXPECT_EQ(Value(kCommon, "HWTransposeMinusLEDColor"), 0.5f);
    // Off: the lamps keep what they show.
    Hardware().SetControlPartShortcuts(0, false);
    EXPECT_EQ(Value(kCommon, "ControlPartShortcuts"), 0.0f);
    // The transpose now points up and an update is asked for, yet the minus lamp stays lit. With
    // the mode off, updates leave the lamps alone, so whatever was shown last remains.
    SetId(Reserved(kCommon, "Slot1_Transpose"), 1.0f, BaseController::kSourceController);
    Hardware().UpdateTransposeLEDColors();
    EXPECT_EQ(Value(kCommon, "HWTransposeMinusLEDColor"), 0.5f);
    // Another controller has no part shortcuts.
    UseController("Petrel mkII");
    Hardware().SetControlPartShortcuts(1, true);
    EXPECT_FALSE(Hardware().IsPartControlOn());
}

TEST_F(HardwareControls, TheKeyboardsSplitAndPartShortcutsReachTheirParameters)
{
    UseController("Clavero mk3");
    BackRecordingScreens screens(Hardware());
    struct Shortcuts : Ondrel::JuceOndrelLib::DeclarativeUI::Signals {
        Shortcuts()
        {
            namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;
            // The type given here has to fit the signal's own signature, one int for the split and
            // two for the part. The names are what Connect looks the signals up by.
            RegisterSignal("Split", UI::e_void_int, &split);
            RegisterSignal("Part", UI::e_void_int_int, &part);
        }
        Ondrel::JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)> split;
        Ondrel::JuceOndrelLib::DeclarativeUI::NamedSignal<void(int, int)> part;
    } shortcuts;
    // Declared after both the signals and the screens, so it is destroyed before either of them
    // and never outlives what it connects.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalConnector connector(shortcuts, screens);
    ASSERT_TRUE(connector.Connect("Split", "SplitShortcutPressed"));
    ASSERT_TRUE(connector.Connect("Part", "PartShortcutPressed"));
    shortcuts.split(1);
    EXPECT_EQ(Value(kCommon, "SplitPointMode"), 1.0f);
    shortcuts.split(0);
    EXPECT_EQ(Value(kCommon, "SplitPointMode"), 0.0f);
    // The first number is the part's index and the second is on or off: part control goes on for
    // index 1 here, and 0 as the second number ends it below.
    shortcuts.part(1, 1);
    EXPECT_EQ(Value(kCommon, "ControlPartShortcuts"), 1.0f);
    EXPECT_TRUE(Hardware().IsPartControlOn());
    EXPECT_EQ(Hardware().GetPartControlIndex(), 1);
    shortcuts.part(1, 0);
    EXPECT_EQ(Value(kCommon, "ControlPartShortcuts"), 0.0f);
}

TEST_F(HardwareControls, ThePartChangeOfATwoPartPresetIsAnnouncedOnTheEssentialKeyboard)
{
    UseController("Clavero Essential mk3");
    MakeMultiPreset();
    // Part 1 chosen on the part button (set as the controller would, not as a hardware press).
    Set(kCommon, "MapControllerTab", 0.4f, BaseController::kSourceController);
    Hardware().OnCurrentPartChanged();
    // The literal is split after \x01 because the C of "Controlling" is a hex digit and would be
    // read into the escape. 2 bytes of head, 14 of text, a zero, 1 byte, 18 of text and a zero
    // make the 37.
    EXPECT_EQ(DisplayedBytes(), std::string("\x17\x01""Controlling P1\0\x02Long press to edit\0", 37));
    EXPECT_EQ(Hardware().GetEssentialBrowser().GetCurrentStateId(), CVE3Browser::kControllingPart);
    // The whole preset: its page again.
    Set(kCommon, "MapControllerTab", 0.0f, BaseController::kSourceController);
    // The page timer is fired first, so that the page drawn next is not held back by the one shown
    // just before.
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    Hardware().OnCurrentPartChanged();
    EXPECT_EQ(DisplayedBytes().substr(0, 1), "\x03") << "the preset pages, buttons last";
}

TEST_F(HardwareControls, ThePartRangesTitleNamesTheSplitPoint)
{
    UseController("Clavero Essential mk3");
    // Part 2's low note is not declared here: it reads 0 (C-2), so part 1 starting above part 2's
    // top names the split by part 1's low note.
    const auto title = [this](float low1, float high1, float high2) {
        // A note n is written as n / 128 plus a little, so that reading it back cannot fall to the
        // note below: for n = 1 the value times 128 is about 1.13, and for 127 it is about 127.13.
        SetId(Reserved(kCommon, "Slot1_LowNote"), low1 / 128.0f + 0.001f, BaseController::kSourceController);
        SetId(Reserved(kCommon, "Slot1_HighNote"), high1 / 128.0f + 0.001f, BaseController::kSourceController);
        SetId(Reserved(kCommon, "Slot2_HighNote"), high2 / 128.0f + 0.001f, BaseController::kSourceController);
        Hardware().timerCallback(OutputHWManager::kPageTimer);
        Hardware().DisplayPartRanges(0, false);
        return DisplayedBytes();
    };
    // Written last is the buttons page; the title went just before it, so the pages are read back.
    struct Titles : Ondrel::WrapperLib::IParamListener {
        void ParamChangedNotification(uint32_t, const Ondrel::WrapperLib::ParamValue& value, uint32_t) override
        {
            const auto* data = static_cast<const char*>(value.GetData());
            // The title is what lies between five leading bytes and one closing byte, hence the
            // size minus 6: "Multi Part" has 10 characters and comes from a page of 16 bytes.
            // Shorter pages are skipped, which keeps the subtraction from running below zero.
            if (data != nullptr && value.GetSize() > 5 && data[0] == 1)
                last = std::string(data + 5, value.GetSize() - 6);
        }
        std::string last;
    } titles;
    const uint32_t display = Reserved(kInternal, "Hardware Display");
    mController->RegisterController(display, &titles);
    // Both parts reach up to the top note here, so they overlap and there is no single split point
    // to name.
    title(0, 127, 127);
    EXPECT_EQ(titles.last, "Multi Part");
    title(1, 127, 0);
    // Part 2 ends on note 0, C-2, and part 1 starts on note 1, one semitone above it, so the split
    // is named C#-2.
    EXPECT_EQ(titles.last, "Split Point: C#-2") << "part 1 starts right above part 2";
    // The held editing flag names the bound edited before.
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    Hardware().DisplayPartRanges(1, true);
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    Hardware().DisplayPartRanges(1, true);
    // Bound 1 is part 1's high note, left at 127 by the calls above: 127 = 10 * 12 + 7, ten
    // octaves and seven semitones above C-2, which is G8.
    EXPECT_EQ(titles.last, "Part 1 Stop: G8");
    mController->UnregisterController(display, &titles);
}

TEST_F(HardwareControls, ASlotTransferSwitchFlipsOncePerKey)
{
    // The parameter's name is put together from the slot and the name: "Cutoff" for slot 1 means
    // "SlotTransfer1_Cutoff". The key marks one user action, and `done` and `value` carry the
    // answer back.
    BaseController::SlotTransferRequest first{"Cutoff", 1, "k1"};
    mController->ToggleSlotTransferParam(first);
    ASSERT_TRUE(first.done);
    const float flipped = first.value;
    EXPECT_FLOAT_EQ(Value("SlotTransfer1_Cutoff"), flipped);
    BaseController::SlotTransferRequest again{"Cutoff", 1, "k1"};
    mController->ToggleSlotTransferParam(again);
    // The same key has acted before, so the switch is not flipped back. A request that is repeated
    // for one action so has the effect of a single one.
    EXPECT_FALSE(again.done);
    BaseController::SlotTransferRequest other{"Cutoff", 1, "k2"};
    mController->ToggleSlotTransferParam(other);
    EXPECT_TRUE(other.done);
    // A new key flips again, from the value the first request left: 1 minus that value.
    EXPECT_FLOAT_EQ(other.value, 1.0f - flipped);
    // Once the keys are forgotten, the very request that was refused above, "k1", flips the
    // switch.
    mController->ClearSlotTransferKeys();
    mController->ToggleSlotTransferParam(again);
    EXPECT_TRUE(again.done);
    // No such switch: nothing is written.
    BaseController::SlotTransferRequest unknown{"Resonance", 1, "k3"};
    mController->ToggleSlotTransferParam(unknown);
    EXPECT_FALSE(unknown.done);
}

TEST_F(HardwareControls, TheSaveButtonLightsOnlyWhenTheCurrentPresetCanBeSaved)
{
    // Sound-design mode (a flag file of the user's data folder) is off for this test.
    Ondrel::WrapperLib::PresetManager& presets = *mController->GetPresetManager();
    // Puts sound-design mode back in its destructor, so the user's setting also returns when a
    // failed ASSERT leaves the test early. `presets` has to be declared before `before`, because
    // members are set in that order and `before` is read through it.
    struct SoundDesignOff {
        Ondrel::WrapperLib::PresetManager& presets;
        const bool before = presets.IsSoundDesignMode();
        ~SoundDesignOff()
        {
            if (before)
                presets.SetSoundDesignMode(true);
        }
    } soundDesignOff{presets};
    if (soundDesignOff.before)
        presets.SetSoundDesignMode(false);
    UseController("Clavero mk3");
    const auto lamp = [this] { return Value(kCommon, "HardwareSaveLEDControl"); };
    auto& preset = mController->GetPresetManager()->GetCurrentPreset();
    preset.modified = false;
    // The preset and the hardware manager each keep their own modified flag, so the test sets both
    // to the same state.
    Hardware().SetModified(false);
    Set(kVst, "HardwareSaveControl", 1.0f);
    EXPECT_EQ(lamp(), 0.0f);
    EXPECT_TRUE(mBrowser->saves.empty());
    preset.modified = true;
    Hardware().SetModified(true);
    Set(kVst, "HardwareSaveControl", 1.0f, BaseController::kSourceController);
    // The lamp follows the press from the controller's own source as well, though saving does not.
    // Lamp and saving are therefore checked apart.
    EXPECT_EQ(lamp(), 1.0f) << "lit while pressed";
    EXPECT_TRUE(mBrowser->saves.empty()) << "only the host's press saves";
    Set(kVst, "HW Controller Shift", 1.0f);
    Set(kVst, "HardwareSaveControl", 1.0f);
    // The one entry comes from the hardware's press, and it is true because the shift was held.
    EXPECT_EQ(mBrowser->saves, (std::vector<bool>{true}));
    Set(kVst, "HardwareSaveControl", 0.0f);
    EXPECT_EQ(lamp(), 0.5f) << "half lit while it can be saved";
    // A factory preset is saved over only in sound-design mode.
    preset.id.isFactory = true;
    // The preset is still modified and the shift still held, so the dark lamp is owed to the
    // factory mark alone.
    Set(kVst, "HardwareSaveControl", 1.0f);
    EXPECT_EQ(lamp(), 0.0f);
    // Other controllers have no save lamp.
    preset.id.isFactory = false;
    UseController("Petrel mkII");
    Set(kVst, "HardwareSaveControl", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(lamp(), 0.0f);
}

TEST_F(HardwareControls, UndoAndRedoButtonsLightTheirLampsWithoutRewritingThem)
{
    const uint32_t undoLamp = Reserved(kCommon, "HardwareUndoLEDControl");
    // Counts the writes to the lamp. Its value alone would not show a write that sets what is
    // already there.
    CountingListener writes;
    mController->RegisterController(undoLamp, &writes);
    // Nothing to undo: dark, as it already is, so nothing is written.
    Set(kVst, "HardwareUndoControl", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(writes.mCount, 0);
    Ondrel::JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
    undo.BeginTransaction("Change", false);
    // The change does nothing and reports success both ways; it is only there so that there is
    // something to undo.
    undo.AddChange([] { return true; }, [] { return true; }, "Change");
    undo.EndTransaction(false);
    ASSERT_TRUE(undo.CanUndo());
    // The manager follows the undo history: the lamp shows that undoing is possible.
    EXPECT_EQ(Value(kCommon, "HardwareUndoLEDControl"), 0.5f);
    EXPECT_EQ(writes.mCount, 1);
    Set(kVst, "HardwareUndoControl", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(Value(kCommon, "HardwareUndoLEDControl"), 1.0f);
    Set(kVst, "HardwareUndoControl", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(writes.mCount, 2) << "already pressed";
    Set(kVst, "HardwareUndoControl", 0.0f, BaseController::kSourceController);
    EXPECT_EQ(Value(kCommon, "HardwareUndoLEDControl"), 0.5f);
    // Three writes in all: lit by the new change, pressed, and released. The second press wrote
    // nothing, as the lamp already stood at 1.
    EXPECT_EQ(writes.mCount, 3);
    // Nothing to redo: the redo lamp stays dark.
    Set(kVst, "HardwareRedoControl", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(Value(kCommon, "HardwareRedoLEDControl"), 0.0f);
    // The counter is a local of this test, so it is unregistered before the body ends.
    mController->UnregisterController(undoLamp, &writes);
}

TEST_F(HardwareControls, ScreenButtonAndPartLampsCheckTheirItemCounts)
{
    UseController("Clavero Essential mk3");
    Hardware().SetHardwareScreenButtonLEDState(2, 3);
    // Button index 2 belongs to the lamp named 3. The lamp has four items, so state 3 is written
    // as 3 / 4 = 0.75.
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.75f);
    Hardware().SetHardwareScreenButtonLEDState(3, 1);
    // This lamp is declared with five items where the manager counts on four. State 1 would come
    // out as a different item, so the manager logs the mismatch and writes nothing.
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl4"), 0.0f);
    EXPECT_TRUE(mLog.Contains(
        "OutputHWManager hardware screen button LED States don't match with parameter values items nb for "
        "HardwareDisplayLEDControl4"));
    Hardware().UpdatePartLEDState();
    EXPECT_TRUE(mLog.Contains(
        "OutputHWManager Part button LED States don't match with parameter values items nb for HardwarePartLEDControl"));
    // A lit context button shows 2 while held and its own state again when released.
    Hardware().GetScreenButtons()[2].ledState = 1;
    Set(kVst, "HardwareDisplayControl3", 1.0f);
    // Held is state 2 of 4, so 0.5. The button's own state 1 is not lost under it and comes back
    // as 0.25 on the release.
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.5f);
    Set(kVst, "HardwareDisplayControl3", 0.0f);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.25f);
}

TEST_F(HardwareControls, TheEssentialLampsFollowPresetsAtMostOncePerPeriod)
{
    UseController("Clavero Essential mk3");
    std::array<Ondrel::WrapperLib::ScreenButton, 4>& buttons = Hardware().GetScreenButtons();
    buttons[2].ledState = 1;
    Hardware().DisplayCurrentPreset(false);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.25f);
    // The first preset writes its lamps at once and starts the period. Presets that follow before
    // the timer fires only leave a note that the lamps are due, so fast browsing does not flood
    // the keyboard.
    EXPECT_TRUE(Hardware().IsTimerRunning(OutputHWManager::kLampTimer));
    // A second preset within the period leaves the lamps for the timer.
    buttons[2].ledState = 3;
    Hardware().DisplayCurrentPreset(false);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.25f);
    // Set once more just before the timer fires, so that the state the timer has to push is
    // certain: 3 / 4 = 0.75.
    buttons[2].ledState = 3;
    Hardware().timerCallback(OutputHWManager::kLampTimer);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.75f);
    EXPECT_FALSE(Hardware().IsTimerRunning(OutputHWManager::kLampTimer));
    // Nothing pending: the timer writes nothing.
    buttons[2].ledState = 2;
    Hardware().timerCallback(OutputHWManager::kLampTimer);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.75f);
}

TEST_F(HardwareControls, TailRowsReachTheBrowserAndTheHardwareManager)
{
    // 0.7 lies in the last third of the three pages: 0.7 * 3 = 2.1, so item 2, "Store".
    Set(kCommon, "StartPage", 0.7f, BaseController::kSourceController);
    EXPECT_EQ(mBrowser->GetStartPage(), 2);
    Set(kCommon, "MidiEvent", 1.0f, BaseController::kSourceEngine);
    Set(kCommon, "MidiEvent", 0.0f, BaseController::kSourceEngine);
    // Both writes count, the 1 and the 0: each write marks one event, whatever value it has.
    EXPECT_EQ(mBrowser->GetMidiEventCount(), 2);
    // The soft connect is handled on the host's falling value only.
    // (the manager's answer sets "HardwareSendSoftConnect").
    const auto answered = [this] { return Value(kInternal, "HardwareSendSoftConnect") == 1.0f; };
    Set(kInternal, "HardwareSendSoftConnect", 0.0f, BaseController::kSourceController);
    // Sets the answer and the request to 0 first, from a source that must not trigger anything.
    // The rise to 1 then does nothing either, and only the fall from the host's source is
    // answered.
    Set(kInternal, "HardwareReceiveSoftConnect", 0.0f, BaseController::kSourceController);
    Set(kInternal, "HardwareReceiveSoftConnect", 1.0f);
    EXPECT_FALSE(answered());
    Set(kInternal, "HardwareReceiveSoftConnect", 0.0f);
    EXPECT_TRUE(answered());
}

TEST_F(HardwareControls, ChangedMpeSettingsAskTheHostForItsMidiMappingAgain)
{
    const auto restarts = [this] {
        // Counts the restart calls that carry just the flag for a changed MIDI mapping, so
        // restarts for other reasons do not disturb the numbers.
        const std::vector<std::string> calls = mHandler.Calls();
        return std::count(calls.begin(), calls.end(),
                          "restart " + std::to_string(Steinberg::Vst::kMidiCCAssignmentChanged));
    };
    mHandler.Clear();
    Set(kCommon, "MPE_Enabled", 1.0f, BaseController::kSourceController);
    // One restart for switching on. 0.9 still means on, so the host is not asked again, but
    // another number of note channels does change the mapping and brings the second.
    EXPECT_EQ(restarts(), 1);
    Set(kCommon, "MPE_Enabled", 0.9f, BaseController::kSourceController); // still on: the mapping stands
    EXPECT_EQ(restarts(), 1);
    Set(kCommon, "MPE_NoteChannelsNb", 0.5f, BaseController::kSourceController);
    EXPECT_EQ(restarts(), 2);
}

TEST_F(HardwareControls, TheAccessibilitySwitchIsWrittenToItsFlagFile)
{
    const auto written = [this] {
        // Opens the file anew on every call, so each check sees what is on the disk at that
        // moment. If the file cannot be opened, the text stays empty and matches neither "0" nor
        // "1".
        std::ifstream file(mController->GetAccessibilityStatePath());
        std::string text;
        std::getline(file, text);
        return text;
    };
    Set(kInternal, "EnableAccessibility", 0.0f);
    EXPECT_EQ(written(), "0");
    EXPECT_FALSE(BaseController::IsAccessibilityEnabled());
    Set(kInternal, "EnableAccessibility", 1.0f);
    EXPECT_EQ(written(), "1");
    EXPECT_TRUE(BaseController::IsAccessibilityEnabled());
    // The controller's own restoring write does not write the file again.
    Set(kInternal, "EnableAccessibility", 0.0f, BaseController::kSourceController);
    // The value before was 1 and the restoring write was 0, so a file that still says "1" shows
    // that it was left alone.
    EXPECT_EQ(written(), "1");
}

TEST_F(HardwareControls, WithoutABrowserControllerTheBrowserRowsAreLoggedNotThrown)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    // The row comes through SetParamValue, where the missing browser ends up in the log. An
    // exception getting out here would end the test as a failure.
    Set(kVst, "Active Filter Preset", 1.0f);
    Set(kCommon, "StartPage", 0.7f);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
}

} // namespace

namespace {

// The essential keyboard's context buttons and encoder walk its states.
class EssentialStates : public HardwareControls {
protected:
    void SetUp() override
    {
        HardwareControls::SetUp();
        UseController("Clavero Essential mk3");
    }
    CVE3Browser& States() { return Hardware().GetEssentialBrowser(); }
    int StateId() { return States().GetCurrentStateId(); }
    void Press(int index)
    {
        // The state moves on the press. The release is sent as well, so that no button counts as
        // held when the next one comes.
        Hardware().OnScreenButton(index, true);
        Hardware().OnScreenButton(index, false);
    }
    // Into a state as the buttons would lead there from browsing presets.
    void Reach(int id)
    {
        // Every walk starts from browsing presets, so a path does not depend on the state the case
        // before ended in.
        States().GoTo<Ondrel::WrapperLib::BrowsingPresetsState>();
        static const std::map<int, std::vector<int>> kPaths = {
            {CVE3Browser::kBrowsingPresets, {}},
            {CVE3Browser::kBrowsingFilters, {0}},
            {CVE3Browser::kEditingPart1, {1}},
            {CVE3Browser::kEditingPart2, {2}},
            {CVE3Browser::kRemovePart2, {3}},
        };
        // These two states are entered directly, as the buttons of the states walked here do not
        // lead to them in one press.
        if (id == CVE3Browser::kControllingPart) {
            States().GoTo<Ondrel::WrapperLib::ControllingPartState>();
            return;
        }
        if (id == CVE3Browser::kAddingOrReplacingPart) {
            States().GoTo<Ondrel::WrapperLib::AddingOrReplacingPartState>();
            return;
        }
        // The part states are reached from the part editing page, so their single button counts
        // from there: 1 edits part 1, 2 edits part 2 and 3 asks about removing part 2.
        if (id != CVE3Browser::kBrowsingPresets && id != CVE3Browser::kBrowsingFilters)
            States().GoTo<Ondrel::WrapperLib::EditingPartsState>();
        // The editing page itself has no path in the table, and at() would throw for it, so this
        // return has to come first.
        if (id == CVE3Browser::kEditingParts)
            return;
        for (int button : kPaths.at(id))
            Press(button);
        // Makes sure that the walk has arrived, so a case does not go on to judge its button from
        // a different state. It ends only this helper.
        ASSERT_EQ(StateId(), id);
    }
};

} // namespace

TEST_F(EssentialStates, ContextButtonsFollowTheStateTables)
{
    struct Case {
        int from;
        int button;
        int to;
        std::vector<int> presetSteps; // the browser entries previewed on the way
    };
    using B = CVE3Browser;
    // A step of 0 means that the current preset is shown again on the way back, as from the
    // filters or the part editing page. Coming back from adding a part does not do that, so its
    // list is empty.
    const Case cases[] = {
        {B::kBrowsingPresets, 0, B::kBrowsingFilters, {}},
        {B::kBrowsingPresets, 2, B::kBrowsingPresets, {-1}},
        {B::kBrowsingPresets, 3, B::kBrowsingPresets, {1}},
        {B::kBrowsingFilters, 0, B::kBrowsingPresets, {0}},
        {B::kBrowsingFilters, 1, B::kBrowsingPresets, {0}},
        {B::kBrowsingFilters, 2, B::kBrowsingFilters, {}},
        {B::kControllingPart, 0, B::kBrowsingFilters, {}},
        {B::kControllingPart, 1, B::kAddingOrReplacingPart, {}},
        {B::kControllingPart, 3, B::kControllingPart, {1}},
        {B::kAddingOrReplacingPart, 0, B::kBrowsingFilters, {}},
        {B::kAddingOrReplacingPart, 1, B::kBrowsingPresets, {}},
        {B::kAddingOrReplacingPart, 2, B::kAddingOrReplacingPart, {-1}},
        {B::kEditingParts, 0, B::kBrowsingPresets, {0}},
        {B::kEditingParts, 1, B::kEditingPart1, {}},
        {B::kEditingParts, 2, B::kEditingPart2, {}},
        {B::kEditingParts, 3, B::kRemovePart2, {}},
        {B::kEditingPart1, 0, B::kEditingParts, {}},
        {B::kEditingPart2, 1, B::kAddingOrReplacingPart, {}},
        {B::kEditingPart1, 2, B::kEditingPart1, {}},
        {B::kRemovePart2, 0, B::kEditingParts, {}},
        {B::kRemovePart2, 1, B::kBrowsingPresets, {0}},
        {B::kRemovePart2, 2, B::kRemovePart2, {}},
    };
    for (const Case& c : cases) {
        Reach(c.from);
        // Cleared after Reach, because the walk to the starting state may itself preview presets.
        mBrowser->presetSteps.clear();
        Press(c.button);
        EXPECT_EQ(StateId(), c.to) << c.from << " button " << c.button;
        EXPECT_EQ(mBrowser->presetSteps, c.presetSteps) << c.from << " button " << c.button;
    }
    // Releases and indexes of 4 or more change nothing.
    Reach(B::kBrowsingPresets);
    const CVE3Browser::State* current = States().GetCurrentState();
    // The buttons are 0 to 3, so index 4 is the first one out of range. The pointer is compared,
    // since entering the same state again would leave the id equal.
    Hardware().OnScreenButton(0, false);
    Hardware().OnScreenButton(4, true);
    EXPECT_EQ(States().GetCurrentState(), current);
}

TEST_F(EssentialStates, TheStateAlreadyCurrentIsNotEnteredAgain)
{
    States().GoTo<Ondrel::WrapperLib::ControllingPartState>();
    const CVE3Browser::State* current = States().GetCurrentState();
    // The state before is kept as well: entering the current state again would make it its own
    // predecessor, and the way back would be lost.
    const CVE3Browser::State* previous = States().GetPreviousState();
    ASSERT_NE(previous, nullptr);
    // Sets up what normally leads into controlling a part, part 1 on the tab and a preset of two
    // parts, while that state is already the current one.
    Set(kCommon, "MapControllerTab", 0.4f, BaseController::kSourceController);
    MakeMultiPreset();
    Hardware().OnCurrentPartChanged();
    EXPECT_EQ(States().GetCurrentState(), current);
    EXPECT_EQ(States().GetPreviousState(), previous);
    // Browsing presets again after adding a part does not redraw the preset page.
    States().GoTo<Ondrel::WrapperLib::AddingOrReplacingPartState>();
    mBrowser->presetSteps.clear();
    States().GoTo<Ondrel::WrapperLib::BrowsingPresetsState>();
    EXPECT_TRUE(mBrowser->presetSteps.empty());
}

TEST_F(EssentialStates, LeavingFilterBrowsingValidatesTheFilterUnlessButtonZeroDid)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
        int validations;
    };
    // Button 1, the manager and a chosen entry keep the filter the cursor stands on, so leaving
    // validates it once. Button 0 goes back without taking it.
    const Case cases[] = {
        {"button 1", [this] { Press(1); }, 1},
        {"button 0", [this] { Press(0); }, 0},
        {"the manager", [this] { Hardware().SetFilterBrowsing(false); }, 1},
        {"an entry chosen", [this] { Hardware().SelectBrowserEntry(2); }, 1},
    };
    for (const Case& c : cases) {
        Reach(CVE3Browser::kBrowsingFilters);
        EXPECT_TRUE(Hardware().IsFilterBrowsing());
        // The counter runs on through all cases and Reach may raise it too, so only the difference
        // made by `leave` is compared.
        const int before = mBrowser->filterValidations;
        c.leave();
        EXPECT_EQ(StateId(), CVE3Browser::kBrowsingPresets) << c.how;
        EXPECT_EQ(mBrowser->filterValidations - before, c.validations) << c.how;
        EXPECT_FALSE(Hardware().IsFilterBrowsing()) << c.how;
    }
    // The manager's entry into filter browsing enters the filter state.
    Reach(CVE3Browser::kBrowsingPresets);
    Hardware().SetFilterBrowsing(true);
    EXPECT_EQ(StateId(), CVE3Browser::kBrowsingFilters);
    // In the filter state the encoder and buttons 2 and 3 move the filter cursor.
    Reach(CVE3Browser::kBrowsingFilters);
    mBrowser->filterSteps.clear();
    Hardware().HandleControllerValue(2, 0.0f);
    Press(2);
    Press(3);
    // The encoder's turn is handed on whole, as 2 and not as two single steps. Button 2 steps back
    // and button 3 steps forward.
    EXPECT_EQ(mBrowser->filterSteps, (std::vector<int>{2, -1, 1}));
}

// Button 0 of the filter state walks one list back while the hardware is in the lists above a
// category's values; at the top list or in a category's values it leaves the filter state.
TEST_F(EssentialStates, LeavingFilterBrowsingGoesOneListBackFirst)
{
    Reach(CVE3Browser::kBrowsingPresets);
    EXPECT_FALSE(Hardware().LeaveFilterBrowsing()) << "only from the filter state";
    Ondrel::JuceOndrelLib::BrowseNode list;
    // The parent is what makes this a list below the top: with it there is somewhere to go back
    // to.
    list.parent = &mBrowser->GetBrowseRoot();
    struct Case {
        const char* where;
        Ondrel::JuceOndrelLib::BrowseNode* node;
        bool values;
        int backs;
        int state;
    };
    const Case cases[] = {
        {"a list below the top", &list, false, 1, CVE3Browser::kBrowsingFilters},
        {"a category's values", &list, true, 0, CVE3Browser::kBrowsingPresets},
        {"the top list", &mBrowser->GetBrowseRoot(), false, 0, CVE3Browser::kBrowsingPresets},
    };
    for (const Case& c : cases) {
        Reach(CVE3Browser::kBrowsingFilters);
        // The same node serves for two cases, so its flag is set anew each time. It alone decides
        // between walking one list back and leaving the filter state.
        list.itemsFromCategory = c.values;
        mBrowser->SetCurrentBrowseNode(c.node);
        const int before = mBrowser->backs;
        Press(0);
        EXPECT_EQ(mBrowser->backs - before, c.backs) << c.where;
        EXPECT_EQ(StateId(), c.state) << c.where;
    }
    // The node is a local of this test, so the browser must not keep pointing at it.
    mBrowser->SetCurrentBrowseNode(nullptr);
}

TEST_F(EssentialStates, ThePartRangeRowWrapsAndTheRowEditMovesTheBound)
{
    Reach(CVE3Browser::kEditingParts);
    Hardware().SetHeldRangeBound(0);
    Hardware().HandleControllerValue(-1, 0.0f);
    // The four rows are numbered 0 to 3 and go round in both directions: one step back from 0
    // gives 3, and one forward from there gives 0.
    EXPECT_EQ(Hardware().GetHeldRangeBound(), 3);
    Hardware().HandleControllerValue(1, 0.0f);
    EXPECT_EQ(Hardware().GetHeldRangeBound(), 0);
    Hardware().HandleControllerValue(6, 0.0f);
    // 0 + 6 = 6, and 6 modulo 4 is 2. The preset encoder's two steps then give 2 + 2 = 4, which
    // wraps to 0.
    EXPECT_EQ(Hardware().GetHeldRangeBound(), 2) << "longer turns wrap within the four rows";
    Hardware().BrowsePresetStep(2);
    EXPECT_EQ(Hardware().GetHeldRangeBound(), 0) << "the preset encoder's row reaches the state too";
    // The validate press toggles the row edit: the encoder then moves the key bound.
    Hardware().OnValidatePreset(true);
    Hardware().OnValidatePreset(false);
    EXPECT_TRUE(Hardware().IsRangeEditing());
    const float low = Value("Slot1_LowNote");
    Hardware().HandleControllerValue(1, 0.0f);
    // While a row is being edited the encoder belongs to its bound, so the row stays at 0 and part
    // 1's low note moves instead.
    EXPECT_EQ(Hardware().GetHeldRangeBound(), 0);
    EXPECT_NE(Value("Slot1_LowNote"), low);
    // The part lamp shows part editing (its parameter here has the wrong item count).
    EXPECT_TRUE(States().GetCurrentState()->IsEditingParts());
}

TEST_F(EssentialStates, EditingAPartSwitchesItsModeAndPushesOnlyChangedLamps)
{
    Reach(CVE3Browser::kEditingPart2);
    const auto& buttons = Hardware().GetScreenButtons();
    EXPECT_EQ(buttons[1].label, "P2");
    // The last number is the lamp's state, 2 for the mode in use and 1 for the other. Octave is in
    // use on entering, so lamp 3 reads 2 / 4 = 0.5.
    EXPECT_EQ(buttons[2], (ScreenButton{"Oct", 0, 2, 2}));
    EXPECT_EQ(buttons[3], (ScreenButton{"Chan", 0, 1, 1}));
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.5f);
    // Button 2 in octave mode: nothing changes and nothing is drawn.
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    // The display is read after the page timer has fired, so a page still waiting from entering
    // the state cannot be taken for a drawing made by the button.
    const std::string shown = DisplayedBytes();
    Hardware().OnScreenButton(2, true);
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    EXPECT_EQ(DisplayedBytes(), shown);
    Hardware().OnScreenButton(2, false);
    // In octave mode the encoder steps the part's octave.
    const float octave = Value("Slot2_TransposeOctave");
    Hardware().HandleControllerValue(1, 0.0f);
    EXPECT_NE(Value("Slot2_TransposeOctave"), octave);
    // Button 3: MIDI-channel mode; the redraw refreshes the buttons.
    Press(3);
    // The buttons page may wait for the page timer, so the timer is fired before the display is
    // read. The two modes have changed places: lamp 3 falls from 2 / 4 to 1 / 4.
    Hardware().timerCallback(OutputHWManager::kPageTimer);
    EXPECT_EQ(buttons[2], (ScreenButton{"Oct", 0, 1, 1}));
    EXPECT_EQ(buttons[3], (ScreenButton{"Chan", 0, 2, 2}));
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.25f);
    EXPECT_EQ(DisplayedBytes().substr(0, 1), "\x03") << "the buttons page last";
}

TEST_F(EssentialStates, BrowseButtonsShowPlaylistsLikesAndTheControlledPart)
{
    // Leaves browsing first, since a state that is already current is not entered again and its
    // buttons would not be set up.
    States().GoTo<Ondrel::WrapperLib::EditingPartsState>();
    States().GoTo<Ondrel::WrapperLib::BrowsingPresetsState>();
    const auto& buttons = Hardware().GetScreenButtons();
    EXPECT_EQ(buttons[0], (ScreenButton{"Types", 0, 0, 1}));
    EXPECT_EQ(buttons[1], (ScreenButton{"", 29, 0, 1})) << "not liked";
    EXPECT_EQ(buttons[2], (ScreenButton{"", 58, 0, 1}));
    EXPECT_EQ(buttons[3], (ScreenButton{"", 57, 0, 1}));
    // A two-part preset: part 0 keeps the like mark, part 1 shows "P1".
    MakeMultiPreset();
    States().ShowBrowseButtons(true);
    EXPECT_EQ(buttons[1].icon, 29);
    Set(kCommon, "MapControllerTab", 0.4f, BaseController::kSourceController);
    States().ShowBrowseButtons(true);
    EXPECT_EQ(buttons[1], (ScreenButton{"P1", 42, 0, 1}));
    // Update mode pushes buttons 2 and 3 every time.
    Ondrel::WrapperLib::ParamValue dark = Ondrel::WrapperLib::ParamValue::FromFloat(0.0f);
    // Darkens the lamp behind the manager's back. The button's own state is still 1, so the lamp
    // can only come back to 0.25 if it is pushed without asking whether the state has changed.
    mController->SetParamValue(BaseController::kSourceController, Reserved(kCommon, "HardwareDisplayLEDControl3"), dark);
    States().ShowBrowseButtons(true);
    EXPECT_EQ(Value(kCommon, "HardwareDisplayLEDControl3"), 0.25f);
    // With a playlist active buttons 0 and 1 are blank and dark.
    Set(kCommon, "MapControllerTab", 0.0f, BaseController::kSourceController);
    mBrowser->SetPlaylistController(std::make_unique<ActivePlaylists>());
    States().ShowBrowseButtons(true);
    EXPECT_EQ(buttons[0], (ScreenButton{"", 0, 0, 0}));
    EXPECT_EQ(buttons[1], (ScreenButton{"", 0, 0, 0}));
    EXPECT_EQ(Hardware().GetPlaylistNames(), (std::vector<std::string>{"Set", "Gig"}));
    EXPECT_EQ(Hardware().GetPlaylistTexts(false, false), (std::pair<std::string, std::string>{"Intro", "Pad"}));
    // With the first argument true the song's name takes the place of the preset pair. The second
    // text is empty because the second argument says that no entry is highlighted.
    EXPECT_EQ(Hardware().GetPlaylistTexts(true, false), (std::pair<std::string, std::string>{"Outro", ""}))
        << "no entry highlighted";
}

TEST_F(EssentialStates, FixedButtonSetsAndThePartLamp)
{
    struct Case {
        int state;
        std::array<ScreenButton, 4> buttons;
    };
    const Case cases[] = {
        {CVE3Browser::kBrowsingFilters,
         {ScreenButton{"", 2, 0, 1}, ScreenButton{"", 61, 0, 1}, ScreenButton{"", 59, 0, 1}, ScreenButton{"", 60, 0, 1}}},
        {CVE3Browser::kEditingParts,
         {ScreenButton{"", 2, 0, 1}, ScreenButton{"P1", 39, 0, 1}, ScreenButton{"P2", 39, 0, 1},
          ScreenButton{"P2", 10, 0, 1}}},
        {CVE3Browser::kRemovePart2,
         {ScreenButton{"No", 0, 0, 1}, ScreenButton{"Yes", 0, 0, 1}, ScreenButton{"", 0, 0, 0}, ScreenButton{"", 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Reach(c.state);
        // Compares all four buttons with their labels, icons and lamp states, so the unused ones
        // of the remove page must be blank and dark too.
        EXPECT_EQ(Hardware().GetScreenButtons(), c.buttons) << c.state;
    }
    // "Yes" removes part 2 through the browser.
    Press(1);
    EXPECT_EQ(StateId(), CVE3Browser::kBrowsingPresets);
}

// The hardware-controller manager with a started controller: the root of the
// screen tree (its history, slots and display bytes), the soft-connect
// handshake, part removal and the delayed load of quick browse steps.
#include "ControllerSetterTestSupport.h"
#include "../../../../juceondrellib/tests/RequiredFilterLists.h"
#include "midi/ControllerDefinitionsText.h"
#include "midi/RecordingMidiPort.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/DisplayMessage.h"
#include "Params/IParamListener.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::MidiControllerBrowser;
using Ondrel::WrapperLib::OutputHWManager;
using Ondrel::WrapperLib::ParamValue;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// Compared whole with the exception's text and searched for in the log, so it has to match the
// manager's wording exactly.
constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";

// A browser over numbered presets: what the manager asks of it is recorded.
class RecordingBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit RecordingBrowser(Ondrel::IPresetManager* manager) : PresetBrowserController("", manager, {"Orvex V3"}) {}
    Ondrel::PresetDataId MovePresetSelection(EncoderMovement movement) override
    {
        // The position starts at 0, has no bounds and adds up over the calls. Steps of 1, 1, -1
        // and 3 end at "Preset 4", so the name alone tells a test where the selection stands.
        mIndex += movement.steps;
        Ondrel::PresetDataId id;
        id.name = "Preset " + std::to_string(mIndex);
        return id;
    }
    // Stores the position at the time of the load, not of the step, which shows whether a delayed
    // load took the last entry.
    void LoadSelectedPreset() override { loads.push_back(mIndex); }
    bool LoadPresetFromPath(int asynchronous, int part, const std::string& path, int readOptions) override
    {
        // One row per request: asynchronous, part, read options. The path is left out of the row
        // and checked on the spot.
        pathLoads.push_back({asynchronous, part, readOptions});
        EXPECT_TRUE(path.empty());
        return true;
    }
    void ClearAllFilters(bool all) override { clears.push_back(all); }

    std::vector<int> loads;
    std::vector<std::vector<int>> pathLoads;
    std::vector<bool> clears;

private:
    int mIndex = 0;
};

// The browser page's liked and explore pages, counted.
class CountingPage : public Ondrel::JuceOndrelLib::IPresetBrowserPage {
public:
    Ondrel::JuceOndrelLib::IResultListHeader* GetResultListHeader() override { return nullptr; }
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) override
    {
        return lists.Find(name);
    }
    RequiredFilterLists lists;
    void OpenLikedPage() override { opened.push_back("liked"); }
    void OpenExplorePage() override { opened.push_back("explore"); }
    bool IsBrowseViewShowing() const override { return showing; }
    bool IsFilterPanelShown() const override { return filtersShown; }
    // Only noted: filtersShown stays as the test set it, so a test that wants the panel to count
    // as shown has to say so itself.
    void OpenFilterPanel() override { opened.push_back("filters"); }
    std::vector<std::string> opened;
    bool showing = false;
    bool filtersShown = false;
};

// The preset toolbar's library button, counted.
class LibraryToolbar : public Ondrel::JuceOndrelLib::IBrowserToolbar {
public:
    void RefreshPresetDisplay() override {}
    bool IsPopupShowing() const override { return false; }
    void ClickLibraryButton() override { ++clicks; }
    int clicks = 0;
};

// The smallest derived browser: states are numbers, every step is recorded.
class StepBrowser : public MidiControllerBrowser {
public:
    using MidiControllerBrowser::MidiControllerBrowser;
    int64_t GetState() const override { return mState; }
    // Follows the order a derived browser has to keep: remember the old state, store the new one,
    // then hand both to PushState, which keeps the history, has the screen built and emits
    // StateChanged. The request is recorded first, so it is seen even if PushState finds nothing
    // to do.
    void SetState(int64_t state, bool fromHistory) override
    {
        asked.emplace_back(state, fromHistory);
        const int64_t from = mState;
        // Stored before PushState runs, so whoever asks GetState during the screen build or the
        // signal gets the new state.
        mState = state;
        PushState(from, state, fromHistory);
    }
    int GetStateCount() const override { return 8; }
    void BuildStateScreen(int64_t from, int64_t to, bool) override
    {
        // A move from state 5 to the root is kept as "5>0".
        screens.push_back(std::to_string(from) + ">" + std::to_string(to));
    }
    void ResendHardwareState(bool force) override { resends.push_back(force); }
    void DisplayImpl() override { ++draws; }
    bool HandleHardwareEvent(HardwareEvent& event) override
    {
        // Parameter popups reach the tree as this kind of event. Returning true consumes it. Other
        // kinds take the base class's way, which ends in false when no child wants them.
        if (event.kind == HardwareEvent::kStateRecord) {
            // Flattened to name, value text, number and pressed flag, for example "...|0
            // Semitones|63|1", so one string comparison covers the whole event.
            popups.push_back(std::string(event.text) + "|" + std::string(event.valueText) + "|" +
                             std::to_string(event.value) + "|" + std::to_string(event.pressed));
            return true;
        }
        return MidiControllerBrowser::HandleHardwareEvent(event);
    }

    std::vector<std::pair<int64_t, bool>> asked;
    std::vector<std::string> screens;
    std::vector<bool> resends;
    std::vector<std::string> popups;
    int draws = 0;

private:
    int64_t mState = 0;
};

// A named signal "Go" with an int, to call the browser's int slots as a screen file would.
class IntSource : public UI::Signals {
public:
    IntSource() { RegisterSignal("Go", UI::e_void_int, &mGo); }
    void Call(UI::Slots& target, const std::string& slot, int value)
    {
        // Connecting goes by name and type, so a slot that was renamed or takes other arguments
        // fails here and not silently.
        ASSERT_TRUE(UI::SignalConnector(*this, target).Connect("Go", slot)) << slot;
        mGo(value);
        // Without this a second Call on the same source would run the earlier slot as well as the
        // new one.
        mGo.disconnect_all_slots();
    }

private:
    UI::NamedSignal<void(int)> mGo;
};

class VoidSource : public UI::Signals {
public:
    VoidSource() { RegisterSignal("Go", UI::e_void_void, &mGo); }
    void Call(UI::Slots& target, const std::string& slot)
    {
        ASSERT_TRUE(UI::SignalConnector(*this, target).Connect("Go", slot)) << slot;
        // Disconnected even when the slot throws.
        struct Disconnect {
            // The destructor also runs while an exception unwinds, which the tests need that
            // expect a slot to throw.
            UI::NamedSignal<void()>& signal;
            ~Disconnect() { signal.disconnect_all_slots(); }
        } disconnect{mGo};
        mGo();
    }

private:
    UI::NamedSignal<void()> mGo;
};

// Every data value written into a parameter, in order.
class DataRecorder : public Ondrel::WrapperLib::IParamListener {
public:
    void ParamChangedNotification(uint32_t, const ParamValue& value, uint32_t) override
    {
        // The bytes are copied by their size, so zero bytes inside a message survive. A value
        // without data still adds an entry, as an empty string, which keeps the count of
        // notifications right.
        const auto* data = static_cast<const char*>(value.GetData());
        written.emplace_back(data != nullptr ? std::string(data, value.GetSize()) : std::string());
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // The swap leaves the record empty, so each check sees only what was written since the one
        // before.
        taken.swap(written);
        return taken;
    }
    std::vector<std::string> written;
};

std::string Text(const Ondrel::WrapperLib::DisplayMessage::Bytes& bytes)
{
    // Built from a range, not from a C string: display messages hold zero bytes between their
    // fields.
    return std::string(bytes.begin(), bytes.end());
}

using namespace std::string_literals;

// The screen tree is made only when a test asks for Root(). This matters because the manager
// behaves differently with one: likes and popups then go to the tree as signals and events, while
// without it they leave as bytes through "Hardware Display".
class HardwareManager : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // Opens the category down to its debug lines, so that the texts Logged looks for are
        // written at all.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("controllers", CLog::kDebug);
        mBrowser = InstallBrowser<RecordingBrowser>();
        mManager = mController->GetOutputHWManager();
        ASSERT_NE(mManager, nullptr);
    }
    void TearDown() override
    {
        if (mDisplayRecorded)
            mController->UnregisterController(DisplayParam(), &mDisplay);
        // The root takes itself off the manager when it is destroyed, so it has to go while the
        // controller and its manager still exist, before the base class tears them down.
        mRoot.reset();
        StartedController::TearDown();
    }
    StepBrowser& Root()
    {
        // Made once and then reused. Constructing it registers it with the manager, so the first
        // call also changes how the manager routes its output.
        if (!mRoot) {
            mRoot = std::make_unique<StepBrowser>("Root", *mManager);
            mRoot->SetLoaded();
        }
        return *mRoot;
    }
    uint32_t SoftConnectParam() const { return ReservedInternal(OutputHWManager::kSendSoftConnectIndex); }
    uint32_t DisplayParam() const { return ReservedInternal(OutputHWManager::kHardwareDisplayIndex); }
    bool Logged(const std::string& text) const
    {
        // Searches everything logged so far, as nothing is removed. A hit proves that the line was
        // written at some time, not that the latest step wrote it.
        for (const std::string& line : mLog.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The current controller, defined with these children.
    void UseController(const std::string& name, const std::string& children = "")
    {
        Ondrel::WrapperLib::OutputMidiManager& midi = *mController->GetOutputMidiManager();
        // Each call loads its definitions anew before it selects, so one name can be used twice in
        // a test with different flags.
        ASSERT_TRUE(MidiTest::LoadDefinitions(midi, MidiTest::ControllerOnItsDevice(name, children)));
        ASSERT_TRUE(midi.SelectControllerOnMessageThread(name));
    }
    // Records what "Hardware Display" is given from now on.
    DataRecorder& RecordDisplay()
    {
        mController->RegisterController(DisplayParam(), &mDisplay);
        // Tells TearDown to take the recorder off again. The recorder is a member and the
        // parameter must not keep a pointer to it.
        mDisplayRecorded = true;
        return mDisplay;
    }
    void RemoveBrowserController() { mController->GetPresetManager()->SetPresetBrowserController(nullptr); }
    // A current controller on a recording port.
    std::shared_ptr<MidiTest::PortRecord> OpenPort()
    {
        // Shared between the test and the ports the factory makes, so the test can set the lock
        // state and read the counts while the port is in use.
        auto record = std::make_shared<MidiTest::PortRecord>();
        Ondrel::WrapperLib::OutputMidiManager& midi = *mController->GetOutputMidiManager();
        // The device list and the port factory have to be in place before the selection below,
        // which opens the port through them.
        midi.SetDeviceLister([] { return std::vector<std::string>{"Petrel mkII"}; });
        midi.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
        // EXPECT is used here because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(MidiTest::LoadDefinitions(midi, MidiTest::ControllerOnItsDevice("Petrel mkII", ""), {}));
        EXPECT_TRUE(midi.SelectControllerOnMessageThread("Petrel mkII"));
        EXPECT_NE(midi.GetCurrentOutputPort(), nullptr);
        return record;
    }

    RecordingBrowser* mBrowser = nullptr;
    OutputHWManager* mManager = nullptr;
    std::unique_ptr<StepBrowser> mRoot;
    DataRecorder mDisplay;
    bool mDisplayRecorded = false;
};

TEST_F(HardwareManager, TheRootRegistersItselfItsSignalsAndItsSlots)
{
    StepBrowser& root = Root();
    EXPECT_EQ(mManager->GetControllerBrowser(), &root);
    EXPECT_TRUE(mManager->IsThirdGenerationKeyboard());
    // An address follows the 0x and differs from run to run, so only the fixed beginning is
    // searched for.
    EXPECT_TRUE(Logged("[OutputHWManager] inBrowser 0x"));
    // These names and types are a contract: connections are made by name at run time, so the
    // compiler notices neither a renamed signal nor a changed argument type.
    const std::vector<std::pair<const char*, int>> signals = {
        {"StateChanged", UI::e_void_int},           {"LikeChanged", UI::e_void_int},
        {"ShowSlotControls", UI::e_void_int},       {"ControlledSlotChanged", UI::e_void_int},
        {"ControlledSlotColorChanged", UI::e_void_string}, {"HotswappedSlotChanged", UI::e_void_int},
        {"LoadedPresetName", UI::e_void_string},    {"IsCurrentPresetHighlighted", UI::e_void_int},
        {"PresetMultiChanged", UI::e_void_int},     {"LikedModeChanged", UI::e_void_int},
        {"RefreshFilters", UI::e_void_void},        {"SetTextForAddOrReplaceSlot", UI::e_void_string},
        {"SetTextAddPartButton", UI::e_void_string}};
    for (const auto& [name, type] : signals) {
        UI::SignalInfo info;
        // An assertion, because info is filled only when the name was found and its type is read
        // next.
        ASSERT_TRUE(root.GetSignal(name, info)) << name;
        EXPECT_EQ(info.type, type) << name;
    }
    const std::vector<std::pair<const char*, int>> slots = {
        {"UndoState", UI::e_void_void},          {"ChangeState", UI::e_void_int},
        {"SelectNextPreset", UI::e_void_void},   {"SelectPreviousPreset", UI::e_void_void},
        {"OpenTypesFilter", UI::e_void_void},    {"OpenInstrumentsFilter", UI::e_void_void},
        {"OpenGenresFilter", UI::e_void_void},   {"OpenBanksFilter", UI::e_void_void},
        {"SetLikedFilter", UI::e_void_int},      {"LikeHighlightedPreset", UI::e_void_void},
        {"SetControlledSlot", UI::e_void_int},   {"SetHotswappedSlot", UI::e_void_int},
        {"RemoveInstrumentFromSlot", UI::e_void_int}, {"ValidateHighlightedPreset", UI::e_void_void}};
    for (const auto& [name, type] : slots) {
        UI::SignalInfo info;
        ASSERT_TRUE(root.GetSlot(name, info)) << name;
        EXPECT_EQ(info.type, type) << name;
    }
    // The browser that goes takes itself off the manager.
    mRoot.reset();
    EXPECT_EQ(mManager->GetControllerBrowser(), nullptr);
}

TEST_F(HardwareManager, TheHistoryTakesBackOneStateAtATime)
{
    StepBrowser& root = Root();
    std::vector<int> changed;
    UI::SignalInfo info;
    ASSERT_TRUE(root.GetSignal("StateChanged", info));
    root.Emit(MidiControllerBrowser::kStateChanged, -5); // the recorder below starts after this
    struct Recorder : UI::Slots {
        std::vector<int>* changes;
    } recorder;
    recorder.changes = &changed;
    // Connected by name like any other slot, and from the connection on it notes each StateChanged
    // value in order.
    recorder.RegisterSlot<void(int)>("Changed", UI::e_void_int, [&changed](int to) { changed.push_back(to); });
    ASSERT_TRUE(UI::SignalConnector(root, recorder).Connect("StateChanged", "Changed"));

    root.SetState(1, false); // A (root 0) to 1
    root.SetState(2, false);
    root.SetState(3, false);
    // The history holds the states that were left, oldest first, and not the current one: 0 to 1
    // adds 0, 1 to 2 adds 1, 2 to 3 adds 2.
    EXPECT_EQ(root.GetStateHistory(), (std::deque<int64_t>{0, 1, 2}));
    root.asked.clear();
    EXPECT_TRUE(root.UndoState());
    EXPECT_TRUE(root.UndoState());
    // Each undo takes the newest entry off the history and asks for it with the fromHistory flag
    // set, which keeps it from being recorded again. From 3 the two undos lead to 2 and 1 and
    // leave only 0. StateChanged is emitted for the restored states too.
    EXPECT_EQ(root.asked, (std::vector<std::pair<int64_t, bool>>{{2, true}, {1, true}}));
    EXPECT_EQ(root.GetStateHistory(), std::deque<int64_t>{0});
    // Restoring records nothing again.
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 3, 2, 1}));

    // An equal state builds nothing and says nothing.
    const size_t screens = root.screens.size();
    // Called directly with the same state twice: neither a screen nor a signal may follow, so both
    // counts stay as they were.
    root.PushState(1, 1, false);
    EXPECT_EQ(root.screens.size(), screens);
    EXPECT_EQ(changed.size(), 5u);

    // The root empties the history from any depth.
    root.SetState(4, false);
    root.SetState(5, false);
    // Before this call the history is 0, 1, 4 and the state 5. Going to 0 drops all three entries
    // at once instead of adding 5.
    root.SetState(0, false);
    EXPECT_TRUE(root.GetStateHistory().empty());
    EXPECT_EQ(root.screens.back(), "5>0");

    // Below the root with nothing to go back to.
    root.SetState(6, false);
    // Called past SetState, so mState is not touched. The step to 0 only clears the entry that
    // SetState(6) had added, without which the undo below would succeed and return to 0.
    root.PushState(6, 0, false); // the history emptied while the state stays 6
    EXPECT_FALSE(root.UndoState());
    EXPECT_EQ(root.GetState(), 6);

    // A negative state from a screen file keeps its sign.
    IntSource().Call(root, "ChangeState", -1);
    EXPECT_EQ(root.asked.back(), std::make_pair(int64_t{-1}, false));
}

TEST_F(HardwareManager, BackAtTheRootReleasesTheControllerOrShowsTheLoadedPresetAgain)
{
    StepBrowser& root = Root();
    auto& presets = *mController->GetPresetManager();
    presets.GetCurrentPreset().id.name = "Loaded";
    // The display shows a browsed preset: Back shows the loaded one, the controller stays.
    mManager->PreviewBrowserEntry(2);
    ASSERT_TRUE(mManager->IsBrowsingElsewhere());
    ParamValue on = ParamValue::FromFloat(1.0f);
    // Set to 1 first, so the checks below can tell whether Back left the connection alone or gave
    // it up.
    mController->SetParamValue(BaseController::kSourceController, SoftConnectParam(), on);
    // At the root with an empty history Back has two stages, and both answer true. While a browsed
    // preset is shown it only returns to the loaded one. The next Back finds the loaded preset
    // shown and sets the soft-connect parameter to 0.
    EXPECT_TRUE(root.UndoState());
    EXPECT_EQ(mManager->GetHeldPreset().id.name, "Loaded");
    EXPECT_FALSE(mManager->IsBrowsingElsewhere());
    EXPECT_EQ(ValueOf(SoftConnectParam()).GetFloat(), 1.0f);
    // The loaded preset shown: Back hands the controller back.
    EXPECT_TRUE(root.UndoState());
    EXPECT_EQ(ValueOf(SoftConnectParam()).GetFloat(), 0.0f);
    EXPECT_TRUE(Logged("active=0"));
}

TEST_F(HardwareManager, DisplayBytesLeaveThroughHardwareDisplayCutToItsLength)
{
    StepBrowser& root = Root();
    CountingListener listener;
    mController->RegisterController(DisplayParam(), &listener);
    // The limit is the size of the parameter's default value, so the descriptor decides where a
    // message is cut.
    const size_t maximum = mController->GetParamDescriptor(DisplayParam()).mDefaultValue.GetSize();
    ASSERT_EQ(maximum, 1024u);
    // One size on each side of the limit: 5 bytes arrive as 5, without padding, and 1324 are cut
    // to 1024.
    for (const size_t count : {size_t{5}, maximum + 300}) {
        std::vector<uint8_t> bytes(count);
        // The pattern begins with a zero byte, so a copy that stopped at the first zero would be
        // noticed.
        for (size_t index = 0; index < count; ++index)
            bytes[index] = static_cast<uint8_t>(index * 7);
        root.SendSysex(bytes);
        const ParamValue& shown = ValueOf(DisplayParam());
        // Has to hold before the comparison below, which reads as many source bytes as the
        // parameter reports.
        ASSERT_EQ(shown.GetSize(), std::min(count, maximum)) << count;
        const auto* data = static_cast<const uint8_t*>(shown.GetData());
        EXPECT_TRUE(std::equal(data, data + shown.GetSize(), bytes.begin())) << count;
        EXPECT_EQ(listener.mLastSource, static_cast<uint32_t>(BaseController::kSourceController));
    }
    mController->UnregisterController(DisplayParam(), &listener);
}

TEST_F(HardwareManager, SoftConnectAnswersAndRedrawsTheTree)
{
    StepBrowser& root = Root();
    // Shown once beforehand, so the further draw counted below can only come from the soft
    // connect.
    root.Display(true);
    const int draws = root.draws;
    mManager->OnSoftConnect();
    EXPECT_TRUE(Logged("Received soft connect event"));
    EXPECT_EQ(ValueOf(SoftConnectParam()).GetFloat(), 1.0f);
    // The resend is forced, because the hardware may have lost what it showed while it was not
    // connected.
    EXPECT_EQ(root.resends, std::vector<bool>{true});
    // Drawn again although it was shown already: at the end of the running refresh period.
    root.timerCallback(Ondrel::WrapperLib::SysexComponent::kRefreshTimer);
    EXPECT_EQ(root.draws, draws + 1);
    // Other kinds are the children's.
    HardwareEvent turn = HardwareEvent::Turn(1, 0.0f);
    EXPECT_FALSE(root.HandleHardwareEvent(turn));
}

TEST_F(HardwareManager, ReleasingThePortSoftDisconnectsItUnlessAnotherInstanceHoldsIt)
{
    const std::shared_ptr<MidiTest::PortRecord> record = OpenPort();
    // Stands for a port held by another instance. Disconnecting now would take the keyboard away
    // from that instance, so nothing may reach the port.
    record->mLockState = 1;
    mManager->SendSoftConnect(false);
    EXPECT_EQ(record->mSoftDisconnects, 0);
    record->mLockState = 0;
    mManager->SendSoftConnect(false);
    EXPECT_EQ(record->mSoftDisconnects, 1);
    EXPECT_EQ(ValueOf(SoftConnectParam()).GetFloat(), 0.0f);
    // Connecting is not the mirror image: the port gets no further soft disconnect and the count
    // stays at 1.
    mManager->SendSoftConnect(true);
    EXPECT_EQ(record->mSoftDisconnects, 1);
}

class StandaloneHardwareManager : public HardwareManager {
protected:
    void SetUp() override
    {
        // Named before the base class's SetUp, which starts the controller with this host. A name
        // set later would come too late for the start.
        mHost.SetName(u"Standalone Ondrel");
        HardwareManager::SetUp();
    }
};

TEST_F(StandaloneHardwareManager, TheStandaloneApplicationKeepsThePort)
{
    const std::shared_ptr<MidiTest::PortRecord> record = OpenPort();
    // The same call on the same free port as in the test above. Only the host's name differs, and
    // it keeps the disconnect from the port. The parameter still falls to 0.
    mManager->SendSoftConnect(false);
    EXPECT_EQ(record->mSoftDisconnects, 0);
    EXPECT_EQ(ValueOf(SoftConnectParam()).GetFloat(), 0.0f);
}

TEST_F(HardwareManager, QuickBrowseStepsLoadOnlyTheLastEntryOnce)
{
    StepBrowser& root = Root();
    VoidSource().Call(root, "SelectNextPreset");
    VoidSource().Call(root, "SelectNextPreset");
    VoidSource().Call(root, "SelectPreviousPreset");
    // The slots moved the selection to 1 (+1, +1, -1) and this adds 3, which gives "Preset 4".
    // Four steps share one timer, so a fast turn costs a single load, of the entry where it ended.
    mManager->PreviewBrowserEntryAndLoad(3, true);
    EXPECT_EQ(mManager->GetHeldPreset().id.name, "Preset 4");
    EXPECT_TRUE(mManager->IsBrowsingElsewhere());
    EXPECT_TRUE(mBrowser->loads.empty());
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    // Fires the delay by hand. One load follows and the timer stops, so the same entry is not
    // loaded again.
    mManager->timerCallback(OutputHWManager::kDelayedLoadTimer);
    EXPECT_EQ(mBrowser->loads, std::vector<int>{4});
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    // A preview without load starts nothing.
    mManager->PreviewBrowserEntryAndLoad(1, false);
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
}

TEST_F(HardwareManager, ControllerValuesGoToTheScreenTreeElseBrowseAndLoadOnce)
{
    // Nothing consumes the turn: the browser's selection moves, the load waits for the pause.
    mManager->HandleControllerValue(2, 0.0f);
    // Steps of 2 and 1 add up to entry 3, the only one loaded once the timer fires.
    mManager->HandleControllerValue(1, 0.0f);
    EXPECT_TRUE(mBrowser->loads.empty());
    ASSERT_TRUE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    mManager->timerCallback(OutputHWManager::kDelayedLoadTimer);
    EXPECT_EQ(mBrowser->loads, std::vector<int>{3});
    mManager->HandleControllerValue(0, 0.0f);
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer)) << "no step, no load";
    // A screen that takes the turn keeps it.
    struct TurnTaker : StepBrowser {
        using StepBrowser::StepBrowser;
        // Answers true for turns only. That answer tells the manager the turn is used up, so
        // neither the browser's selection nor the load timer is touched.
        bool HandleHardwareEvent(HardwareEvent& event) override
        {
            turns += event.kind == HardwareEvent::kEncoderTurn ? event.steps : 0;
            return event.kind == HardwareEvent::kEncoderTurn;
        }
        int turns = 0;
    } taker("Taker", *mManager);
    // No Root() exists in this test, so this browser is the one the manager knows. As a local it
    // is gone before TearDown.
    taker.SetLoaded();
    mManager->HandleControllerValue(4, 0.0f);
    EXPECT_EQ(taker.turns, 4);
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
}

TEST_F(HardwareManager, WithoutABrowserControllerOperationsThrowAndTimersLog)
{
    StepBrowser& root = Root();
    // Starts the delayed load while there still is a browser, so that the timer finds none when it
    // fires.
    mManager->PreviewBrowserEntryAndLoad(1, true);
    RemoveBrowserController();
    // The delayed load finds no browser: logged, the host keeps running.
    EXPECT_NO_THROW(mManager->timerCallback(OutputHWManager::kDelayedLoadTimer));
    EXPECT_TRUE(Logged(kNoBrowser));
    try {
        // A direct call passes the error on to its caller, unlike the timer callback above, which
        // has no caller to handle it and logs instead.
        mManager->PreviewBrowserEntryAndLoad(1, true);
        ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), kNoBrowser);
    }
    // The failed call must not leave a load waiting behind it.
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    // A known state below the root. After all the failing slots it must still be 3, which shows
    // that none of them changed the screen before it threw.
    root.SetState(3, false);
    for (const char* slot : {"SelectNextPreset", "SelectPreviousPreset", "OpenTypesFilter", "OpenInstrumentsFilter",
                             "OpenGenresFilter", "OpenBanksFilter", "LikeHighlightedPreset"})
        EXPECT_THROW(VoidSource().Call(root, slot), std::runtime_error) << slot;
    for (const char* slot : {"SetLikedFilter", "SetControlledSlot", "SetHotswappedSlot"})
        EXPECT_THROW(IntSource().Call(root, slot, 1), std::runtime_error) << slot;
    EXPECT_EQ(root.GetState(), 3);
    EXPECT_THROW(root.UpdateAddPartButtonText(), std::runtime_error);
}

TEST_F(HardwareManager, FilterSlotsOpenTheirCategories)
{
    StepBrowser& root = Root();
    VoidSource().Call(root, "OpenGenresFilter");
    // The first slot, for genres, clears the filters with true. The three checked below clear them
    // with false.
    EXPECT_EQ(mBrowser->clears, std::vector<bool>{true});
    EXPECT_EQ(mManager->GetFilterCategory(), OutputHWManager::kFilterGenres);
    EXPECT_EQ(mBrowser->GetCharacteristicsController().GetShownType(), "Genres");
    const std::vector<std::pair<const char*, int>> others = {{"OpenTypesFilter", OutputHWManager::kFilterTypes},
                                                             {"OpenBanksFilter", OutputHWManager::kFilterBanks},
                                                             {"OpenInstrumentsFilter",
                                                              OutputHWManager::kFilterInstruments}};
    for (const auto& [slot, category] : others) {
        VoidSource().Call(root, slot);
        EXPECT_FALSE(mBrowser->clears.back()) << slot;
        // The manager keeps the open category itself, apart from the browser's lists, so both
        // sides have to follow the slot.
        EXPECT_EQ(mManager->GetFilterCategory(), category) << slot;
    }
}

TEST_F(HardwareManager, TheLikedButtonsOpenTheirPagesAndLikeTheRightPreset)
{
    StepBrowser& root = Root();
    // Without a page nothing happens.
    IntSource().Call(root, "SetLikedFilter", 1);
    CountingPage page;
    mBrowser->setBrowserComponent(&page);
    // The sign decides, not the exact number: 0 and -1 open the explore page, 1 and 4 the liked
    // page.
    for (const int on : {0, -1, 1, 4})
        IntSource().Call(root, "SetLikedFilter", on);
    EXPECT_EQ(page.opened, (std::vector<std::string>{"explore", "explore", "liked", "liked"}));
    // The page is a local of this test while the browser lives on, so its pointer has to be taken
    // back.
    mBrowser->ClearBrowserComponent();

    // Browsing elsewhere: the highlighted preset is liked through the controller,
    // as by the validate button's long press (its release then loads nothing).
    mManager->PreviewBrowserEntry(1);
    VoidSource().Call(root, "LikeHighlightedPreset");
    // The like goes through the controller and is still pending here. The slot does not write it
    // into the preset itself.
    EXPECT_TRUE(mController->IsLikePending());
}

// Filter browsing from the Clavero mk3 or the essential keyboard opens the editor's browser
// page and its filter panel, each only when it is not shown; other controllers open nothing.
TEST_F(HardwareManager, FilterBrowsingOpensTheEditorsBrowserAndFilterPanelWhenHidden)
{
    CountingPage page;
    LibraryToolbar toolbar;
    mBrowser->setBrowserComponent(&page);
    mBrowser->SetToolbar(&toolbar);
    struct Case {
        const char* controller;
        bool showing;
        bool filtersShown;
        int clicks;
        std::vector<std::string> opened;
    };
    // The two conditions are independent: a hidden page costs one click on the library button, a
    // hidden panel one call to open the filters. Neither, either or both can happen. The last row
    // has both hidden and still expects nothing, because the controller's name is checked first.
    const Case cases[] = {
        {OutputHWManager::kClaveroMk3, false, false, 1, {"filters"}},
        {OutputHWManager::kClaveroMk3, true, true, 0, {}},
        {OutputHWManager::kEssentialController, true, false, 0, {"filters"}},
        {OutputHWManager::kEssentialController, false, true, 1, {}},
        {"Petrel mkII", false, false, 0, {}},
    };
    for (const Case& c : cases) {
        UseController(c.controller);
        // Nothing in the counting page or toolbar resets itself, so each case sets both flags and
        // empties both records before it starts.
        page.showing = c.showing;
        page.filtersShown = c.filtersShown;
        page.opened.clear();
        toolbar.clicks = 0;
        mManager->SetFilterBrowsing(true);
        EXPECT_EQ(toolbar.clicks, c.clicks) << c.controller;
        EXPECT_EQ(page.opened, c.opened) << c.controller;
        // Switched off again so that each case begins with filter browsing off.
        mManager->SetFilterBrowsing(false);
    }
    // Turning filter browsing off leaves the browser's hardware position.
    UseController(OutputHWManager::kClaveroMk3);
    // A node below the root, so there is a position to leave. Switching filter browsing off has to
    // reset it to null, which also keeps the browser from holding a pointer to this local.
    Ondrel::JuceOndrelLib::BrowseNode below;
    below.parent = &mBrowser->GetBrowseRoot();
    mManager->SetFilterBrowsing(true);
    mBrowser->SetCurrentBrowseNode(&below);
    mManager->SetFilterBrowsing(false);
    EXPECT_EQ(mBrowser->GetCurrentBrowseNode(), nullptr);
    mBrowser->ClearToolbar(&toolbar);
    mBrowser->ClearBrowserComponent();
}

TEST_F(HardwareManager, PartsAreRemovedThroughTheBrowserAndOnlyParts1And2)
{
    StepBrowser& root = Root();
    mManager->RemoveSlotOnCurrentPreset(0);
    // Part 0 is refused before the browser is asked: a log line, no exception and no load.
    EXPECT_TRUE(Logged("OutputHWManager - Trying to remove a slot that does not exists : 0"));
    EXPECT_TRUE(mBrowser->pathLoads.empty());
    IntSource().Call(root, "RemoveInstrumentFromSlot", 2);
    mManager->RemoveSlotOnCurrentPreset(1);
    // The slot and the direct call end in the same kind of request and differ only in the part:
    // first 2, then 1, each time not asynchronous and with read options 3.
    EXPECT_EQ(mBrowser->pathLoads, (std::vector<std::vector<int>>{{0, 2, 3}, {0, 1, 3}}));
}

TEST_F(HardwareManager, InstrumentIdsComeFromTheLoadedOrTheBrowsedPreset)
{
    StepBrowser& root = Root();
    auto& current = mController->GetPresetManager()->GetCurrentPreset().id;
    // With instrument id 60 both numbers come from the part fields, here 7 and 9. With any other
    // id used here the first number is the id itself.
    current.instrumentId = 60;
    current.instrumentPart1 = 7;
    current.instrumentPart2 = 9;
    EXPECT_EQ(root.GetInstrumentIds(), std::make_pair(7, 9));
    current.instrumentId = 5;
    // The loaded preset still has 9 in its second part field, yet 0 is given for it. A browsed
    // preset with an id of its own does keep that field, as the pair 8 and 4 at the end shows.
    EXPECT_EQ(root.GetInstrumentIds(), std::make_pair(5, 0));
    Ondrel::PresetData browsed;
    browsed.id.instrumentId = 60;
    browsed.id.instrumentPart1 = 3;
    browsed.id.instrumentPart2 = 4;
    // From here on the displayed preset is the source and the loaded one no longer counts,
    // although it is unchanged.
    mManager->DisplayPreset(browsed, false, false);
    EXPECT_EQ(root.GetInstrumentIds(), std::make_pair(3, 4));
    browsed.id.instrumentId = 8;
    mManager->DisplayPreset(browsed, false, false);
    EXPECT_EQ(root.GetInstrumentIds(), std::make_pair(8, 4));
}

TEST_F(HardwareManager, EssentialPageSetsArePacedByThePageTimer)
{
    UseController(OutputHWManager::kEssentialController);
    DataRecorder& display = RecordDisplay();
    using Ondrel::WrapperLib::DisplayMessage;
    const DisplayMessage::Bytes first = DisplayMessage::TitlePage(0, "First");
    const DisplayMessage::Bytes second = DisplayMessage::TitlePage(0, "Second");
    // Nothing was sent shortly before, so the set goes out at once. The empty page in the middle
    // is skipped and leaves no empty write behind.
    mManager->SendScreenPages({first, DisplayMessage::Bytes(), second});
    EXPECT_EQ(display.Take(), (std::vector<std::string>{Text(first), Text(second)}));
    // Within the period: held until the timer fires.
    mManager->SendScreenPages({second, second, first});
    EXPECT_TRUE(display.Take().empty());
    mManager->timerCallback(OutputHWManager::kPageTimer);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{Text(second), Text(second), Text(first)}));
    // Nothing pending: the timer sends nothing.
    mManager->timerCallback(OutputHWManager::kPageTimer);
    EXPECT_TRUE(display.Take().empty());
}

TEST_F(HardwareManager, SplitPointAndPartPagesOfTheEssentialKeyboard)
{
    UseController(OutputHWManager::kEssentialController);
    // 130 is beyond the MIDI keys 0 to 127 and has no note name, so the text ends after the colon.
    mManager->DisplaySplitPoint(130, true);
    EXPECT_EQ(DisplayedBytes(), "\x17\x01Split Point : \0\x02\0\x03\0\0"s);
    EXPECT_EQ(Text(mManager->GetRestingMessage()), DisplayedBytes()) << "kept";
    // With the split off the key does not matter: 60 is a valid key, but the page says "Off".
    mManager->DisplaySplitPoint(60, false);
    EXPECT_EQ(DisplayedBytes(), "\x17\x01Split Point : Off\0\x02\0\x03\0\0"s);
    mManager->PromptSplitPointSetting();
    EXPECT_EQ(DisplayedBytes(),
              "\x12\x01Split point setting\0\x02Press a key to set split\nOr release button to edit\0"s);
    mManager->PromptRemovePart2();
    // Lets the page period of the first prompt run out. Otherwise the recorded prompt below would
    // be held back and not be seen at once.
    mManager->timerCallback(OutputHWManager::kPageTimer);
    DataRecorder& display = RecordDisplay();
    mManager->PromptRemovePart2();
    const std::vector<std::string> pages = display.Take();
    ASSERT_EQ(pages.size(), 2u) << "the empty second page is not sent";
    EXPECT_EQ(pages[0], "\x1a\x01Remove Part 2 ?\0\x03\x0a\0"s);
    EXPECT_EQ(pages[1].substr(0, 1), "\x03");
    mManager->timerCallback(OutputHWManager::kPageTimer);
    mManager->DisplayPartOctave(3);
    // 0x30 is the character "0", so the octave is sent as text and not as a number.
    EXPECT_EQ(display.Take().at(0), "\x1e\x01Octave\0\x02\x30\0"s) << "another part shows 0";
}

TEST_F(HardwareManager, OtherControllersShowPlainTexts)
{
    UseController("Petrel mkII");
    mManager->DisplaySplitPoint(60, true);
    // Key 60 is named C3, the convention in which middle C belongs to octave 3.
    EXPECT_EQ(DisplayedBytes(), "Split Point:\nC3");
    mManager->DisplayPartTranspose(2, "+1", true, 1);
    EXPECT_EQ(DisplayedBytes(), "Part 2 Transp:\n+1");
    // The essential keyboard's own pages are not sent to it.
    mManager->ShowTwoLineMessage("No Part", "Long press to edit", 0);
    mManager->PromptSplitPointSetting();
    // Still the transpose text: the two calls before it wrote nothing, not even an empty message
    // that would blank the display.
    EXPECT_EQ(DisplayedBytes(), "Part 2 Transp:\n+1");
    // The quit notice is the Petrel 3's only.
    mManager->SendPetrel3Quit();
    EXPECT_EQ(DisplayedBytes(), "Part 2 Transp:\n+1");
}

TEST_F(HardwareManager, LikesAreShownUnlessTheDefinitionSaysNo)
{
    UseController("Petrel mkII", R"(<flags dont_display_like_animation="1"/>)");
    DataRecorder& display = RecordDisplay();
    // False tells the caller that the like was not shown. The definition's flag alone decides
    // this, as the same controller without it shows the like below.
    EXPECT_FALSE(mManager->DisplayLike(true, "Foo"));
    EXPECT_TRUE(display.Take().empty());
    UseController("Petrel mkII");
    display.Take(); // the browser's display after the controller change
    EXPECT_TRUE(mManager->DisplayLike(true, "Foo"));
    EXPECT_EQ(display.Take(), std::vector<std::string>{"\x01Liked Foo\0\x02\0\x03Liked Foo\0"s});
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kLikePageTimer));
    // The preset page comes back.
    const int shown = mManager->GetShownPresetCount();
    // When the like page's time is over the preset page is drawn again: one more shown preset and
    // exactly one more write.
    mManager->timerCallback(OutputHWManager::kLikePageTimer);
    EXPECT_EQ(mManager->GetShownPresetCount(), shown + 1);
    EXPECT_EQ(display.Take().size(), 1u);
    // The screen tree shows likes itself.
    StepBrowser& root = Root();
    std::vector<int> likes;
    struct Recorder : UI::Slots {
    } recorder;
    recorder.RegisterSlot<void(int)>("Like", UI::e_void_int, [&likes](int liked) { likes.push_back(liked); });
    ASSERT_TRUE(UI::SignalConnector(root, recorder).Connect("LikeChanged", "Like"));
    // With a tree the like leaves as the LikeChanged signal, 0 for a like taken back. The method
    // answers true although no bytes were written.
    EXPECT_TRUE(mManager->DisplayLike(false, "Foo"));
    EXPECT_EQ(likes, std::vector<int>{0});
    EXPECT_TRUE(display.Take().empty());
}

TEST_F(HardwareManager, WithoutAPluginControllerNothingIsSentOrKept)
{
    OutputHWManager bare;
    // The second argument asks to keep the message as the resting one. Without a controller there
    // is no parameter to write to, and the message is not kept either.
    bare.SendHardwareDisplay(Ondrel::WrapperLib::DisplayMessage::Text("Kept?"), true);
    EXPECT_TRUE(bare.GetRestingMessage().empty());
    EXPECT_FALSE(bare.DisplayLike(true, "Foo"));
    EXPECT_FALSE(bare.IsEssentialController());
}

// Parameter popups on a controller whose definition asks for them.
class ParameterPopup : public HardwareManager {
protected:
    void SetUp() override
    {
        // The base class comes first: it makes the controller and the manager that the following
        // lines use.
        HardwareManager::SetUp();
        UseController("Petrel mkII", R"(<flags display_values="1"/>)");
        // The manager reads the time from mNow, so a test passes hundreds of milliseconds without
        // waiting. Timers do not follow this clock and are fired by hand.
        mManager->SetClock([this] { return mNow; });
        mCoarse = IdOf("COARSE_TUNE_OSC1");
        mRange = IdOf("RANGE_OSC1");
    }
    std::string NameOf(uint32_t id) { return mController->GetParamInterface(id)->GetName(); }
    // The field message of a popup on a controller without a screen tree.
    static std::string Popup(const std::string& name, const std::string& value, int control, float x)
    {
        // Four numbered fields: name, value text, an empty one, and the knob as "c", control
        // number, position and ";". The position is cut, not rounded: 0.75 * 127 = 95.25 becomes
        // 95 and 0.5 becomes 63.
        return Text(Ondrel::WrapperLib::DisplayMessage::FieldMessage(
            {{1, name}, {2, value}, {3, ""}, {4, "c" + std::string(1, static_cast<char>(control)) +
                                                  std::string(1, static_cast<char>(static_cast<int>(x * 127.0f))) + ";"}}));
    }
    void Advance(int milliseconds) { mNow += std::chrono::milliseconds(milliseconds); }

    std::chrono::steady_clock::time_point mNow = std::chrono::steady_clock::now();
    uint32_t mCoarse = 0;
    uint32_t mRange = 0;
};

TEST_F(ParameterPopup, ShowsTheNameAndTheValueTextOnce)
{
    DataRecorder& display = RecordDisplay();
    // The coarse tune runs from -24 to 24 semitones, so 0.75 gives 0.75 * 48 - 24 = 12. In the
    // same way 0.25 gives -12.
    mManager->ShowParameterChange(mCoarse, 20, false, true, 0.75f);
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mCoarse), "12 Semitones", 20, 0.75f)});
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kRestoreTimer));
    // A value not applied yet (takeover pending) is marked; within the period it waits for the tick.
    mManager->ShowParameterChange(mCoarse, 20, false, false, 0.25f);
    EXPECT_TRUE(display.Take().empty());
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mCoarse), "-12 Semitones*", 20, 0.25f)});
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kPopupTrailTimer));
    // The trailing send, and no further one.
    mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    EXPECT_EQ(display.Take().size(), 1u);
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kPopupTimer));
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kPopupTrailTimer));
    // A discrete parameter shows its item.
    mManager->timerCallback(OutputHWManager::kFocusTimer);
    mManager->ShowParameterChange(mRange, 21, false, true, 0.0f);
    const auto& items = mController->GetParamDescriptor(mRange).mItemList->mItemNames;
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mRange), items.front(), 21, 0.0f)});
    // The resting text comes back when the restore timer fires.
    mManager->SendHardwareDisplay(Ondrel::WrapperLib::DisplayMessage::Text("Resting"), true);
    // Drops the write of the resting text itself, so the check below sees only what the restore
    // sends.
    display.Take();
    mManager->timerCallback(OutputHWManager::kRestoreTimer);
    EXPECT_EQ(display.Take(), std::vector<std::string>{"Resting"});
}

TEST_F(ParameterPopup, TheFirstKnobKeepsTheDisplayForAMoment)
{
    DataRecorder& display = RecordDisplay();
    mManager->ShowParameterChange(mCoarse, 20, false, true, 0.5f);
    // Both ticks are run out first. Otherwise a late send for the first knob could be taken for a
    // popup of the second.
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    display.Take();
    // The other knob is ignored while the focus lasts.
    mManager->ShowParameterChange(mRange, 21, false, true, 0.0f);
    EXPECT_TRUE(display.Take().empty());
    // The ignored knob leaves no timer running either, so its popup cannot appear late.
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kPopupTimer));
    // Afterwards it takes over.
    mManager->timerCallback(OutputHWManager::kFocusTimer);
    mManager->ShowParameterChange(mRange, 21, false, true, 0.0f);
    ASSERT_EQ(display.written.size(), 1u);
    // Skips the first byte, which is the number of the name field.
    EXPECT_EQ(display.Take().front().substr(1, NameOf(mRange).size()), NameOf(mRange).substr(0, 16));
}

TEST_F(ParameterPopup, PedalsAndWheelsRestartTheRestoreButShowNothing)
{
    DataRecorder& display = RecordDisplay();
    // Wheels and pedals move all the time while playing, and a popup for each would hide the page.
    // 129 lies above the MIDI controllers 0 to 127 and is VST3's number for pitch bend.
    for (const int control : {1, 11, 64, 66, 67, 68, 129}) {
        // Focus and restore are ended before each control, so a restore timer found running below
        // was started by this control and not by the one before.
        mManager->timerCallback(OutputHWManager::kFocusTimer);
        mManager->timerCallback(OutputHWManager::kRestoreTimer);
        display.Take();
        mManager->ShowParameterChange(mCoarse, control, false, true, 0.5f);
        EXPECT_TRUE(display.Take().empty()) << control;
        EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kRestoreTimer)) << control;
        // Neither tick may bring up a popup later, so the change was dropped and not merely held
        // back.
        mManager->timerCallback(OutputHWManager::kPopupTimer);
        mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
        EXPECT_TRUE(display.Take().empty()) << control;
    }
}

TEST_F(ParameterPopup, PartZeroParametersOutsideTheHardwareFlagAndUnassignedMacros)
{
    DataRecorder& display = RecordDisplay();
    // "Preview Mode" is not marked for the hardware display.
    mManager->ShowParameterChange(ReservedInternal(10), 20, false, true, 0.5f);
    EXPECT_TRUE(display.Take().empty());
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kPopupTimer));
    mManager->timerCallback(OutputHWManager::kFocusTimer);
    // A macro source with nothing mapped.
    mManager->ShowParameterChange(ReservedInternal(0), 20, false, true, 0.5f);
    // With nothing mapped there is no parameter whose name or unit could be shown. The value text
    // is then the position in MIDI steps, 0.5 * 127 cut to 63.
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup("Unassigned", "63", 20, 0.5f)});
}

TEST_F(ParameterPopup, TheNameIsAnnouncedOnceAndTheValueAfterAPause)
{
    EnableAccessibility();
    const auto announced = [this] { return mController->GetAccessibilityAnnouncements(); };
    // Counted from here, because starting the controller may already have announced something.
    const size_t before = announced().size();
    // One knob turning, a tick every 33 ms.
    for (int tick = 0; tick < 5; ++tick) {
        // Five changes, 66 ms apart on the test's clock. None follows a pause of 300 ms, so the
        // screen reader hears the name once and is not flooded with values.
        mManager->ShowParameterChange(mCoarse, 20, false, true, 0.5f + 0.01f * static_cast<float>(tick));
        Advance(33);
        mManager->timerCallback(OutputHWManager::kPopupTimer);
        Advance(33);
        mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    }
    ASSERT_EQ(announced().size(), before + 1);
    EXPECT_EQ(announced().back(), NameOf(mCoarse));
    // After a pause of more than 300 ms: the value.
    Advance(400);
    mManager->ShowParameterChange(mCoarse, 20, false, true, 0.75f);
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    // The name is left out this time: the same knob is still meant, and only its new value is
    // news.
    ASSERT_EQ(announced().size(), before + 2);
    EXPECT_EQ(announced().back(), "12 Semitones");
    // After more than 2000 ms: the name again.
    Advance(2100);
    // The trailing tick is enough to announce the name again. It takes no new movement of the
    // knob.
    mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    ASSERT_EQ(announced().size(), before + 3);
    EXPECT_EQ(announced().back(), NameOf(mCoarse));
}

// A parameter with a tooltip index shows its engine's text: the request goes into
// "TOOLTIP_UPDATE", the ticks read "TOOLTIP_TEXT" while the tooltip timer runs.
TEST_F(ParameterPopup, AToolTipIndexShowsTheEnginesTextWhileItMayChange)
{
    Ondrel::WrapperLib::ParameterDescriptor& coarse = Descriptors().GetDescriptorForOndrelMandatoryParameter(mCoarse);
    struct Restore {
        Ondrel::WrapperLib::ParameterDescriptor& descriptor;
        // The descriptor is changed in place, so the index has to go back to -1, also when an
        // assertion leaves the test early.
        ~Restore() { descriptor.mTooltipIndex = -1; }
    } restore{coarse};
    coarse.mTooltipIndex = 2;
    const uint32_t request = IdOf("TOOLTIP_UPDATE");
    const uint32_t answer = IdOf("TOOLTIP_TEXT");
    const auto engineAnswers = [&](const std::string& text) {
        // The answer has the fixed size of 256 bytes. The zeros after the text end it, so a
        // shorter answer leaves nothing of a longer one behind.
        std::vector<char> bytes(256, '\0');
        std::copy(text.begin(), text.end(), bytes.begin());
        ParamValue value = ParamValue::FromData(bytes.data(), bytes.size());
        ASSERT_TRUE(mController->SetParamValue(BaseController::kSourceEngine, answer, value));
    };
    ParamValue position = ParamValue::FromFloat(0.75f);
    ASSERT_TRUE(mController->SetParamValue(BaseController::kSourceController, mCoarse, position));
    ParamValue cleared = ParamValue::FromFloat(0.0f);
    // Set to 0 so that the 2 found later was surely written by the popup.
    mController->SetParamValue(BaseController::kSourceController, request, cleared);
    engineAnswers("");
    DataRecorder& display = RecordDisplay();
    // Another parameter's popup first, so its value text is the last one shown. The check after
    // the timers proves that this text is not reused under the new name.
    mManager->ShowParameterChange(mRange, 21, false, true, 0.0f);
    for (const int timer : {OutputHWManager::kPopupTimer, OutputHWManager::kPopupTrailTimer, OutputHWManager::kFocusTimer})
        mManager->timerCallback(timer);
    display.Take();

    // No text yet: nothing is shown (not the other parameter's value under this name), the
    // request is out and the tooltip timer runs.
    mManager->ShowParameterChange(mCoarse, 20, false, true, 0.75f);
    EXPECT_TRUE(display.Take().empty());
    // The request carries the tooltip index set above, which tells the engine whose text is
    // wanted.
    EXPECT_EQ(ValueOf(request).GetFloat(), 2.0f);
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kTooltipTimer));

    // The first tick shows the engine's text with the parameter's own value, asks again, and the
    // trailing tick follows while the tooltip timer runs.
    engineAnswers("Twelve up");
    // Cleared once more, so the 2 read after the tick proves that the tick asked again.
    mController->SetParamValue(BaseController::kSourceController, request, cleared);
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mCoarse), "Twelve up", 20, 0.75f)});
    EXPECT_EQ(ValueOf(request).GetFloat(), 2.0f);
    EXPECT_TRUE(mManager->IsTimerRunning(OutputHWManager::kPopupTrailTimer));

    // The tooltip tick reads the newest text and ends the ticks.
    engineAnswers("Eleven up");
    // The last read of the text. Afterwards the trailing tick sends once more and stops, because
    // the tooltip timer no longer keeps it going.
    mManager->timerCallback(OutputHWManager::kTooltipTimer);
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mCoarse), "Eleven up", 20, 0.75f)});
    mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    EXPECT_EQ(display.Take().size(), 1u);
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kPopupTrailTimer));

    // A parameter without a tooltip index shows its own value text, and the engine's text of
    // the one before is no longer read.
    mManager->timerCallback(OutputHWManager::kFocusTimer);
    mManager->ShowParameterChange(mRange, 21, false, true, 0.0f);
    const auto& items = mController->GetParamDescriptor(mRange).mItemList->mItemNames;
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mRange), items.front(), 21, 0.0f)});
    EXPECT_FALSE(mManager->IsTimerRunning(OutputHWManager::kTooltipTimer));
    // The following tick repeats the item's name. If it still read the engine's answer, "Eleven
    // up" would appear under the wrong parameter.
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    EXPECT_EQ(display.Take(), std::vector<std::string>{Popup(NameOf(mRange), items.front(), 21, 0.0f)});
}

TEST_F(ParameterPopup, TheEssentialKeyboardGetsItsPopupPageAndTheScreenTreeItsEvent)
{
    UseController(OutputHWManager::kEssentialController);
    mManager->ShowParameterChange(mCoarse, 20, true, true, 1.0f);
    const std::string name = NameOf(mCoarse);
    // This page holds 16 characters of a name: from 14 characters on, the first 13 are kept and
    // three dots follow.
    const std::string shown = name.size() >= 14 ? name.substr(0, 13) + "..." : name;
    // The literals are split because a hex escape takes every hex digit after it: "\x02" followed
    // by "24" would be read as one number. The last field is the knob's position, 1.0 as 0x7f.
    EXPECT_EQ(DisplayedBytes(), "\x14\x01"s + shown + "\0\x02"s + "24 Semitones\0\x03\x7f\0\x01"s);
    // The restore sends the pages the popup covered again, not a resting text.
    const Ondrel::WrapperLib::DisplayMessage::Bytes page = Ondrel::WrapperLib::DisplayMessage::TitlePage(3, "Page");
    // A resting text is set on purpose. On this keyboard the restore has to prefer the page set
    // sent afterwards, which the last check shows.
    mManager->SendHardwareDisplay(Ondrel::WrapperLib::DisplayMessage::Text("Resting"), true);
    mManager->SendScreenPages({page, {}, {}});
    mManager->timerCallback(OutputHWManager::kPageTimer);
    mManager->timerCallback(OutputHWManager::kRestoreTimer);
    EXPECT_EQ(DisplayedBytes(), Text(page));
    // With a screen tree the popup is its event, and the restore draws the tree again.
    StepBrowser& root = Root();
    const int draws = root.draws;
    mManager->timerCallback(OutputHWManager::kRestoreTimer);
    EXPECT_EQ(root.draws, draws + 1);
    mManager->timerCallback(OutputHWManager::kFocusTimer);
    // The periods of the popup shown before are run out, so the next change reaches the tree at
    // once.
    mManager->timerCallback(OutputHWManager::kPopupTimer);
    mManager->timerCallback(OutputHWManager::kPopupTrailTimer);
    root.popups.clear();
    mManager->ShowParameterChange(mCoarse, 20, false, true, 0.5f);
    EXPECT_EQ(root.popups, std::vector<std::string>{name + "|0 Semitones|63|1"});
}

// A controller whose definition shows values and writes "Hardware Display" as its display action.
TEST_F(ParameterPopup, AMidiControllerMoveReachesThePortAsOneFramedDisplayMessage)
{
    const uint32_t display = DisplayParam();
    Ondrel::WrapperLib::OutputMidiManager& midi = *mController->GetOutputMidiManager();
    auto record = std::make_shared<MidiTest::PortRecord>();
    midi.SetDeviceLister([] { return std::vector<std::string>{"Petrel mkII"}; });
    midi.SetPortFactory(std::make_unique<MidiTest::RecordingPortFactory>(record));
    Ondrel::WrapperLib::ControllerParamInfo params;
    // Links the definition's parameter name to the real id. Other names give -1, so the display
    // action is the only one bound to a parameter.
    params.mIdOfName = [display](const std::string& name) {
        return name == "Hardware Display" ? static_cast<int32_t>(display) : -1;
    };
    ASSERT_TRUE(MidiTest::LoadDefinitions(
        midi,
        R"(<controller name="Petrel mkII" midiname="Petrel mkII" sleep_between_messages="0">)"
        R"(<flags display_values="1"/><action type="lcd" version="3" param="Hardware Display"/></controller>)",
        params));
    // Comes after the definitions, whose action names the parameter to listen to. A popup written
    // into "Hardware Display" then reaches the port through this listener.
    midi.RegisterParamListeners();
    ASSERT_TRUE(midi.SelectControllerOnMessageThread("Petrel mkII"));
    ASSERT_NE(midi.GetCurrentOutputPort(), nullptr);
    // Controller values apply at once, controller 20 on channel 1 moves the coarse tune.
    ParamValue none = ParamValue::FromFloat(0.0f);
    // With takeover off the knob's value is applied at once. A pending takeover would mark the
    // popup's value with a star and leave the parameter where it was.
    mController->SetParamValue(BaseController::kSourceController, IdOf("MIDITakeOverMode"), none);
    // The qualified name calls this class's own version and goes past any override.
    ASSERT_TRUE(mController->GetMidiConfigManager().MidiConfigManager::SetMIDICCAssigned(mCoarse, 20, 0, false, false));
    // The host delivers MIDI controllers as changes of helper parameters, one per controller. The
    // one for controller 20 on the first channel is 20 places after the first.
    const uint32_t helper = Descriptors().GetFirstMIDIHelper() + 20;
    // What the controller change queued goes out first.
    midi.timerCallback();
    record->mMessages.clear();
    ASSERT_EQ(mController->setParamNormalized(helper, 0.75), Steinberg::kResultOk);
    // The output manager's paced sending, driven here.
    midi.timerCallback();
    // Read back instead of assuming 0.75, because the popup's position byte comes from the value
    // the parameter really took.
    const float moved = mController->GetParamNormalizedValue(mCoarse);
    const std::string popup = Popup(NameOf(mCoarse), "12 Semitones", 20, moved);
    ASSERT_EQ(record->mMessages.size(), 1u);
    const MidiTest::Bytes& sent = record->mMessages.front();
    // Makes room for the two frame bytes and a header. It also has to hold before the last check,
    // which counts back from the end of the message.
    ASSERT_GT(sent.size(), popup.size() + 2);
    EXPECT_EQ(sent.front(), 0xF0);
    EXPECT_EQ(sent.back(), 0xF7);
    // The popup stands directly before the closing 0xF7, so it is compared from the end and the
    // length of the header does not matter.
    EXPECT_EQ(std::string(sent.end() - 1 - static_cast<std::ptrdiff_t>(popup.size()), sent.end() - 1), popup);
}

} // namespace

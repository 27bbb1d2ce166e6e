// The third-generation keyboard's browser through the hardware-controller manager of a started
// controller: what leaving and entering its states does to filter browsing, the preset list,
// the parts and the preset display.
#include "ControllerSetterTestSupport.h"
#include "midi/ControllerDefinitionsText.h"

#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BrowseFiltersScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BrowsePresetsScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3EditPresetScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3KeyboardSettingsScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3MoreMenu.h"
#include "Midi/Controllers/Clavero3/Screens/CV3PlaylistView.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "files/Resources.h"
#include "PresetBrowser/controller/BrowsingDisplay.h"
#include "PresetBrowser/filters/FilterTypesController.h"
#include "Midi/Controllers/SysexShared.h"
#include "xml/XmlDocument.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using Ondrel::WrapperLib::CV3Browser;
using Ondrel::WrapperLib::HardwareEvent;
using Ondrel::WrapperLib::OutputHWManager;
namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// A browser controller with one result row: its loads and filter clears are recorded.
class OneRowBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit OneRowBrowser(Ondrel::IPresetManager* manager) : PresetBrowserController("", manager, {"Orvex V3"})
    {
        // One default row is enough for the result list to have a first entry to select when
        // filter browsing ends.
        GetModel().ResultRows().emplace_back();
    }
    // Counted without calling the base class, so no preset is really loaded and a test can read
    // how often a load was asked for.
    void LoadSelectedPreset() override { ++selectedLoads; }
    // Keeps the path and reports success, so a caller that looks at the result goes on as after a
    // real load. The other arguments are ignored.
    bool LoadPresetFromPath(int, int, const std::string& path, int) override
    {
        pathLoads.push_back(path);
        return true;
    }
    // Stores the argument of the call, so one comparison checks both how often and how it was
    // called: {false} means a single call with false.
    void ClearAllFilters(bool all) override { clears.push_back(all); }
    // Counts without changing the current node. Tests therefore place the node themselves with
    // SetCurrentBrowseNode.
    void BrowseBack() override { ++backs; }
    // Records the signed number of steps and answers with an empty display. A cursor thus does not
    // move because of the turn alone; a test that wants the browser's answer has to emit it
    // itself.
    Ondrel::JuceOndrelLib::BrowsingDisplay BrowseTurn(EncoderMovement movement, bool) override
    {
        turns.push_back(movement.steps);
        return {};
    }

    int selectedLoads = 0;
    int backs = 0;
    std::vector<std::string> pathLoads;
    std::vector<bool> clears;
    std::vector<int> turns;
};

// The browser's named signals as "<signal> <value>" lines.
class BrowserSignals : public UI::Slots {
public:
    // Registers a slot under the signal's own name and connects the two. Integer and string values
    // are written behind the name, a void signal leaves just the name. A type other than
    // e_void_int and e_void_void is handled as a string signal, so callers must not pass further
    // types.
    void Listen(UI::Signals& source, const std::string& signal, UI::SignalType type)
    {
        if (type == UI::e_void_int)
            RegisterSlot<void(int)>(signal, type, [this, signal](int value) { lines.push_back(signal + " " + std::to_string(value)); });
        else if (type == UI::e_void_void)
            RegisterSlot<void()>(signal, type, [this, signal] { lines.push_back(signal); });
        else
            RegisterSlot<void(const std::string&)>(signal, type,
                                                   [this, signal](const std::string& value) { lines.push_back(signal + " " + value); });
        // A fatal check in a helper ends the helper and not the test that called it, hence the
        // signal name in the message.
        ASSERT_TRUE(UI::SignalConnector(source, *this).Connect(signal, signal)) << signal;
    }
    // Swapping empties the record, so a check sees just the lines since the previous call. Calling
    // it and dropping the result throws away what came before.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    // The lines of the connected signals in one common order of arrival, so a comparison also
    // proves which signal came first.
    std::vector<std::string> lines;
};

// Puts a CV3Browser directly on the manager of a started controller, with OneRowBrowser as the
// preset browser. The tests on this fixture add no screens, so what they observe comes from the
// browser's states and the manager.
class KeyboardBrowser : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        // Lowers the level of this log category to debug, because tests below search mLog for its
        // messages.
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("controllers", CLog::kDebug);
        // Installed before the keyboard's browser is made, so the manager finds a browser
        // controller from the first state change on.
        mPresets = InstallBrowser<OneRowBrowser>();
        Ondrel::WrapperLib::OutputMidiManager& midi = *mController->GetOutputMidiManager();
        // The definitions have to be loaded before the controller they describe can be selected. A
        // fatal failure here in SetUp also keeps the test body from running.
        ASSERT_TRUE(MidiTest::LoadDefinitions(midi, MidiTest::ControllerOnItsDevice(OutputHWManager::kClaveroMk3, "")));
        ASSERT_TRUE(midi.SelectControllerOnMessageThread(OutputHWManager::kClaveroMk3));
        mBrowser = std::make_unique<CV3Browser>("B", Manager());
        mBrowser->SetLoaded();
        // Listening starts after SetLoaded, so signals sent while loading do not appear in the
        // recorded lines.
        mSignals.Listen(*mBrowser, "StateChanged", UI::e_void_int);
        mSignals.Listen(*mBrowser, "LoadedPresetName", UI::e_void_string);
    }
    void TearDown() override
    {
        // The browser holds on to the controller's manager, so it has to go before the base class
        // takes the controller down.
        mBrowser.reset();
        StartedController::TearDown();
    }
    // Asks the controller anew on each call; valid just while the controller is up, that is
    // between SetUp and TearDown.
    OutputHWManager& Manager() { return *mController->GetOutputHWManager(); }

    // Not owned. The preset manager holds the object, so tests that take it away there also set
    // this pointer to null.
    OneRowBrowser* mPresets = nullptr;
    std::unique_ptr<CV3Browser> mBrowser;
    BrowserSignals mSignals;
};

TEST_F(KeyboardBrowser, LeavingFiltersForAnotherStateFirstReturnsToPresets)
{
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Loaded";
    // Drops clears made during set-up, so the list compared below holds those of the state change.
    mPresets->clears.clear();
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    EXPECT_TRUE(Manager().IsFilterBrowsing());
    // The entry flag covers the change into the state, not the stay in it: it is down again once
    // SetState has returned, while IsFilterBrowsing stays up.
    EXPECT_FALSE(Manager().IsFilterEntry());
    // The filter category of the browser (types) was opened on the cleared browser.
    EXPECT_EQ(mPresets->clears, std::vector<bool>{false});
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"StateChanged 1"});

    mBrowser->SetState(CV3Browser::kKeyboardSettings, false);
    // The manager's end of filter browsing takes the browser home (showing the loaded preset)
    // before the outer change finishes; the state stays home.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"LoadedPresetName Loaded", "StateChanged 0", "StateChanged 4"}));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
    // Going home leaves nothing to undo, although the requested target was another state.
    EXPECT_TRUE(mBrowser->GetStateHistory().empty());
    EXPECT_FALSE(Manager().IsFilterBrowsing());
    // Leaving towards another state selects no result, unlike the direct way home tested next.
    EXPECT_EQ(mPresets->selectedLoads, 0);
}

TEST_F(KeyboardBrowser, LeavingFiltersHomeSelectsTheFirstResultUnlessByBack)
{
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    mBrowser->SetState(CV3Browser::kBrowsingPresets, false);
    // Asked for directly, the presets state loads the selected result once.
    EXPECT_EQ(mPresets->selectedLoads, 1);

    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    // The 0 is the presets state that was left for the filters; UndoState goes back to it.
    EXPECT_EQ(mBrowser->GetStateHistory(), std::deque<int64_t>{0});
    EXPECT_TRUE(mBrowser->UndoState());
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
    // Still the 1 from the first round: going back leaves the filters without loading a result.
    EXPECT_EQ(mPresets->selectedLoads, 1);
    EXPECT_FALSE(Manager().IsFilterBrowsing());
}

TEST_F(KeyboardBrowser, AHotswappedPartIsBrowsedAndBackLoadsNothingUnsaved)
{
    mBrowser->SelectSlot(2);
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kAddingOrReplacingPart);
    // The part state is already active, so choosing another slot changes no state. That is why
    // "StateChanged 2" appears just once in the lines below.
    mBrowser->SelectSlot(0);
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kAddingOrReplacingPart);
    EXPECT_TRUE(mBrowser->UndoState());
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
    // No part was saved when it was entered (no hotswap slot here): nothing is loaded back.
    EXPECT_TRUE(mPresets->pathLoads.empty());
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"StateChanged 2", "LoadedPresetName ", "StateChanged 0"}));
}

TEST_F(KeyboardBrowser, RemovingPart2ConfirmsOnTheReleaseAndGoesHome)
{
    mBrowser->GoToRemovingPart2();
    HardwareEvent press = HardwareEvent::Click(true);
    HardwareEvent release = HardwareEvent::Click(false);
    // The press is reported as handled although it changes nothing; the removal is confirmed by
    // the release after it.
    EXPECT_TRUE(mBrowser->DispatchHardwareEvent(press));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kRemovingPart2);
    EXPECT_TRUE(mBrowser->DispatchHardwareEvent(release));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
    // With the history empty, a later step back cannot reopen the removal page.
    EXPECT_TRUE(mBrowser->GetStateHistory().empty());
}

TEST_F(KeyboardBrowser, LeavingFilterBrowsingStepsOneListBackAboveACategorysValues)
{
    Ondrel::JuceOndrelLib::BrowseNode& top = mPresets->GetBrowseRoot();
    Ondrel::JuceOndrelLib::BrowseNode list;
    // A node with a parent and without itemsFromCategory is a list that has another one above it,
    // the one case here in which leaving steps back.
    list.parent = &top;
    mPresets->SetCurrentBrowseNode(&list);
    EXPECT_TRUE(Manager().LeaveFilterBrowsing());
    EXPECT_EQ(mPresets->backs, 1);
    // BrowseBack is just counted, so the same node is still current. Marked as holding a
    // category's values, it now refuses the step although it has a parent.
    list.itemsFromCategory = true;
    EXPECT_FALSE(Manager().LeaveFilterBrowsing());
    // The root is the other refusal: there is no list above it to step to, so the count of backs
    // below stays at 1.
    mPresets->SetCurrentBrowseNode(&top);
    EXPECT_FALSE(Manager().LeaveFilterBrowsing());
    EXPECT_EQ(mPresets->backs, 1);
    mPresets->SetCurrentBrowseNode(nullptr);
}

// A playlist or browse-tree click: the screens list their filters again and the display
// follows the browser; without a browser controller the refresh is only logged.
TEST_F(KeyboardBrowser, TheBrowserRefreshListsTheFiltersAgainAndShowsTheLoadedPreset)
{
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Loaded";
    mSignals.Listen(*mBrowser, "RefreshFilters", UI::e_void_void);
    // Throws away the lines recorded so far, so that front() below is the first signal of the
    // refresh itself.
    mSignals.Take();
    Manager().RefreshBrowser();
    const std::vector<std::string> lines = mSignals.Take();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "RefreshFilters");
    // Searched for anywhere in the lines: the order is fixed just for the filters, which must be
    // listed before the display is updated.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LoadedPresetName Loaded"), lines.end());

    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    // The object went away with the call above, so the pointer is cleared to keep it from being
    // followed.
    mPresets = nullptr;
    // RefreshBrowser catches the exception about the absent browser controller and puts its text
    // behind its own log message. SetState, in the next test, lets the same kind of error through
    // to the caller.
    EXPECT_NO_THROW(Manager().RefreshBrowser());
    EXPECT_TRUE(mLog.Contains("OutputHWManager browser refresh failed: The preset Browser Controller hasn't been created yet"));
}

TEST_F(KeyboardBrowser, WithoutABrowserControllerAStateNeedingItThrowsAndKeepsTheNewState)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    mPresets = nullptr;
    EXPECT_THROW(mBrowser->SetState(CV3Browser::kBrowsingFilters, false), std::runtime_error);
    // The state is stored before the work that needs the browser controller, so the exception does
    // not take it back.
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingFilters);
    EXPECT_FALSE(Manager().IsFilterEntry());
    // Both marks of a running change have to be cleared on the way out through the exception as
    // well; otherwise the browser would go on counting as being in the middle of a change.
    EXPECT_FALSE(mBrowser->IsChangingState());
}

// The manager's side of the screens: the part chosen for loading, the filter refresh, the filter
// lists' back button and memory, and the playlist choice that this system does not make.
TEST_F(KeyboardBrowser, APartChosenForLoadingIsNamedAndBrowsed)
{
    mSignals.Listen(*mBrowser, "SetTextForAddOrReplaceSlot", UI::e_void_string);
    Manager().SelectPartForLoading(2);
    // The current preset has no slot with an instrument for part 2 yet, so the text says "Adding".
    EXPECT_EQ(Manager().GetAddPartText(), "Adding Part 2");
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kAddingOrReplacingPart);
    // The text is sent before the state change, so it is already in place when the part page comes
    // up.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SetTextForAddOrReplaceSlot Adding Part 2", "StateChanged 2"}));

    std::vector<Ondrel::PresetDataId>& slots = mController->GetPresetManager()->GetCurrentPreset().slots;
    slots.resize(2);
    // Parts count from 1 and slots from 0, so part 2 is slots[1]. With an instrument there the
    // text becomes "Replacing Part 2", while slots[0] stays without one and part 1 still reads
    // "Adding".
    slots[1].instrumentId = 5;
    Manager().SelectPartForLoading(2);
    Manager().SelectPartForLoading(1);
    // No "StateChanged" among the lines: the browser was already in the part state.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SetTextForAddOrReplaceSlot Replacing Part 2",
                                                         "SetTextForAddOrReplaceSlot Adding Part 1"}));
}

TEST_F(KeyboardBrowser, FilterScreensRefreshGoBackAndRememberTheirNames)
{
    mSignals.Listen(*mBrowser, "RefreshFilters", UI::e_void_void);
    static_cast<Ondrel::JuceOndrelLib::IOutputHWManager&>(Manager()).NotifyFiltersChanged();
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"RefreshFilters"});

    // Back goes one list up only below the top list, on the press.
    Ondrel::JuceOndrelLib::BrowseNode& top = mPresets->GetBrowseRoot();
    Ondrel::JuceOndrelLib::BrowseNode below;
    below.parent = &top;
    mPresets->SetCurrentBrowseNode(&below);
    EXPECT_FALSE(Manager().HandleBack(HardwareEvent::Flag(false)));
    EXPECT_TRUE(Manager().HandleBack(HardwareEvent::Flag(true)));
    mPresets->SetCurrentBrowseNode(&top);
    EXPECT_FALSE(Manager().HandleBack(HardwareEvent::Flag(true)));
    // Three calls, one step back: the release and the press on the top list were both refused.
    EXPECT_EQ(mPresets->backs, 1);
    mPresets->SetCurrentBrowseNode(nullptr);

    Manager().SetRememberedFilterName(CV3Browser::kKeyboardSettings, "Keys");
    Manager().SetRememberedFilterName(CV3Browser::kEditingPreset, "Lost");
    EXPECT_EQ(Manager().GetRememberedFilterName(CV3Browser::kKeyboardSettings), "Keys");
    // This state has no memory for a filter name, so "Lost" is not kept, and reading it back is no
    // error.
    EXPECT_EQ(Manager().GetRememberedFilterName(CV3Browser::kEditingPreset), "");

    Manager().SetActivePlaylist(2);
    EXPECT_TRUE(mLog.Contains("TODO: setting active playlist not implemented"));
    EXPECT_FALSE(Manager().CanSelectFilteringMode());
}

} // namespace

namespace {

using Ondrel::WrapperLib::CV3BrowsePresetsScreen;
namespace CV3Format = Ondrel::WrapperLib::CV3Format;
using Bytes = std::vector<uint8_t>;

// Every move of the selection lands on one preset of instrument 60 whose second part has no instrument.
class OnePresetBrowser : public OneRowBrowser {
public:
    using OneRowBrowser::OneRowBrowser;
    // Records the steps and answers with the same identity whatever the movement, so a test that
    // sets `shown` beforehand knows what the screen has to draw.
    Ondrel::PresetDataId MovePresetSelection(EncoderMovement movement) override
    {
        moves.push_back(movement.steps);
        return shown;
    }
    std::vector<int> moves;
    Ondrel::PresetDataId shown;
};

// The preset browsing screen under the keyboard's browser of a started controller.
class KeyboardPresetScreen : public StartedController {
protected:
    void SetUp() override
    {
        StartedController::SetUp();
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("controllers", CLog::kDebug);
        mPresets = InstallBrowser<OnePresetBrowser>();
        mPresets->shown.name = "Browsed";
        mPresets->shown.instrumentId = 60;
        // Just the first part gets an instrument. Its index, 3, is what the icon is looked up from
        // in the tests.
        mPresets->shown.instrumentPart1 = 3;
        mBrowser = std::make_unique<CV3Browser>("B", Manager());
        mBrowser->SetLoaded();
        // Collects the outgoing messages one by one, so tests can compare whole drawings instead
        // of screen state.
        mBrowser->ConnectOutgoingBytes([this](const Bytes& bytes) { mSent.push_back(bytes); });
        mShared = std::make_unique<Ondrel::WrapperLib::SysexShared>(Manager(), mController, *mBrowser);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the shared object was built on the browser,
        // and the browser on the controller's manager.
        mShared.reset();
        mBrowser.reset();
        StartedController::TearDown();
    }
    OutputHWManager& Manager() { return *mController->GetOutputHWManager(); }
    // Builds the screen from an XML tag in the order creation, attributes, parent, loaded.
    // `attributes` is pasted into the tag as it is, so it has to be valid XML with its values
    // quoted.
    CV3BrowsePresetsScreen& Make(const std::string& attributes)
    {
        xml_tools::XmlDocument document("<cv3_browse_presets " + attributes + "/>", false, "<string>");
        std::unique_ptr<CV3BrowsePresetsScreen> made =
            CV3BrowsePresetsScreen::Create(*document.Root(), "P", *mShared, Manager());
        made->SetAttributes(*document.Root(), *mShared);
        // The next line moves the unique pointer into the browser. The reference stays usable as
        // long as the browser keeps its child.
        CV3BrowsePresetsScreen& screen = *made;
        mBrowser->AddChild(std::move(made));
        screen.SetLoaded();
        return screen;
    }
    // What one drawing of the screen sends.
    std::vector<Bytes> Drawn(CV3BrowsePresetsScreen& screen)
    {
        // Cleared first, so messages sent while the screen was built or updated are not taken for
        // part of this drawing.
        mSent.clear();
        screen.DisplayImpl();
        return mSent;
    }
    // The event is taken by value, so a test can pass a freshly made one and the handler still
    // gets a named object.
    bool Offer(CV3BrowsePresetsScreen& screen, HardwareEvent event) { return screen.HandleHardwareEvent(event); }

    OnePresetBrowser* mPresets = nullptr;
    std::unique_ptr<CV3Browser> mBrowser;
    std::unique_ptr<Ondrel::WrapperLib::SysexShared> mShared;
    std::vector<Bytes> mSent;
};

TEST_F(KeyboardPresetScreen, TheBrowsedPresetShowsItsNameAndInstrumentIcons)
{
    CV3BrowsePresetsScreen& screen = Make("text-l2=\"file line\"");
    // On the ordinary screen this second text takes the place of the file's own second line; the
    // part screen further down keeps its own.
    Manager().SetBrowseTexts("", "TURN TO BROWSE");
    EXPECT_TRUE(Offer(screen, HardwareEvent::Turn(2, 0.0f)));
    EXPECT_EQ(mPresets->moves, std::vector<int>{2});
    // Turning just browses. The delayed load belongs to the click, which a later test checks.
    EXPECT_FALSE(Manager().IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    // The manager's preview emitted the browsed preset: one instrument, one icon.
    const CV3Format::LineText name{"Browsed", std::nullopt}, fallback{"TURN TO BROWSE", std::nullopt};
    // 3 is the instrumentPart1 given in SetUp. The optional is dereferenced unchecked, so the
    // index must be one that has an icon.
    const uint8_t icon = *CV3Format::IconFromInstrumentIndex(3);
    EXPECT_EQ(Drawn(screen), std::vector<Bytes>{CV3Format::TwoLineIconMsg(16, name, fallback, icon)});

    // A part's screen shows the icon twice and keeps the line of its file.
    CV3BrowsePresetsScreen& slot = Make("text-l2=\"file line\" is-hotswap-slot=\"1\"");
    slot.SetSelectedIcon(1);
    slot.UpdateScreenContent(false);
    // The last argument is the icon selected above, which the part screen highlights by its
    // position.
    EXPECT_EQ(Drawn(slot), std::vector<Bytes>{CV3Format::TwoLineIconsMsg(name, {"file line", std::nullopt}, icon, icon, 1)});
    for (const int code : {3, -1}) {
        // The icon stood at 1 before the loop, so reading 0 after code 3 shows that a code out of
        // range resets the choice instead of keeping the old one.
        slot.SetSelectedIcon(code);
        EXPECT_EQ(slot.GetSelectedIcon(), 0) << code;
    }

    // While the split shortcut is held, the second line says how to set it.
    screen.DisplaySplitShortcut(1);
    EXPECT_EQ(screen.GetLine2().text, CV3BrowsePresetsScreen::kSplitShortcutText);
}

TEST_F(KeyboardPresetScreen, TheLoadedModifiedPresetIsMarkedAndNothingBrowsedAsksToBrowse)
{
    CV3BrowsePresetsScreen& screen = Make("");
    Ondrel::PresetData loaded;
    loaded.id.name = "Mine";
    Manager().DisplayPreset(loaded, false, true);
    // Fatal, because the asterisk is tied to showing the loaded preset; if the display counted as
    // browsed, the next check would prove nothing.
    ASSERT_FALSE(Manager().IsBrowsingElsewhere());
    Manager().SetModified(true);
    screen.UpdateScreenContent(false);
    // The name "Mine" plus the mark for unsaved changes.
    EXPECT_EQ(screen.GetLine1().text, "Mine*");
    // A browsed preset is never marked.
    mPresets->shown.name = "";
    Offer(screen, HardwareEvent::Turn(1, 0.0f));
    ASSERT_TRUE(Manager().IsBrowsingElsewhere());
    // SetModified(true) still holds from above, so the absent asterisk comes from browsing and not
    // from a cleared flag.
    EXPECT_EQ(screen.GetLine1().text, "Browse to load");
}

TEST_F(KeyboardPresetScreen, TheClickLoadsOnItsReleaseOrValidatesAPartsChoice)
{
    CV3BrowsePresetsScreen& screen = Make("");
    EXPECT_TRUE(Offer(screen, HardwareEvent::Click(true)));
    // The press was taken but moved nothing; the work waits for the release.
    EXPECT_TRUE(mPresets->moves.empty());
    EXPECT_TRUE(Offer(screen, HardwareEvent::Click(false)));
    // The release asks for a move of 0 steps, which picks the preset the selection is already on.
    EXPECT_EQ(mPresets->moves, std::vector<int>{0});
    // The load itself is put off to this timer, so a click on this screen does not load at once.
    EXPECT_TRUE(Manager().IsTimerRunning(OutputHWManager::kDelayedLoadTimer));
    // Button events are not this screen's business, and false leaves them to other handlers.
    EXPECT_FALSE(Offer(screen, HardwareEvent::Button(0, true)));

    CV3BrowsePresetsScreen& slot = Make("is-hotswap-slot=\"true\"");
    const int loadsBefore = mPresets->selectedLoads;
    EXPECT_TRUE(Offer(slot, HardwareEvent::Click(false)));
    // Compared with the count from before, as the number matters and not the total: a part's
    // screen loads the choice at once, one time.
    EXPECT_EQ(mPresets->selectedLoads, loadsBefore + 1);
}

} // namespace

namespace {

using Ondrel::WrapperLib::CV3BrowseFiltersScreen;

// The filter list under the keyboard's browser, on the types the browser controller holds.
class KeyboardFilterScreen : public KeyboardPresetScreen {
protected:
    CV3BrowseFiltersScreen& MakeList(const std::vector<std::string>& types)
    {
        // The types go in before the screen exists, so its first build already lists them.
        mPresets->GetTypesController().SetItems(types, false);
        auto made = std::make_unique<CV3BrowseFiltersScreen>("F", Manager());
        CV3BrowseFiltersScreen& list = *made;
        mBrowser->AddChild(std::move(made));
        list.SetLoaded();
        list.UpdateScreenContent(false);
        return list;
    }
    // Plays the browser's answer to a move. The category decides which mode the list goes into,
    // the label which line the cursor goes to.
    void Show(const std::string& category, const std::string& label)
    {
        Ondrel::JuceOndrelLib::BrowsingDisplay display;
        display.category = category;
        display.label = label;
        mBrowser->EmitFilterShown(display);
    }
};

TEST_F(KeyboardFilterScreen, AnEmptyCategorySaysSoAndBackLeavesTheScreen)
{
    CV3BrowseFiltersScreen& list = MakeList({});
    mSent.clear();
    list.DisplayImpl();
    EXPECT_EQ(mSent, std::vector<Bytes>{CV3Format::TwoLineMsg(13, {"No presets found", 0xFF000000u},
                                                              {"CLEAR BROWSING FILTERS", std::nullopt})});
    // The screen's way back goes through the browser's state, so the state has to be the filters
    // for there to be something to leave.
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    HardwareEvent released = HardwareEvent::Flag(false);
    // The release is refused, so one push of the button acts once.
    EXPECT_FALSE(list.HandleHardwareEvent(released));
    HardwareEvent back = HardwareEvent::Flag(true);
    EXPECT_TRUE(list.HandleHardwareEvent(back));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
}

TEST_F(KeyboardFilterScreen, ATypeNameOpensItsSubtypesAndOtherTextsAreLogged)
{
    CV3BrowseFiltersScreen& list = MakeList({"Bass", "Keys", "Pad"});
    EXPECT_EQ(list.GetList().title, "TYPES");
    // Fatal, as the next line reads the entry at index 1.
    ASSERT_EQ(list.GetList().items.size(), 3u);
    EXPECT_EQ(list.GetList().items[1].icon, CV3Format::TypeIconFromName("Keys"));

    Show("Nonsense", "");
    EXPECT_TRUE(mLog.Contains("Cannot set filtering mode to Nonsense: unknown type"));
    // An unknown text leaves the list as it was: the mode is still the types.
    EXPECT_EQ(list.GetMode(), CV3BrowseFiltersScreen::kTypes);

    // "Bass" is no mode name but one of the listed types, and that is enough to open its subtypes.
    Show("Bass", "");
    EXPECT_EQ(list.GetMode(), CV3BrowseFiltersScreen::kSubtypes);
    EXPECT_EQ(list.GetList().title, "Bass");
    EXPECT_EQ(list.GetList().defaultIcon, std::optional<uint16_t>(1));
    // Every line shows the type's icon, and the title message says so.
    EXPECT_EQ(CV3Format::TitleMsg(list.GetList())[0], 40);
    // In the subtypes another type's name is ignored.
    Show("Keys", "");
    EXPECT_EQ(list.GetSelectedType(), "Bass");
    Show("Genres", "");
    // The name of a mode is still obeyed from within the subtypes, unlike the name of another type
    // just before.
    EXPECT_EQ(list.GetMode(), CV3BrowseFiltersScreen::kGenres);
    Show("Pad", "");
    // "Pad" is among the types, but the list is in the genres now, where a type's name is not
    // accepted. Here it is logged, while in the subtypes such a name was ignored.
    EXPECT_TRUE(mLog.Contains("Cannot set filtering mode to Pad: unknown mode"));
}

TEST_F(KeyboardFilterScreen, TheCursorFollowsTheBrowserAndIsRememberedOnAClick)
{
    CV3BrowseFiltersScreen& list = MakeList({"Bass", "Keys", "Pad"});
    Show("Types", "Pad");
    // "Pad" is the third entry, and the cursor counts from 0.
    EXPECT_EQ(list.GetList().cursor, 2);
    // A rebuild keeps the cursor on the same value.
    mPresets->GetTypesController().SetItems({"Bass", "Brass & Winds", "Keys", "Pad"}, false);
    list.UpdateScreenContent(false);
    // "Brass & Winds" was inserted in front, so "Pad" moved from index 2 to 3. The cursor follows
    // the value, not the number; staying at 2 would have put it on "Keys".
    EXPECT_EQ(list.GetList().cursor, 3);
    list.SetSelected("Strings");
    // A value that is not listed leaves the cursor alone, as the check for 3 after the turn
    // confirms.
    EXPECT_TRUE(mLog.Contains("Filter Strings not found in list view"));

    // The remembered name is kept per browser state, so the click has to happen in the filters
    // state for the lookup below to find it.
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    HardwareEvent turn = HardwareEvent::Turn(1, 0.0f);
    EXPECT_TRUE(list.HandleHardwareEvent(turn));
    EXPECT_EQ(list.GetList().cursor, 3); // only the browser's answer moves it
    HardwareEvent click = HardwareEvent::Click(false);
    EXPECT_TRUE(list.HandleHardwareEvent(click));
    // The click stores the text under the cursor: index 3, "Pad".
    EXPECT_EQ(Manager().GetRememberedFilterName(CV3Browser::kBrowsingFilters), "Pad");
}

// Back in a category after the list was reset, the browser's cursor is moved from the value
// it shows to the value remembered for the state, and the screen shows that value.
TEST_F(KeyboardFilterScreen, TheRememberedValueIsBrowsedToAgain)
{
    CV3BrowseFiltersScreen& list = MakeList({"Bass", "Keys", "Pad"});
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    Manager().SetRememberedFilterName(CV3Browser::kBrowsingFilters, "Pad");
    Manager().SetFilterListReset(true);
    Show("Types", "Bass");
    // The browser shows "Bass" at index 0 and the remembered "Pad" is at index 2, so it is turned
    // by 2 - 0 = 2 steps.
    EXPECT_EQ(mPresets->turns, std::vector<int>{2});
    // The recorded turn answers with an empty display, so the screen has put its cursor on the
    // remembered value by itself.
    EXPECT_EQ(list.GetList().cursor, 2);
    // The browser already shows it: no move.
    mBrowser->SetState(CV3Browser::kBrowsingFilters, false);
    Manager().SetRememberedFilterName(CV3Browser::kBrowsingFilters, "Pad");
    mPresets->turns.clear();
    Manager().SetFilterListReset(true);
    Show("Types", "Pad");
    // Shown and remembered value are the same, a distance of 2 - 2 = 0, and no turn is sent for
    // that.
    EXPECT_TRUE(mPresets->turns.empty());
}

} // namespace

namespace {

using Ondrel::WrapperLib::CV3KeyboardSettingsScreen;

// Builds the two-line parameter pages, of either class, on top of the preset screen's fixture. The
// edit page's tests use it directly and the menu tests derive from it.
class KeyboardSettingsPage : public KeyboardPresetScreen {
protected:
    template <typename Page = CV3KeyboardSettingsScreen>
    Page& MakePage()
    {
        xml_tools::XmlDocument document("<cv3_keyboard_settings color-l1=\"0xFF112233\" color-l2=\"0xFF445566\"/>",
                                        false, "<string>");
        auto made = std::make_unique<Page>("S", Manager());
        made->SetAttributes(*document.Root(), *mShared);
        Page& page = *made;
        mBrowser->AddChild(std::move(made));
        page.SetLoaded();
        // Comes last, when the page has its attributes and its parent and counts as loaded.
        page.OnAllLoaded(*mShared);
        return page;
    }
    // Declared here, it hides the Drawn of the base fixture for this class and those derived from
    // it. It takes the common two-line base, so the settings page and the edit page both fit.
    std::vector<Bytes> Drawn(Ondrel::WrapperLib::CV3Screen2L& page)
    {
        mSent.clear();
        page.DisplayImpl();
        return mSent;
    }
    // Writes into the current preset's identity, where 0 for the second instrument means that
    // there is no part 2. It tells no page about it, so a test has to trigger an update
    // afterwards.
    void TwoParts(bool two)
    {
        Ondrel::PresetDataId& id = mController->GetPresetManager()->GetCurrentPreset().id;
        id.mode = 1;
        id.instrumentId = 60;
        id.instrumentPart1 = 3;
        id.instrumentPart2 = two ? 4 : 0;
    }
    // The same colours as in the XML text of MakePage; change them together.
    static constexpr uint32_t kLine1 = 0xFF112233u, kLine2 = 0xFF445566u;
};

TEST_F(KeyboardSettingsPage, TheSlotsCheckTheirRangesAndTheValueArrivesForTheActiveParameter)
{
    CV3KeyboardSettingsScreen& page = MakePage();
    page.SetControlActiveParam(1, 5);
    EXPECT_EQ(page.GetControlActiveParam(1), 0);
    // A parameter out of range on an existing control is dropped without a word, whereas a control
    // that does not exist is logged, as the next call shows.
    EXPECT_FALSE(mLog.Contains("Trying to set an active parameter"));
    page.SetControlActiveParam(2, 1);
    EXPECT_TRUE(mLog.Contains("[SYXML] CV3 Param Control Screen S - Trying to set an active parameter that does not "
                              "exists 1 for control 2"));
    page.SetActiveControl(5);
    EXPECT_TRUE(mLog.Contains(
        "[SYXML] CV3 Param Control Screen S - Trying to update the active control with a non existing value 5"));
    // The refused 5 leaves the first control active.
    EXPECT_EQ(page.GetActiveControl(), 0);

    page.SetControlActiveParam(0, 1);
    // The value's index is one lower than the active parameter's number, because number 0 is the
    // overview: index 0 belongs to parameter 1 here, and index 2 to parameter 3 below. A value
    // with any other index, such as the 1 that follows, is ignored.
    page.SetParamValue("C-2", 0, 0);
    EXPECT_EQ(page.GetControlValueText(0), "C-2");
    page.SetParamValue("ignored", 0, 1);
    EXPECT_EQ(page.GetControlValueText(0), "C-2");
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineMsg(14, {"C-2", std::nullopt}, {"LOW KEY", kLine2})});

    // A value for the other control is kept until that control is shown.
    page.SetControlActiveParam(1, 3);
    page.SetActiveControl(0);
    page.SetParamValue("+5", 1, 2);
    // Control 0 is the active one, so the "+5" for control 1 must not appear yet.
    EXPECT_EQ(page.GetLine1().text, "C-2");
    page.SetActiveControl(1);
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineMsg(14, {"+5", std::nullopt}, {"TRANSPOSE", kLine2})});
}

TEST_F(KeyboardSettingsPage, TheOverviewSwallowsTheEncoderAndNamesWhatIsEdited)
{
    CV3KeyboardSettingsScreen& page = MakePage();
    TwoParts(false);
    // TwoParts changed just the preset, so the page has to be told to read it again.
    page.UpdateScreenContent(false);
    const CV3Format::LineText title{"KEYBOARD SETTINGS", kLine1};
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineIconMsg(16, title, {"EDITING PRESET", std::nullopt}, 66)});
    TwoParts(true);
    // Control 1 is the second part. Changing the control is enough here to show the new text; no
    // separate update is asked for.
    page.SetActiveControl(1);
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineIconMsg(16, title, {"EDITING PART 2", std::nullopt}, 66)});

    HardwareEvent turn = HardwareEvent::Turn(1, 0.0f);
    HardwareEvent click = HardwareEvent::Click(false);
    EXPECT_TRUE(page.HandleHardwareEvent(turn));
    // In the overview there is nothing to edit, yet turn and click are reported as handled, which
    // keeps them from reaching other components.
    EXPECT_TRUE(page.HandleHardwareEvent(click));
    // On a parameter page the encoder goes on to others.
    page.SetControlActiveParam(1, 4);
    EXPECT_FALSE(page.HandleHardwareEvent(turn));

    mBrowser->SetState(CV3Browser::kKeyboardSettings, false);
    HardwareEvent released = HardwareEvent::Flag(false);
    // As in the filter list, the release is refused and the state stays; the press below does the
    // work.
    EXPECT_FALSE(page.HandleHardwareEvent(released));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kKeyboardSettings);
    HardwareEvent back = HardwareEvent::Flag(true);
    EXPECT_TRUE(page.HandleHardwareEvent(back));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kBrowsingPresets);
}

} // namespace

namespace {

TEST_F(KeyboardSettingsPage, TheEditPageShowsTheMasterAndRedrawsOnlyOnANewValue)
{
    auto& page = MakePage<Ondrel::WrapperLib::CV3EditPresetScreen>();
    // Control 2 is the master. The edit page accepts it, while the settings page refuses the same
    // number.
    page.SetActiveControl(2);
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineIconMsg(16, {"EDIT PRESET", kLine1},
                                                                        {"EDITING MASTER", std::nullopt}, 77)});
    page.SetActiveControl(1);
    EXPECT_EQ(page.GetLine2().text, "EDITING PART 2");
    EXPECT_EQ(page.GetParamName(1, 3), "");

    page.SetActiveControl(2);
    page.SetControlActiveParam(2, 3);
    page.SetParamValue("+2 dB", 2, 2);
    // Parameter 3 is active, so the value with index 2 is the one shown, above the parameter's
    // name.
    EXPECT_EQ(Drawn(page), std::vector<Bytes>{CV3Format::TwoLineMsg(14, {"+2 dB", std::nullopt}, {"TREBLE", kLine2})});
    // The drawing's refresh period ends; the same text again draws nothing.
    page.stopTimer(Ondrel::WrapperLib::SysexComponent::kRefreshTimer);
    mSent.clear();
    page.SetParamValue("+2 dB", 2, 2);
    EXPECT_TRUE(mSent.empty());
    page.SetParamValue("+3 dB", 2, 2);
    // Exactly one message: the repeated text added none, and with the refresh timer stopped the
    // new text goes out at once.
    EXPECT_EQ(mSent.size(), 1u);
}

} // namespace

namespace {

using Ondrel::WrapperLib::CV3MoreMenu;
using Ondrel::WrapperLib::CV3PlaylistView;

// Two playlists; a playlist set on it is recorded.
class TwoPlaylists : public Ondrel::IPlaylistController {
public:
    std::string GetCurrentPlaylistName() const override { return "Set"; }
    std::string GetCurrentEntryUuid() const override { return ""; }
    // Accepts whatever name it is asked about, so a playlist would not be passed over for being
    // unknown.
    bool PlaylistExists(const std::string&) const override { return true; }
    // Recorded and not applied, so an empty `set` proves that no playlist was chosen.
    void SetPlaylist(const std::string& name) override { set.push_back(name); }
    bool SelectPresetByUuid(const std::string&) override { return false; }
    bool SelectSongPreset(int, int, bool) override { return false; }
    bool IsPlaylistMode() const override { return false; }
    std::vector<std::string> GetPlaylistNames() const override { return {"Set", "Gig"}; }
    std::pair<std::string, std::string> GetCurrentPresetName() const override { return {"", ""}; }
    std::string GetCurrentSongName() const override { return ""; }
    std::vector<std::string> set;
};

class KeyboardMenus : public KeyboardSettingsPage {
protected:
    // Passes extra constructor arguments on behind the name and the manager: the more menu takes a
    // starting flag, the playlist view takes none.
    template <typename Screen, typename... Args>
    Screen& Adopt(Args&&... args)
    {
        auto made = std::make_unique<Screen>("M", Manager(), std::forward<Args>(args)...);
        Screen& screen = *made;
        mBrowser->AddChild(std::move(made));
        screen.SetLoaded();
        return screen;
    }
    // Reduces a list to its texts, so the entries and their order can be compared without their
    // icons.
    static std::vector<std::string> Texts(const CV3Format::ListState& list)
    {
        std::vector<std::string> texts;
        for (const CV3Format::ListItem& item : list.items)
            texts.push_back(item.text);
        return texts;
    }
    // Sends the release alone, since that is the half of a click the lists act on.
    bool Click(Ondrel::WrapperLib::SysexComponent& screen)
    {
        HardwareEvent release = HardwareEvent::Click(false);
        return screen.HandleHardwareEvent(release);
    }
};

TEST_F(KeyboardMenus, TheMoreMenuOffersWhatThePresetsPartsAllow)
{
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Deep Bass \xC3\xA9";
    TwoParts(false);
    CV3MoreMenu& menu = Adopt<CV3MoreMenu>(false);
    menu.SetShown(false);
    // Hidden and then shown again, so that the menu is filled by becoming visible and reads the
    // parts from the preset.
    menu.SetShown(true);
    EXPECT_EQ(Texts(menu.GetList()), (std::vector<std::string>{"EDIT PRESET", "ADD PART 2", "KEYBOARD SETTINGS"}));
    // The ASCII letters are raised to capitals, while the two bytes of the UTF-8 letter pass
    // through unchanged. Converting byte by byte must not touch them.
    EXPECT_EQ(menu.GetList().title, "DEEP BASS \xC3\xA9");

    // Hidden, the flag is not taken; shown again, the menu asks the preset itself.
    TwoParts(true);
    menu.SetShown(false);
    menu.SetIsMulti(1);
    EXPECT_FALSE(menu.IsMulti());
    menu.SetShown(true);
    EXPECT_TRUE(menu.IsMulti());
    EXPECT_EQ(Texts(menu.GetList()),
              (std::vector<std::string>{"EDIT PRESET", "REPLACE PARTS", "REMOVE PART 2", "KEYBOARD SETTINGS"}));
    menu.SetIsMulti(0);
    // While shown, the flag is taken at once: the list drops from four entries to three although
    // the preset still has two parts.
    EXPECT_EQ(menu.GetList().items.size(), 3u);
}

TEST_F(KeyboardMenus, EachEntryLeadsToItsBrowserState)
{
    TwoParts(true);
    CV3MoreMenu& menu = Adopt<CV3MoreMenu>(true);
    struct Case {
        // Used both as the number of steps and as the expected index in the log line, so it must
        // equal the entry's position in the four-entry menu.
        int turns;
        std::string text;
        int64_t state;
    };
    for (const Case& test : {Case{0, "EDIT PRESET", CV3Browser::kEditingPreset},
                             Case{2, "REMOVE PART 2", CV3Browser::kRemovingPart2},
                             Case{3, "KEYBOARD SETTINGS", CV3Browser::kKeyboardSettings},
                             Case{1, "REPLACE PARTS", CV3Browser::kAddingOrReplacingPart}}) {
        mBrowser->SetState(CV3Browser::kBrowsingPresets, false);
        // The cursor has to start at the first entry for the steps to equal the index. Going on
        // from entry 3 of the case before, the last case would miss "REPLACE PARTS" at index 1.
        menu.UpdateScreenContent(false);
        HardwareEvent turn = HardwareEvent::Turn(test.turns, 0.0f);
        menu.HandleHardwareEvent(turn);
        EXPECT_TRUE(Click(menu));
        EXPECT_EQ(mBrowser->GetState(), test.state) << test.text;
        EXPECT_TRUE(mLog.Contains("Selected element " + std::to_string(test.turns) + " => " + test.text));
    }
    TwoParts(false);
    menu.SetIsMulti(0);
    mBrowser->SetState(CV3Browser::kBrowsingPresets, false);
    // In the three-entry menu index 1 is "ADD PART 2", which leads to the same state as "REPLACE
    // PARTS" did.
    HardwareEvent turn = HardwareEvent::Turn(1, 0.0f);
    menu.HandleHardwareEvent(turn);
    EXPECT_TRUE(Click(menu));
    EXPECT_EQ(mBrowser->GetState(), CV3Browser::kAddingOrReplacingPart);
}

TEST_F(KeyboardMenus, ThePlaylistsAreListedAndAClickChangesNone)
{
    auto playlists = std::make_unique<TwoPlaylists>();
    // A reference taken before the ownership moves to the preset browser, so the record can still
    // be read at the end.
    TwoPlaylists& held = *playlists;
    mPresets->SetPlaylistController(std::move(playlists));
    // Made after the playlist controller was set, so the names are there when the view fills its
    // list.
    CV3PlaylistView& view = Adopt<CV3PlaylistView>();
    EXPECT_EQ(view.GetList().title, "Playlists");
    EXPECT_EQ(Texts(view.GetList()), (std::vector<std::string>{"Set", "Gig"}));
    EXPECT_TRUE(Click(view));
    EXPECT_TRUE(mLog.Contains("TODO: setting active playlist not implemented"));
    EXPECT_TRUE(held.set.empty());
}

} // namespace

namespace {

// The keyboard's own screen file, built by the manager as for the selected controller.
class KeyboardScreenFile : public KeyboardPresetScreen {
protected:
    void SetUp() override
    {
        // The base set-up still provides the started controller and the preset browser; just its
        // keyboard browser is replaced below.
        KeyboardPresetScreen::SetUp();
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            OrvexTest::BuildTreePath(ORVEX_WRAPPERLIB_FIXTURES));
        // The fixture's own browser goes: the file brings one.
        mShared.reset();
        mBrowser.reset();
        // Needs the resources path added above to be known already. A failure is fatal, since
        // Browser() and Find depend on the components built here.
        ASSERT_TRUE(Manager().BuildSysexBrowser(OutputHWManager::kClaveroMk3, true));
        // The connection made in the base SetUp went away with that browser, so the new one has to
        // be connected again.
        Browser().ConnectOutgoingBytes([this](const Bytes& bytes) { mSent.push_back(bytes); });
    }
    Ondrel::WrapperLib::SysexComponent& Find(const std::string& name)
    {
        // at() throws for an unknown name, which is what lets a test check with EXPECT_NO_THROW
        // that a component was built.
        return *Manager().GetSysexShared()->mComponents.at(name);
    }
    // mBrowser is empty in this fixture, so tests go through here. The cast to a reference throws
    // if the component is of another class.
    CV3Browser& Browser() { return dynamic_cast<CV3Browser&>(Find("B")); }
    // Looks for the message anywhere in the record, because one action can make several components
    // draw.
    bool Sent(const Bytes& message) const { return std::find(mSent.begin(), mSent.end(), message) != mSent.end(); }
};

TEST_F(KeyboardScreenFile, SoftConnectTurnAndBackDriveTheScreens)
{
    for (const char* name : {"Presets", "Filters", "Parts", "RemovePart2", "KeyboardSettings", "EditPreset", "More",
                             "ParamPopup", "SplitPopup", "TransposePopup", "Back"})
        EXPECT_NO_THROW(Find(name)) << name;
    EXPECT_TRUE(Find("Presets").IsEffectivelyShown());
    EXPECT_FALSE(Find("Filters").IsEffectivelyShown());

    // A soft connect draws the buttons and the screen of the state.
    for (const char* name : {"Button1", "Button8", "Presets"})
        Find(name).stopTimer(Ondrel::WrapperLib::SysexComponent::kRefreshTimer);
    // The timers are stopped above because a component still in its refresh period would put its
    // drawing off. With the record emptied too, what follows comes from the soft connect.
    mSent.clear();
    Manager().OnSoftConnect();
    // Buttons count from 1 in the component names and from 0 in the messages: Button1 is 0 here
    // and Button8 is 7 below.
    EXPECT_TRUE(Sent(CV3Format::ButtonStateMsg(0, 2, {{1, CV3Format::FieldValue::Byte(1)},
                                                      {2, CV3Format::FieldValue::Byte(0)},
                                                      {5, CV3Format::FieldValue::Text("FILTERS")},
                                                      {6, CV3Format::FieldValue::Text("")}})));
    EXPECT_TRUE(Sent(CV3Format::ButtonStateMsg(7, 2, {{1, CV3Format::FieldValue::Byte(1)},
                                                      {2, CV3Format::FieldValue::Byte(0)},
                                                      {5, CV3Format::FieldValue::Text("MORE")},
                                                      {6, CV3Format::FieldValue::Text("")}})));

    // An encoder turn browses on the preset screen, which shows the browsed preset.
    Find("Presets").stopTimer(Ondrel::WrapperLib::SysexComponent::kRefreshTimer);
    mSent.clear();
    // Enters at the manager and not at the screen, so the whole way is covered: manager, browser,
    // the screen of the current state, and from there the preset browser's move by 1.
    Manager().HandleControllerValue(1, 0.0f);
    EXPECT_EQ(mPresets->moves, std::vector<int>{1});
    const auto& presets = dynamic_cast<CV3BrowsePresetsScreen&>(Find("Presets"));
    EXPECT_EQ(presets.GetLine1().text, "Browsed");
    EXPECT_TRUE(Sent(CV3Format::TwoLineIconMsg(16, presets.GetLine1(), presets.GetLine2(),
                                               *CV3Format::IconFromInstrumentIndex(3))));

    // The filter state shows its (empty) list; Back leaves it for the presets.
    Browser().SetState(CV3Browser::kBrowsingFilters, false);
    EXPECT_TRUE(Find("Filters").IsEffectivelyShown());
    EXPECT_FALSE(Find("Presets").IsEffectivelyShown());
    mSent.clear();
    // Drawn directly, so the check does not depend on whether the refresh period has ended.
    dynamic_cast<CV3BrowseFiltersScreen&>(Find("Filters")).DisplayImpl();
    EXPECT_TRUE(Sent(CV3Format::TwoLineMsg(13, {"No presets found", 0xFF000000u}, {"CLEAR BROWSING FILTERS", std::nullopt})));
    HardwareEvent back = HardwareEvent::Flag(true);
    EXPECT_TRUE(Browser().DispatchHardwareEvent(back));
    EXPECT_EQ(Browser().GetState(), CV3Browser::kBrowsingPresets);
    EXPECT_TRUE(Find("Presets").IsEffectivelyShown());

    // On the settings page the page itself goes home; elsewhere the back button steps back.
    Browser().SetState(CV3Browser::kKeyboardSettings, false);
    EXPECT_TRUE(Browser().DispatchHardwareEvent(back));
    EXPECT_EQ(Browser().GetState(), CV3Browser::kBrowsingPresets);
    Browser().SetState(CV3Browser::kRemovingPart2, false);
    // The removal page was opened from the presets state, so that is the state the step back
    // returns to.
    EXPECT_TRUE(Browser().DispatchHardwareEvent(back));
    EXPECT_EQ(Browser().GetState(), CV3Browser::kBrowsingPresets);
}

} // namespace

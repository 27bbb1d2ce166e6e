// Preset browsing from the hardware controllers: the encoder moves the
// browser's selection and announces it, the validate button loads it unless
// it was held long enough for the long press.
#include "ControllerSetterTestSupport.h"
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "PresetBrowser/controller/IPresetView.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "SoundStore/SoundStoreController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <nlohmann/json.hpp>

#include <memory>

using Ondrel::WrapperLib::BaseController;

namespace {

// A browser over three presets whose loads are counted.
class SteppingBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit SteppingBrowser(Ondrel::IPresetManager* manager)
        : PresetBrowserController("", manager, {"Orvex V3"})
    {
    }
    Ondrel::PresetDataId MovePresetSelection(EncoderMovement movement) override
    {
        // The index is held to 0..2, so a turn past either end stays on the last preset there:
        // from C, index 2, a step of +1 gives clamp(3, 0, 2) = 2. A step of -2 reaches A from any
        // position, which the timeout knob test uses to start each of its cases afresh.
        mIndex = std::clamp(mIndex + movement.steps, 0, 2);
        Ondrel::PresetDataId id;
        // 'A' + mIndex is an int, so it is cast back to char before it can be appended to the
        // string: index 1 gives "Preset B".
        id.name = std::string("Preset ") + static_cast<char>('A' + mIndex);
        return id;
    }
    // Keeps the index and loads nothing, so a test can check both how many loads were asked for
    // and which presets they were for, in order.
    void LoadSelectedPreset() override { loads.push_back(mIndex); }
    // The step buttons go through the base class's MoveAndLoadPreset, which comes back to the two
    // overrides above: one step moves the index and leaves one entry in `loads`.
    void SelectPreviousFromHardware(bool) override { MoveAndLoadPreset({-1, 0.0f}); }
    void SelectNextFromHardware(bool) override { MoveAndLoadPreset({1, 0.0f}); }
    Ondrel::JuceOndrelLib::BrowsingDisplay GetBrowsingDisplay() override
    {
        return {std::string("Preset ") + static_cast<char>('A' + mIndex), "All", "", true};
    }
    Ondrel::JuceOndrelLib::BrowsingDisplay BrowseTurn(EncoderMovement movement, bool wrap) override
    {
        // The label carries the number of turns so far, so a test can tell the display of the
        // latest turn from an earlier one: the second turn is labelled "Filter 2".
        filterSteps.push_back(movement.steps);
        wrapped = wrap;
        return {"Filter " + std::to_string(filterSteps.size()), "Types", "", false};
    }
    Ondrel::JuceOndrelLib::BrowsingDisplay BrowsePress(bool) override
    {
        ++filterPresses;
        return {"Bass on", "Types", "", false};
    }
    void BrowseBack() override { ++backs; }
    void ClearAllFilters(bool) override { ++clears; }
    void SendBrowsingDisplayToHardware(const Ondrel::JuceOndrelLib::BrowsingDisplay& display) override
    {
        shown.push_back(display.label);
    }
    std::vector<int> loads;
    std::vector<int> filterSteps;
    bool wrapped = false;
    int filterPresses = 0;
    int backs = 0;
    int clears = 0;
    std::vector<std::string> shown;

private:
    // Starts on preset A, so the first step forward shows "Preset B" and loads index 1.
    int mIndex = 0;
};

class HardwareBrowsing : public StartedController {
protected:
    void SetUp() override
    {
        // The base's set-up has to come first, since the browser and the accessibility switch are
        // put on the controller it starts. Accessibility is on because the tests read the
        // controller's announcements.
        StartedController::SetUp();
        mBrowser = InstallBrowser<SteppingBrowser>();
        EnableAccessibility();
    }
    // Searches the session statistics as dumped JSON text, so a match can lie anywhere in it. A
    // name given with its quotes, such as "\"Next\"", matches a whole JSON string, whereas a bare
    // Next would also be found inside a longer one such as "Next Preset".
    bool Recorded(const std::string& event) const
    {
        return mController->GetPresetManager()->GetSessionStatistics().dump().find(event) != std::string::npos;
    }
    // A hardware control's change as the host hands it (source 5) or as another source does.
    void Press(const char* name, float value, int32_t source = BaseController::kSourceMidi)
    {
        const uint64_t word =
            mController->GetReservedVstParamId(Ondrel::WrapperLib::ReservedParamIds::VstIndex(name), 0);
        // The looked-up word tells both whether the parameter exists and which id it has, so it is
        // checked before IdOf takes the id out. A failed ASSERT leaves this helper only: the test
        // that called it goes on, already marked as failed.
        ASSERT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        Ondrel::WrapperLib::ParamValue changed = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        mController->SetParamValue(source, static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word)),
                                   changed);
    }
    float ValueOf(const char* name)
    {
        const uint64_t word =
            mController->GetReservedVstParamId(Ondrel::WrapperLib::ReservedParamIds::VstIndex(name), 0);
        return mController->GetParamNormalizedValue(
            static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word)));
    }
    SteppingBrowser* mBrowser = nullptr;
};

TEST_F(HardwareBrowsing, TheEncoderMovesTheSelectionAndAnnouncesIt)
{
    mController->BrowsePresetFromHardware(0);
    EXPECT_TRUE(mController->GetAccessibilityAnnouncements().empty()) << "a zero step only starts the browser";
    EXPECT_FALSE(Recorded("Browse Preset"));
    mController->BrowsePresetFromHardware(1);
    mController->BrowsePresetFromHardware(1);
    // Only the first move is introduced with "Browsing presets"; the next one gives the bare name.
    // Two steps from A pass B and end on C, and the zero step before them has added no entry.
    EXPECT_EQ(mController->GetAccessibilityAnnouncements(),
              (std::vector<std::string>{"Browsing presets, Preset B", "Preset C"}));
    EXPECT_TRUE(Recorded("Browse Preset"));
    EXPECT_TRUE(mBrowser->loads.empty());
}

// Counts the updates a panel receives; `showing` is what the panel answers.
class CountingPresetView : public Ondrel::JuceOndrelLib::IPresetView {
public:
    bool IsPresetViewShowing() const override { return showing; }
    void UpdatePresetView() override { ++updates; }
    void FollowPlayingPreset() override {}
    bool showing = false;
    int updates = 0;
};

TEST_F(HardwareBrowsing, AHiddenInformationPanelFollowsTheEncoders)
{
    CountingPresetView view;
    mBrowser->SetPresetView(&view);
    mController->BrowsePresetFromHardware(1);
    mController->BrowseFilterFromHardware(1, true);
    // One update for the preset encoder and one for the filter encoder. The count stays at 2 for
    // the rest of the test, first because the panel is showing and then because a zero step moves
    // nothing.
    EXPECT_EQ(view.updates, 2);
    view.showing = true;
    mController->BrowsePresetFromHardware(1);
    mController->BrowseFilterFromHardware(1, true);
    EXPECT_EQ(view.updates, 2) << "a panel on screen follows the selection itself";
    mController->BrowsePresetFromHardware(0);
    EXPECT_EQ(view.updates, 2);
    // The view is a local of this test while the browser lives on into the fixture's teardown, so
    // its pointer is taken back before the view is destroyed.
    mBrowser->SetPresetView(nullptr);
}

TEST_F(HardwareBrowsing, ValidateLoadsUnlessTheLongPressActed)
{
    mController->BrowsePresetFromHardware(1);
    // The press loads nothing yet; it starts the long-press timer. A release while that timer
    // still runs stops it and loads the selection, here index 1.
    mController->ValidatePresetFromHardware(true);
    EXPECT_TRUE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    mController->ValidatePresetFromHardware(false);
    EXPECT_FALSE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    EXPECT_EQ(mBrowser->loads, (std::vector<int>{1}));
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Load Preset B");
    EXPECT_TRUE(Recorded("Validate Preset"));

    // Held until the long-press timer fired: the release loads nothing.
    mController->ValidatePresetFromHardware(true);
    // The timer is fired by hand, so the test does not wait for a real long press. It leaves the
    // like pending; the release then clears that flag in place of loading, and the number of loads
    // stays at 1.
    mController->HandleControllerTimer(BaseController::kTimerPresetLiked);
    EXPECT_TRUE(mController->IsLikePending());
    mController->ValidatePresetFromHardware(false);
    EXPECT_FALSE(mController->IsLikePending());
    EXPECT_EQ(mBrowser->loads.size(), 1u);
}

TEST_F(HardwareBrowsing, TheBrowserShowsTheBrowsedPresetAndDuringAPlaylistTheLoadedOne)
{
    EXPECT_TRUE(mBrowser->GetShownPreset().name.empty());
    mController->BrowsePresetFromHardware(1);
    EXPECT_EQ(mBrowser->GetShownPreset().name, "Preset B");
    // LoadSelectedPreset of this browser leaves the current preset alone, so it is given a name of
    // its own. Whether the browser shows "Loaded" or "Preset C" then tells which of the two
    // presets it took.
    mController->GetPresetManager()->GetCurrentPreset().id.name = "Loaded";
    mController->ValidatePresetFromHardware(true);
    mController->ValidatePresetFromHardware(false);
    EXPECT_EQ(mBrowser->GetShownPreset().name, "Preset B") << "outside a playlist a load leaves it";

    // During a playlist: the browsed entry without announcement, then the loaded preset.
    if (mBrowser->GetPlaylistController() == nullptr)
        mBrowser->SetPlaylistController(std::make_unique<Ondrel::JuceOndrelLib::PlaylistController>(
            mController->GetPresetManager(), mBrowser, true));
    mBrowser->GetPlaylistController()->SetPlaylistMode(true);
    // Announcements add up over the test, so the count is taken just before the step and compared
    // after it.
    const size_t announced = mController->GetAccessibilityAnnouncements().size();
    mController->BrowsePresetFromHardware(1);
    EXPECT_EQ(mBrowser->GetShownPreset().name, "Preset C");
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().size(), announced);
    mController->ValidatePresetFromHardware(true);
    mController->ValidatePresetFromHardware(false);
    EXPECT_EQ(mBrowser->GetShownPreset().name, "Loaded");
}

TEST_F(HardwareBrowsing, TheTimeoutKnobStepsOnePresetEachWayAndComesBackToItsCentre)
{
    struct Case {
        float value;
        std::vector<int> loads;
    };
    // From preset B (index 1): the centre and 0 do nothing, above the centre one forward, below it one back.
    const Case cases[] = {{64.0f / 127.0f, {}}, {0.0f, {}}, {1.0f, {2}}, {0.2f, {0}}};
    for (const Case& c : cases) {
        // Two steps back are clamped to preset A from wherever the last case ended, and one step
        // forward then gives preset B. Every case so starts from index 1, and `loads` is cleared
        // after that.
        mBrowser->MovePresetSelection({-2, 0.0f});
        mBrowser->MovePresetSelection({1, 0.0f});
        mBrowser->loads.clear();
        Press("Select Preset Timeout", c.value);
        EXPECT_EQ(mBrowser->loads, c.loads) << c.value;
        // Checked only where a preset was stepped. The knob is then back at 64/127, so the next
        // turn is again judged from the centre: 1.0 lies above it and steps forward, 0.2 lies
        // below it and steps back.
        if (!c.loads.empty()) {
            EXPECT_FLOAT_EQ(ValueOf("Select Preset Timeout"), 64.0f / 127.0f) << c.value;
        }
    }
    // Not a hardware event: nothing.
    mBrowser->loads.clear();
    // The same value of 1.0 loaded preset C when it came from the hardware's source, so nothing
    // but the source makes the difference here.
    Press("Select Preset Timeout", 1.0f, BaseController::kSourceController);
    EXPECT_TRUE(mBrowser->loads.empty());
}

TEST_F(HardwareBrowsing, PreviousAndNextButtonsLoadAndShowTheSelectionOnThePressOnly)
{
    Press("Next Preset", 1.0f);
    EXPECT_TRUE(mController->IsHardwarePresetStepPressed(true));
    EXPECT_EQ(mBrowser->loads, (std::vector<int>{1}));
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Preset B");
    EXPECT_EQ(mBrowser->shown, (std::vector<std::string>{"Preset B"}));
    EXPECT_TRUE(Recorded("\"Next\""));
    // The release only clears the pressed flag.
    Press("Next Preset", 0.0f);
    EXPECT_FALSE(mController->IsHardwarePresetStepPressed(true));
    EXPECT_EQ(mBrowser->loads.size(), 1u);
    Press("Previous Preset", 1.0f);
    EXPECT_TRUE(mController->IsHardwarePresetStepPressed(false));
    // The list is not cleared between the buttons: Next has loaded index 1 and Previous goes from
    // there back to index 0.
    EXPECT_EQ(mBrowser->loads, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Recorded("\"Previous\""));
    Press("Previous Preset", 0.0f);
    EXPECT_FALSE(mController->IsHardwarePresetStepPressed(false));
    EXPECT_EQ(mBrowser->loads.size(), 2u);
}

TEST_F(HardwareBrowsing, FilterBrowsingShiftBackAndClearReachTheBrowser)
{
    // The filter encoder turned up from its lowest position (absolute knobs count a move, relative
    // ones an offset from their centre): the last step goes forward with wrapping and is shown.
    Press("Browse Filter", 0.0f);
    Press("Browse Filter", 1.0f);
    ASSERT_FALSE(mBrowser->filterSteps.empty());
    // Only the direction is checked, because how many steps a turn gives depends on how the knob
    // is read. The label check below holds whether or not the first write counted as a turn too,
    // as the label carries the number of turns.
    EXPECT_GT(mBrowser->filterSteps.back(), 0);
    EXPECT_TRUE(mBrowser->wrapped);
    EXPECT_EQ(mBrowser->shown.back(), "Filter " + std::to_string(mBrowser->filterSteps.size()));
    EXPECT_TRUE(Recorded("Browse Filter"));

    // The filter validate button: the press waits for the long press, the release validates.
    Press("Validate Filter", 1.0f);
    EXPECT_TRUE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    // Validating on the press would make it impossible to tell a short press from a long one, so
    // the count may rise only with the release below.
    EXPECT_EQ(mBrowser->filterPresses, 0);
    Press("Validate Filter", 0.0f);
    EXPECT_FALSE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    EXPECT_EQ(mBrowser->filterPresses, 1);
    EXPECT_EQ(mController->GetAccessibilityAnnouncements().back(), "Bass on");
    EXPECT_EQ(mBrowser->shown.back(), "Bass on");

    Press("HW Controller Shift", 1.0f);
    EXPECT_TRUE(mController->IsHardwareShiftHeld());
    EXPECT_TRUE(mLog.Contains("[MidiController] SHIFT 1"));
    Press("HW Controller Shift", 0.0f);
    EXPECT_FALSE(mController->IsHardwareShiftHeld());

    Press("Browse Back", 1.0f);
    Press("Browse Back", 0.0f);
    EXPECT_EQ(mBrowser->backs, 1);
    // Clear Filters acts for the host's source only, on the press.
    Press("Clear Filters", 1.0f, BaseController::kSourceController);
    EXPECT_EQ(mBrowser->clears, 0);
    Press("Clear Filters", 1.0f);
    EXPECT_EQ(mBrowser->clears, 1);
    EXPECT_TRUE(Recorded("Clear Filter"));
}

// The host's own set (automation, a pass over every parameter) is a value it holds, not a command.
TEST_F(HardwareBrowsing, OtherSourcesThanTheHardwareMoveNothing)
{
    for (const int32_t source : {BaseController::kSourceHost, BaseController::kSourceController,
                                 BaseController::kSourceEngine, BaseController::kFirstGuiSource}) {
        for (const char* name : {"Select Preset Timeout", "Next Preset", "Previous Preset", "Browse Preset",
                                 "Validate Preset", "Browse Filter", "Validate Filter", "Browse Back",
                                 "HW Controller Shift", "Clear Filters"}) {
            // Both edges are sent, 1.0 and then 0.0, because the controls differ in which one they
            // act on: the step buttons act on the press, the validate buttons on the release.
            Press(name, 1.0f, source);
            Press(name, 0.0f, source);
        }
        Press("Select Preset Timeout", 0.2f, source);
    }
    EXPECT_TRUE(mBrowser->loads.empty());
    EXPECT_TRUE(mBrowser->filterSteps.empty());
    EXPECT_EQ(mBrowser->filterPresses, 0);
    EXPECT_EQ(mBrowser->backs, 0);
    EXPECT_EQ(mBrowser->clears, 0);
    EXPECT_FALSE(mController->IsHardwareShiftHeld());
    EXPECT_FALSE(mController->IsControllerTimerRunning(BaseController::kTimerPresetLiked));
    // From the hardware's source 0.2 would have stepped one preset back and returned the knob to
    // 64/127. From these sources the value stays as it was written.
    EXPECT_FLOAT_EQ(ValueOf("Select Preset Timeout"), 0.2f) << "the host reads back what it set";
}

TEST_F(HardwareBrowsing, OnlyTheHardwaresSourcesAreHardwareEvents)
{
    for (uint32_t source = 0; source <= 13; ++source)
        EXPECT_EQ(mController->IsHardwareEventIgnored(source), source != 5 && source != 11) << source;
    // This is -1 converted to an unsigned source number; it must not pass for hardware either.
    EXPECT_TRUE(mController->IsHardwareEventIgnored(0xFFFFFFFFu));
}

TEST_F(HardwareBrowsing, WithoutABrowserControllerTheCommandsThrow)
{
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    // The direct commands let the error out to their caller, for a turn and for a release alike.
    EXPECT_THROW(mController->BrowsePresetFromHardware(1), std::runtime_error);
    EXPECT_THROW(mController->ValidatePresetFromHardware(false), std::runtime_error);
}

// The browser the controller makes speaks through the controller's announcements.
TEST_F(StartedController, TheBrowsersScreenReaderTextsAreTheControllersAnnouncements)
{
    TemporaryFolder folder;
    EnableAccessibility();
    mController->CreatePresetBrowserController(folder.Path() + "/db.db3", {"Orvex V3"}, false);
    mController->RequireBrowserController().SelectTypeFromHardware(0, 4);
    const auto& announcements = mController->GetAccessibilityAnnouncements();
    // The text is looked for anywhere in the list, so other announcements made around the type
    // selection do not matter.
    EXPECT_NE(std::find(announcements.begin(), announcements.end(), "Select Pad"), announcements.end());
}

// The store flag chooses the store's browser controller; its hardware browsing
// stays the browser's while no store page shows.
TEST_F(StartedController, TheStoreFlagBuildsTheStoreController)
{
    TemporaryFolder folder;
    mController->CreatePresetBrowserController(folder.Path() + "/plain.db3", {"Orvex V3"}, false);
    // The cast gives null for a controller that is not of the store's class. This first half shows
    // that the flag, and not the instrument list, which is the same both times, decides the class.
    EXPECT_EQ(nullptr, dynamic_cast<Ondrel::JuceOndrelLib::SoundStoreController*>(
                           &mController->RequireBrowserController()));
    mController->CreatePresetBrowserController(folder.Path() + "/store.db3", {"Orvex V3"}, true);
    auto* store =
        dynamic_cast<Ondrel::JuceOndrelLib::SoundStoreController*>(&mController->RequireBrowserController());
    ASSERT_NE(nullptr, store);
    EXPECT_FALSE(store->IsStorePageShowing());
    EXPECT_NO_THROW(mController->BrowseFilterFromHardware(1, true));
    // The store's controller is taken out of the preset manager while the folder holding its
    // database still exists: `folder` is destroyed at the end of this body, before the fixture is
    // torn down.
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
}

} // namespace

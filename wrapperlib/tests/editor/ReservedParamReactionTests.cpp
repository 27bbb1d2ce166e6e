// The controller's reactions to its reserved parameters: the GUI size switching
// the open editor, restarts the host must hear of, MIDI learn, hardware undo.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "Undo/IUndoSystem.h"
#include "VST3/parameters/ReservedParamIds.h"

using namespace EditorTest;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ReservedParamIds;
using Steinberg::kResultOk;

namespace {

// The fixture's GUI with two resolutions bound to "GUI Size".
const char* const kSizedGui = R"(<rootnode syntax_version="1">
  <constants><string name="__SIZE__" param="GUI Size"/></constants>
  <resolutions><r name="50%" w="320" h="200"/><r name="100%" w="640" h="400"/></resolutions>
  <components x="0" y="0" w="640" h="400" bg-color="#1E2A38">
    <smartcomponent title="Header" x="0" y="0" w="640" h="64" bg-color="#C8782A"/>
  </components>
</rootnode>)";

// Looks up reserved parameters by name and sets them as if from a chosen source. The source
// matters as much as the value: the same change can cause a reaction when it comes from the
// controller and none when it comes from the host, or the other way round.
class ReservedReactions : public EditorFixture {
protected:
    uint32_t Common(const char* name)
    {
        // The lookup packs a found flag and the id into one 64-bit word, so the flag is checked
        // before the id is taken out.
        const uint64_t word = mController->GetCommonParamId(ReservedParamIds::CommonIndex(name), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    uint32_t Vst(const char* name)
    {
        const uint64_t word = mController->GetReservedVstParamId(ReservedParamIds::VstIndex(name), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    uint32_t Internal(const char* name) { return ReservedInternal(ReservedParamIds::InternalIndex(name)); }
    void Set(int32_t source, uint32_t id, float value)
    {
        ParamValue changed = ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, changed);
    }
    // Counts the restarts whose flags equal the given number exactly, so a call that combines
    // several flags is not counted. The calls are held in a local so that begin and end belong to
    // the same vector.
    size_t Restarts(int flags) const
    {
        const std::vector<std::string> calls = mHandler.Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), "restart " + std::to_string(flags)));
    }
    static constexpr int32_t kController = Ondrel::WrapperLib::BaseController::kSourceController;
    // Changes from the host's side are represented by the MIDI source.
    static constexpr int32_t kHost = Ondrel::WrapperLib::BaseController::kSourceMidi;
};

} // namespace

TEST_F(ReservedReactions, GuiSizeFromTheControllerSwitchesTheResolutionAndResizesTheOpenEditor)
{
    // The description has to be replaced before the view is created, so that the editor is built
    // with the two resolutions.
    std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << kSizedGui;
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    view->setFrame(&mFrame);
    const Window parent = mX.CreateParent(800, 600);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             Steinberg::kPlatformTypeX11EmbedWindowID),
              kResultOk);
    ASSERT_TRUE(PumpUntil([&] { return view->isShowing(); }));
    auto* builder = mController->GetUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    const uint32_t size = Common("GUI Size");
    // With two resolutions, 1 picks the last, "100%", and 0 the first, "50%". Starting from the
    // large one makes the later switch a real change.
    Set(kController, size, 1.0f);
    ASSERT_EQ(builder->GetShared().mCurrentResolution, "100%");
    ASSERT_EQ(view->getWidth(), 640);
    // Drops the resizes made so far, so the last one found below must come from the switch to
    // "50%".
    mFrame.mResizes.clear();

    Set(kController, size, 0.0f);
    EXPECT_EQ(builder->GetShared().mCurrentResolution, "50%");
    EXPECT_EQ(view->getWidth(), 320);
    EXPECT_EQ(view->getHeight(), 200);
    ASSERT_FALSE(mFrame.mResizes.empty());
    EXPECT_EQ(mFrame.mResizes.back().getWidth(), 320);
    EXPECT_EQ(mFrame.mResizes.back().getHeight(), 200);
    Steinberg::ViewRect answered;
    // The host may ask for the size instead of following the resize request, so both answers have
    // to agree.
    ASSERT_EQ(view->getSize(&answered), kResultOk);
    EXPECT_EQ(answered.getWidth(), 320);

    // Host automation of the size is no GUI request: nothing changes.
    Set(kHost, size, 1.0f);
    EXPECT_EQ(builder->GetShared().mCurrentResolution, "50%");
    EXPECT_EQ(view->getWidth(), 320);
    Set(kController, size, 1.0f);
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 400);
    // The view leaves its parent window before it is released, and the window is destroyed last,
    // since the view was embedded in it.
    view->removed();
    view->release();
    mX.Destroy(parent);
}

TEST_F(ReservedReactions, FrameLimiterFromTheControllerLimitsTheGuiFrameRate)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    auto* root = mController->GetViewComponent();
    ASSERT_NE(root, nullptr);
    const uint32_t limiter = Common("FrameLimiter");
    // Item 2 of 3 divides the full 60 frames per second by two; items 0 and 1 are no limit (max(index, 1)).
    struct Case {
        float value;
        int rate;
    };
    // Equal thirds explain the values: 0.7 x 3 = 2.1 gives item 2 and 60 / 2 = 30, while 0.5 x 3 =
    // 1.5 gives item 1 and 60. Rounding 0.7 x 2 = 1.4 would give item 1 instead. Neighbouring
    // steps expect different rates, so a change that has no effect is noticed.
    for (const Case& step : {Case{1.0f, 30}, Case{0.0f, 60}, Case{0.7f, 30}, Case{0.5f, 60}}) {
        Set(kController, limiter, step.value);
        EXPECT_EQ(root->GetFrameRate(), step.rate) << step.value;
    }
    view->release();
}

TEST_F(ReservedReactions, RestartsAreAskedOnlyForRealChanges)
{
    // "MIDI Channel" set twice to one item: one restart.
    const uint32_t channel = Internal("MIDI Channel");
    // The count taken here proves below that both changes were delivered. The second one causes no
    // restart because the item is the same, not because the notification was lost.
    const uint64_t heard = mController->GetReservedSubscriber().GetNotificationCount();
    mHandler.Clear();
    Set(kController, channel, 0.5f);
    Set(kController, channel, 0.5f);
    EXPECT_EQ(Restarts(Steinberg::Vst::kMidiCCAssignmentChanged), 1u);
    EXPECT_EQ(mController->GetMidiChannelIndex(), 2);
    EXPECT_EQ(mController->GetReservedSubscriber().GetNotificationCount(), heard + 2);

    // "LatencyUpdated" 0, 1, 1, 0, 1: one restart per rise.
    const uint32_t latency = Common("LatencyUpdated");
    mHandler.Clear();
    // Only the steps from 0 to 1 count: the second and the fifth value. The repeated 1 and the
    // fall back to 0 ask for nothing.
    for (const float value : {0.0f, 1.0f, 1.0f, 0.0f, 1.0f})
        Set(kController, latency, value);
    EXPECT_EQ(Restarts(Steinberg::Vst::kLatencyChanged), 2u);

    const uint32_t multiCore = Common("MultiCore");
    Set(kController, multiCore, 1.0f);
    EXPECT_TRUE(mController->IsMultiCoreOn());
    Set(kController, multiCore, 0.0f);
    EXPECT_FALSE(mController->IsMultiCoreOn());
}

TEST_F(ReservedReactions, MidiLearnModeFollowsMidiAssignAndHoldsBackOtherReactions)
{
    const uint32_t assign = Internal("MIDI Assign");
    const uint32_t multiCore = Common("MultiCore");
    Set(kController, assign, 1.0f);
    EXPECT_TRUE(mController->IsMidiLearnModeOn());
    EXPECT_TRUE(mController->IsMidiLearnActive());
    // While learn mode is on, this change must not switch multi-core on. "MIDI Assign" itself
    // still has to be heard, or the mode could not be left by the 0 that follows.
    Set(kController, multiCore, 1.0f);
    EXPECT_FALSE(mController->IsMultiCoreOn());
    Set(kController, assign, 0.0f);
    EXPECT_FALSE(mController->IsMidiLearnModeOn());
    // The same value is sent again after learn mode has ended, and this time the reaction runs.
    Set(kController, multiCore, 1.0f);
    EXPECT_TRUE(mController->IsMultiCoreOn());
    // Display-only changes reach no rule.
    Set(Ondrel::WrapperLib::BaseController::kSourceDisplayOnly, assign, 1.0f);
    EXPECT_FALSE(mController->IsMidiLearnModeOn());
}

TEST_F(ReservedReactions, HardwareUndoUndoesOnTheReleaseFromTheHostOnly)
{
    Ondrel::JuceOndrelLib::IUndoSystem& undo = mController->GetUndoSystem();
    // One undoable step: a parameter changed by a widget.
    Set(Ondrel::WrapperLib::BaseController::kFirstGuiSource, IdOf("WIDTH_OSC1"), 0.9f);
    // The test needs this step to exist, because the later checks read CanUndo turning false as
    // proof that it was undone.
    ASSERT_TRUE(undo.CanUndo());
    const uint32_t button = Vst("HardwareUndoControl");
    Set(kHost, button, 1.0f); // pressed: the LED only
    EXPECT_TRUE(undo.CanUndo());
    // This puts the button back to 0 without an undo, so the host has to press it again before its
    // own release can count.
    Set(kController, button, 0.0f); // a release not from the hardware
    EXPECT_TRUE(undo.CanUndo());
    Set(kHost, button, 1.0f);
    Set(kHost, button, 0.0f); // the release
    // The only step is gone: the undo ran on the host's change from 1 to 0, not on either press.
    EXPECT_FALSE(undo.CanUndo());
}

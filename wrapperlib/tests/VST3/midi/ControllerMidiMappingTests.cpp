// The host's MIDI path through the controller with the instrument's own
// contents file: controller assignments, host values, the MIDI CC helpers with
// assignments, MIDI learn, RPN/NRPN and program change.
#include "ControllerSetterTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/MidiRPN.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::JuceOndrelLib::MidiConfigManager;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;

namespace {

constexpr int kHelpersPerChannel = 130;

// A started controller (the test's thread is its message thread) with the
// instrument's MIDI CC helpers.
class ControllerMidiMapping : public StartedController {
protected:
    void SetUp() override
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug);
        StartedController::SetUp();
        // Controller values apply at once ("MIDITakeOverMode" "None"; the instrument starts at "Scale").
        const uint32_t takeOver = IdOf("MIDITakeOverMode");
        Ondrel::WrapperLib::ParamValue none = Ondrel::WrapperLib::ParamValue::FromFloat(0.0f);
        mController->SetParamValue(BaseController::kSourceController, takeOver, none);
        ASSERT_EQ(mController->GetDefaultTakeoverMode(), 0);
        mFirstHelper = Descriptors().GetFirstMIDIHelper();
        ASSERT_NE(mFirstHelper, Ondrel::WrapperLib::ParameterDescriptors::kUnset);
        mKnob = FindPlainKnob();
    }
    BaseController& Controller() const { return *mController; }
    uint32_t Helper(int controller, int channel) const
    {
        return mFirstHelper + static_cast<uint32_t>(channel * kHelpersPerChannel + controller);
    }
    // The first automatable host knob (a float without items) of the instrument from id first on.
    uint32_t FindPlainKnob(uint32_t first = 0) const
    {
        const auto& records = Descriptors().GetVstDescriptors();
        for (uint32_t id = first; id < records.size(); ++id) {
            const auto& record = records[id];
            if ((record.mVstFlags & Ondrel::WrapperLib::VstFlags::kCanAutomate) != 0 && record.mItemList == nullptr &&
                record.mDefaultValue.IsFloat() && record.mDefaultValue.GetFloat() < 0.9f)
                return id;
        }
        ADD_FAILURE() << "no plain knob";
        return 0;
    }
    void SetInternal(int index, float value)
    {
        ParamValue stored = ParamValue::FromFloat(value);
        Controller().SetParamValue(BaseController::kSourceController, ReservedInternal(index), stored);
    }
    // The host's restart requests so far.
    size_t Restarts() const
    {
        size_t count = 0;
        for (const std::string& call : mHandler.Calls())
            count += call.rfind("restart ", 0) == 0 ? 1 : 0;
        return count;
    }

    uint32_t mFirstHelper = 0;
    uint32_t mKnob = 0;
};

TEST_F(ControllerMidiMapping, AssignmentAnswersTheDeclaredParameterOrTheHelper)
{
    const uint32_t allNotesOff = IdOf("VST3_CtrlAllNotesOff");
    struct Case {
        int32 bus;
        int16 channel;
        int16 controller;
        tresult result;
        uint32_t id;
    };
    const Vst::ParamID untouched = 0xABCDEF;
    for (const Case& c : {Case{0, 0, 1, kResultTrue, Helper(1, 0)},
                          Case{0, 3, 1, kResultTrue, Helper(1, 3)},
                          Case{0, 15, 129, kResultTrue, Helper(129, 15)},
                          Case{0, 0, 128, kResultTrue, Helper(128, 0)},
                          Case{0, 0, 123, kResultTrue, allNotesOff},
                          Case{0, 9, 123, kResultTrue, allNotesOff},
                          Case{1, 0, 123, kResultTrue, Helper(123, 0)}, // other buses skip the instrument's table
                          Case{0, 16, 1, kResultFalse, untouched},
                          Case{0, -1, 1, kResultFalse, untouched},
                          Case{0, 0, 130, kResultFalse, untouched},
                          Case{0, 0, -1, kResultFalse, untouched}}) {
        Vst::ParamID id = untouched;
        EXPECT_EQ(Controller().getMidiControllerAssignment(c.bus, c.channel, c.controller, id), c.result)
            << c.bus << "/" << c.channel << "/" << c.controller;
        EXPECT_EQ(id, c.id) << c.bus << "/" << c.channel << "/" << c.controller;
    }
    EXPECT_TRUE(mLog.Contains("get midi assignment : cc 1, chan 3, tag " + std::to_string(Helper(1, 3))));

    // Listening to MIDI channel 2 only: every other channel is refused.
    Controller().SetGlobalInputMidiChannel(2);
    Vst::ParamID id = 0;
    EXPECT_EQ(Controller().getMidiControllerAssignment(0, 0, 1, id), kResultFalse);
    EXPECT_EQ(Controller().getMidiControllerAssignment(0, 1, 1, id), kResultTrue);
    EXPECT_EQ(id, Helper(1, 1));
}

TEST_F(ControllerMidiMapping, NothingIsAssignedBeforeTheStartUp)
{
    FUnknown* fresh = BaseController::CreateInstance(nullptr);
    auto* mapping = static_cast<BaseController*>(static_cast<Vst::IEditController*>(fresh));
    Vst::ParamID id = 0;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 1, id), kResultFalse);
    EXPECT_EQ(mapping->getParamNormalized(0), 0.0);
    fresh->release();
}

TEST_F(ControllerMidiMapping, HostValuesRoundTripAndOutOfRangeValuesAreRefused)
{
    BaseController& controller = Controller();
    ASSERT_EQ(controller.setParamNormalized(mKnob, 0.25), kResultOk);
    EXPECT_EQ(controller.getParamNormalized(mKnob), 0.25);
    EXPECT_EQ(controller.GetParamNormalizedValue(mKnob), 0.25f);
    EXPECT_TRUE(mLog.Contains("Controller::setParamNormalized(cc:" + std::to_string(mKnob) + ") 0.25"));

    EXPECT_EQ(controller.setParamNormalized(mKnob, 0.25), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized " + std::to_string(mKnob) + "] IGNORED (equal value) 0.25"));

    struct Case {
        double value;
        tresult result;
    };
    for (const Case& c : {Case{1.5, kResultFalse}, Case{-0.5, kResultFalse}, Case{-1.0, kResultOk},
                          Case{std::numeric_limits<double>::quiet_NaN(), kResultOk},
                          Case{std::numeric_limits<double>::infinity(), kResultFalse}}) {
        EXPECT_EQ(controller.setParamNormalized(mKnob, c.value), c.result) << c.value;
        EXPECT_EQ(controller.getParamNormalized(mKnob), 0.25) << c.value; // nothing reached the parameter
    }

    // Ids without a host parameter: refused, and read as 0.
    const auto unknown = static_cast<Vst::ParamID>(Descriptors().GetVstDescriptors().size() + 10);
    EXPECT_EQ(controller.setParamNormalized(unknown, 0.5), kResultFalse);
    EXPECT_EQ(controller.getParamNormalized(unknown), 0.0);
    EXPECT_EQ(controller.getParamNormalized(ReservedInternal(2)), 0.0); // internal: not the host's
    EXPECT_EQ(controller.getParamNormalized(Ondrel::WrapperLib::ParamIds::kInvalid), 0.0);
    EXPECT_EQ(controller.FindVstParameter(Ondrel::WrapperLib::ParamIds::Make(3, 0, false)), nullptr);
}

TEST_F(ControllerMidiMapping, HelperMovesTheAssignedParameterWithinItsRange)
{
    struct Case {
        const char* what;
        float minimum;
        float maximum;
        bool relative;
        double controllerValue;
        float expected;
    };
    const float step = 1.0f / 127.0f;
    for (const Case& c : {Case{"full range", 0.0f, 1.0f, false, 64.0 / 127.0, 64.0f * step},
                          Case{"narrowed range", 0.3f, 0.7f, false, 1.0, 89.0f * step},
                          Case{"narrowed range, bottom", 0.3f, 0.7f, false, 0.0, 38.0f * step},
                          Case{"relative step up", 0.0f, 1.0f, true, 65.0 / 127.0, 0.5f + step},
                          Case{"relative step down", 0.0f, 1.0f, true, 62.0 / 127.0, 0.5f - 2.0f * step}}) {
        MidiConfigManager& config = Controller().GetMidiConfigManager();
        ASSERT_TRUE(config.MidiConfigManager::SetMIDICCAssigned(mKnob, 1, 0, false, false));
        config.SetControllerRange(1, 0, false, c.minimum, c.maximum);
        config.SetControllerRelative(c.relative, 1, 0, false);
        ASSERT_EQ(Controller().setParamNormalized(mKnob, 0.5), kResultOk);

        EXPECT_EQ(Controller().setParamNormalized(Helper(1, 0), c.controllerValue), kResultOk) << c.what;
        EXPECT_NEAR(Controller().GetParamNormalizedValue(mKnob), c.expected, 1e-6) << c.what;
        // The helper keeps the controller's last value.
        EXPECT_FLOAT_EQ(Controller().GetParamNormalizedValue(Helper(1, 0)), static_cast<float>(c.controllerValue))
            << c.what;
        EXPECT_FLOAT_EQ(static_cast<float>(Controller().getParamNormalized(Helper(1, 0))),
                        static_cast<float>(c.controllerValue))
            << c.what;
    }
}

// A host's set of a helper moves the helper's target only where the host hears of it: on the message
// thread (a turn of the host's loop), where the target's edit reaches the host as the call ends. From
// any other thread (a host handing its values over from a thread of its own) no moment to tell it is at
// hand, so the target stays as the host holds it: the helper reads back what the host set and nothing
// reaches the host. A target moved there anyway left a deferring host's copy of it stale for good.
TEST_F(ControllerMidiMapping, AHostsHelperSetMovesItsTargetOnlyWhereTheHostHearsOfIt)
{
    MidiConfigManager& config = Controller().GetMidiConfigManager();
    ASSERT_TRUE(config.MidiConfigManager::SetMIDICCAssigned(mKnob, 1, 0, false, false));
    const std::string performed = "perform " + std::to_string(mKnob);
    struct Case {
        const char* from;
        bool otherThread;
        bool moves;
    };
    double next = 20.0;
    for (const Case& c : {Case{"the message thread", false, true}, Case{"another thread", true, false}}) {
        SCOPED_TRACE(c.from);
        ASSERT_EQ(Controller().setParamNormalized(mKnob, 0.5), kResultOk);
        mHandler.Clear();
        const double value = next / 127.0;
        next += 20.0;
        const auto set = [&] { EXPECT_EQ(Controller().setParamNormalized(Helper(1, 0), value), kResultOk); };
        if (c.otherThread) {
            std::thread host(set);
            host.join();
        } else {
            set();
        }
        // Whatever was posted has run.
        DrainMessages();
        EXPECT_FLOAT_EQ(static_cast<float>(Controller().getParamNormalized(Helper(1, 0))), static_cast<float>(value));
        const std::vector<std::string> calls = mHandler.Calls();
        const bool told = std::find(calls.begin(), calls.end(), performed) != calls.end();
        if (c.moves) {
            EXPECT_NEAR(Controller().getParamNormalized(mKnob), value, 1e-6);
            EXPECT_TRUE(told);
        } else {
            EXPECT_EQ(Controller().getParamNormalized(mKnob), 0.5);
            EXPECT_FALSE(told);
            EXPECT_TRUE(calls.empty());
        }
    }
}

// The controllers a player moves (pitch bend, channel pressure, the sustain pedal, the mod wheel) come
// as their helpers, on every channel: where no MIDI-learn assignment takes one it drives the
// instrument's own parameter of it, over its whole range and at once (whatever the pick-up mode);
// a learned assignment takes the controller instead.
TEST_F(ControllerMidiMapping, PlayedControllersDriveTheInstrumentsOwnParametersUnlessLearnt)
{
    BaseController& controller = Controller();
    struct Case {
        int controller;
        const char* parameter;
    };
    for (const Case& c : {Case{129, "VST3_PitchBend"}, Case{128, "VST3_AfterTouch"},
                          Case{64, "VST3_CtrlSustainOnOff"}, Case{1, "VST3_CtrlModWheel"}}) {
        for (const int16 channel : {int16{0}, int16{9}}) {
            SCOPED_TRACE(std::string(c.parameter) + " channel " + std::to_string(channel));
            Vst::ParamID id = 0;
            ASSERT_EQ(controller.getMidiControllerAssignment(0, channel, static_cast<int16>(c.controller), id),
                      kResultTrue);
            EXPECT_EQ(id, Helper(c.controller, channel));
            for (const double value : {1.0, 0.25, 0.0}) {
                EXPECT_EQ(controller.setParamNormalized(id, value), kResultOk);
                EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(IdOf(c.parameter)), static_cast<float>(value));
            }
        }
    }
    // The user learnt the mod wheel onto a knob: the knob follows it, the wheel parameter keeps still.
    const float knob = controller.GetParamNormalizedValue(mKnob);
    ASSERT_TRUE(controller.GetMidiConfigManager().MidiConfigManager::SetMIDICCAssigned(mKnob, 1, 0, false, false));
    EXPECT_EQ(controller.setParamNormalized(Helper(1, 0), 0.75), kResultOk);
    EXPECT_NEAR(controller.GetParamNormalizedValue(mKnob), 0.75f, 1.0f / 127.0f);
    EXPECT_NE(controller.GetParamNormalizedValue(mKnob), knob);
    EXPECT_EQ(controller.GetParamNormalizedValue(IdOf("VST3_CtrlModWheel")), 0.0f);
    // On another channel the wheel still reaches the instrument.
    EXPECT_EQ(controller.setParamNormalized(Helper(1, 4), 0.5), kResultOk);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(IdOf("VST3_CtrlModWheel")), 0.5f);
}

// A browser that exists hears of every controller value from the host; without one the
// values still reach their assignments.
TEST_F(ControllerMidiMapping, ControllerValuesCountAsMidiActivityForTheBrowser)
{
    EXPECT_EQ(Controller().setParamNormalized(Helper(7, 0), 0.5), kResultOk);
    struct Browser : Ondrel::JuceOndrelLib::PresetBrowserController {
        explicit Browser(Ondrel::IPresetManager* manager) : PresetBrowserController("", manager, {"Orvex V3"}) {}
    };
    Browser* browser = InstallBrowser<Browser>();
    const int before = browser->GetMidiEventCount();
    EXPECT_EQ(Controller().setParamNormalized(Helper(7, 0), 0.5), kResultOk);
    EXPECT_EQ(Controller().setParamNormalized(Helper(1, 2), 0.25), kResultOk);
    EXPECT_EQ(browser->GetMidiEventCount(), before + 2);
}

TEST_F(ControllerMidiMapping, UnassignedControllersAndHostChangesOfAssignedParameters)
{
    BaseController& controller = Controller();
    EXPECT_EQ(controller.setParamNormalized(Helper(20, 2), 0.5), kResultOk);
    EXPECT_TRUE(mLog.Contains(" Param midi " + std::to_string(Helper(20, 2)) + " not assigned"));

    // Two controllers drive the knob; a host change of the knob makes both
    // helpers forget their value, so the next message applies even if equal.
    MidiConfigManager& config = controller.GetMidiConfigManager();
    ASSERT_TRUE(config.MidiConfigManager::SetMIDICCAssigned(mKnob, 1, 0, false, false));
    auto& current = config.GetWorkingConfig(false);
    current.mCCAssignments[Ondrel::JuceOndrelLib::MidiAssignmentConfig::CCKey(7, 3)].paramId =
        static_cast<int32_t>(mKnob);
    current.mParamIndex.emplace(static_cast<int32_t>(mKnob), Ondrel::JuceOndrelLib::ParamAssignmentRef{7, 3, 0});
    config.PublishLookup();
    ASSERT_EQ(controller.setParamNormalized(Helper(1, 0), 0.5), kResultOk);
    ASSERT_EQ(controller.setParamNormalized(Helper(7, 3), 0.5), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(mKnob, 0.75), kResultOk);
    EXPECT_EQ(controller.GetParamNormalizedValue(mKnob), 0.75f);
    EXPECT_TRUE(mLog.Contains("] Unassigned param id " + std::to_string(mKnob) + " cc 1 chan 0"));
    EXPECT_TRUE(mLog.Contains("] Unassigned param id " + std::to_string(mKnob) + " cc 7 chan 3"));
    EXPECT_EQ(controller.GetParamNormalizedValue(Helper(1, 0)), -1.0f);
    EXPECT_EQ(controller.GetParamNormalizedValue(Helper(7, 3)), -1.0f);
    // The host never sees -1: it reads the value it set (a host that re-reads every parameter after a
    // values-changed restart, as JUCE's does, keeps its copy).
    EXPECT_EQ(controller.getParamNormalized(Helper(7, 3)), 0.5);
    EXPECT_EQ(controller.setParamNormalized(Helper(1, 0), 0.5), kResultOk);
    EXPECT_EQ(controller.GetParamNormalizedValue(mKnob), 0.5f);
}

TEST_F(ControllerMidiMapping, WithoutHelpersNoControllerReachesOrdinaryParameters)
{
    // An instrument that declares no MIDI CC helpers: its own controller parameters alone are answered.
    Descriptors().SetFirstMIDIHelper(Ondrel::WrapperLib::ParameterDescriptors::kUnset);
    BaseController& controller = Controller();
    Vst::ParamID id = 0;
    EXPECT_EQ(controller.getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
    EXPECT_EQ(controller.getMidiControllerAssignment(0, 0, 1, id), kResultTrue);
    EXPECT_EQ(id, IdOf("VST3_CtrlModWheel"));
    EXPECT_EQ(controller.getMidiControllerAssignment(0, 0, 123, id), kResultTrue);
    EXPECT_EQ(id, IdOf("VST3_CtrlAllNotesOff"));

    // Low tags are ordinary parameters, not helpers of an index -1.
    const uint32_t knob = FindPlainKnob(1);
    ASSERT_LT(knob, 2079u);
    EXPECT_EQ(controller.setParamNormalized(knob, 0.25), kResultOk);
    EXPECT_EQ(controller.getParamNormalized(knob), 0.25);
    EXPECT_EQ(controller.setParamNormalized(knob, 0.25), kResultOk);
    EXPECT_TRUE(mLog.Contains(" setParamNormalized " + std::to_string(knob) + "] IGNORED (equal value) 0.25"));
    EXPECT_FALSE(mLog.Contains("setParamNormalized: midi cc"));

    // An assignment of controller 1, channel 0 must not turn a host change of
    // the knob into a write of -1 to the parameter at -1 + 1 = 0.
    ASSERT_TRUE(controller.GetMidiConfigManager().MidiConfigManager::SetMIDICCAssigned(knob, 1, 0, false, false));
    const float first = controller.GetParamNormalizedValue(0);
    EXPECT_EQ(controller.setParamNormalized(knob, 0.75), kResultOk);
    EXPECT_EQ(controller.getParamNormalized(knob), 0.75);
    EXPECT_EQ(controller.GetParamNormalizedValue(0), first);
    EXPECT_FALSE(mLog.Contains("Unassigned param id"));
}

TEST_F(ControllerMidiMapping, MidiLearnAssignsTheMovedControllerAndTellsTheHost)
{
    BaseController& controller = Controller();
    const int kAssign = 2, kSelected = 3, kChanged = 4;
    SetInternal(kAssign, 1.0f);
    SetInternal(kSelected, static_cast<float>(mKnob));
    ASSERT_TRUE(controller.IsMidiLearnActive());
    ASSERT_EQ(controller.MIDICCAssignmentParamChanged(), mKnob);
    const float before = controller.GetParamNormalizedValue(mKnob);

    const auto published = [&] {
        const auto record = controller.GetParamValueRecord(ReservedInternal(kChanged));
        EXPECT_TRUE(record.has_value());
        std::vector<int32_t> fields(3);
        if (record && record->mSize == 24)
            std::memcpy(fields.data(), record->mData, 12);
        return fields;
    };
    EXPECT_EQ(controller.setParamNormalized(Helper(74, 0), 0.9), kResultOk);
    EXPECT_EQ(controller.GetParamForController(74, 0, 0), mKnob);
    EXPECT_EQ(published(), (std::vector<int32_t>{static_cast<int32_t>(mKnob), 74, 0}));
    // The host hears that its session changed (this handler has no setDirty: an edit of the first
    // parameter with the value it holds, once until it saves) and that the mapping changed.
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin 0", "perform 0", "end 0",
                                                          "restart " + std::to_string(Vst::kMidiCCAssignmentChanged)}));
    EXPECT_EQ(controller.GetParamNormalizedValue(mKnob), before); // learning moves nothing

    // Another controller takes the selection over; the first loses it.
    EXPECT_EQ(controller.setParamNormalized(Helper(75, 0), 0.9), kResultOk);
    EXPECT_EQ(controller.GetParamForController(74, 0, 0), Ondrel::WrapperLib::ParamIds::kInvalid);
    EXPECT_EQ(controller.GetParamForController(75, 0, 0), mKnob);
    EXPECT_EQ(Restarts(), 2u); // the mapping changed; the session was marked already

    // Moving the assigned controller again changes nothing and asks the host nothing.
    EXPECT_EQ(controller.setParamNormalized(Helper(75, 0), 0.3), kResultOk);
    EXPECT_EQ(Restarts(), 2u);

    // With learn mode off the controller drives the parameter.
    SetInternal(kAssign, 0.0f);
    EXPECT_EQ(controller.setParamNormalized(Helper(75, 0), 0.4), kResultOk);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(mKnob), 0.4f);
    EXPECT_EQ(controller.setParamNormalized(Helper(74, 0), 0.6), kResultOk);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(mKnob), 0.4f);

    // Removing the assignments publishes controller and channel -1.
    EXPECT_TRUE(controller.SetMIDICCAssigned(mKnob, -1, -1, 0, true));
    EXPECT_EQ(published(), (std::vector<int32_t>{static_cast<int32_t>(mKnob), -1, -1}));
    EXPECT_FALSE(controller.SetMIDICCAssigned(mKnob, -1, -1, 0, true)); // nothing left to remove
    EXPECT_EQ(Restarts(), 3u);
}

TEST_F(ControllerMidiMapping, RpnAndNrpnSequencesReachTheirMappedTargets)
{
    BaseController& controller = Controller();
    auto& hardware = controller.GetMidiConfigManager().GetWorkingConfig(true);
    hardware.SetName("Test Controller");
    hardware.AddRPNAssignment(130, 0, static_cast<int32_t>(mKnob), true);

    const auto send = [&](int controllerNumber, int value, int channel) {
        return controller.setParamNormalized(Helper(controllerNumber, channel), value / 127.0);
    };
    EXPECT_EQ(send(99, 1, 0), kResultOk);
    EXPECT_EQ(send(98, 2, 0), kResultOk);
    EXPECT_EQ(send(6, 3, 0), kResultOk);
    EXPECT_EQ(send(38, 4, 0), kResultOk);
    EXPECT_NEAR(controller.GetParamNormalizedValue(mKnob), 388.0f / 16383.0f, 1e-7);
    EXPECT_TRUE(mLog.Contains("midi NRPN 130 val "));
    EXPECT_FALSE(mLog.Contains(" Param midi " + std::to_string(Helper(99, 0)) + " not assigned"));

    // An RPN without a target is refused when it completes.
    EXPECT_EQ(send(101, 0, 0), kResultOk);
    EXPECT_EQ(send(100, 0, 0), kResultOk);
    EXPECT_EQ(send(6, 1, 0), kResultOk);
    EXPECT_EQ(send(38, 0, 0), kResultFalse);
}

// Two playlists of three songs; what the MIDI selection asks is recorded.
class RecordingPlaylists : public Ondrel::IPlaylistController {
public:
    RecordingPlaylists() { mItems.resize(4); }
    std::string GetCurrentPlaylistName() const override { return playlist; }
    std::string GetCurrentEntryUuid() const override { return {}; }
    bool PlaylistExists(const std::string&) const override { return true; }
    void SetPlaylist(const std::string& name) override { playlist = name; }
    bool SelectPresetByUuid(const std::string&) override { return false; }
    bool SelectSongPreset(int, int, bool) override { return false; }
    std::vector<std::string> GetPlaylistNames() const override { return {"Live", "Rehearsal"}; }
    const std::vector<Ondrel::JuceOndrelLib::PlaylistItem>& GetItems() const override { return mItems; }
    int GetSongCount() const override { return 3; }
    void SetCurrentSongIndex(int index) override { song = index; }
    bool SelectPresetByProgram(int number) override
    {
        program = number;
        programThread = std::this_thread::get_id();
        return true;
    }

    std::string playlist;
    int song = -7;
    int program = -7;
    std::thread::id programThread;

private:
    std::vector<Ondrel::JuceOndrelLib::PlaylistItem> mItems;
};

// The controller's browser, with those playlists (the controller owns them).
RecordingPlaylists& GiveRecordingPlaylists(BaseController& controller)
{
    controller.CreatePresetBrowserController("", {"Orvex V3"}, false);
    auto owned = std::make_unique<RecordingPlaylists>();
    RecordingPlaylists& playlists = *owned;
    controller.GetPresetManager()->GetPresetBrowserController()->SetPlaylistController(std::move(owned));
    return playlists;
}

TEST_F(ControllerMidiMapping, BankSelectsAndProgramChangesChooseThePlaylistSongAndPreset)
{
    BaseController& controller = Controller();
    RecordingPlaylists& playlists = GiveRecordingPlaylists(controller);

    EXPECT_EQ(controller.setParamNormalized(Helper(0, 0), 1.0 / 127.0), kResultOk);
    EXPECT_EQ(playlists.playlist, "Rehearsal") << "bank select MSB: the playlist of that number";
    EXPECT_EQ(playlists.song, -1);
    EXPECT_EQ(controller.setParamNormalized(Helper(32, 0), 2.0 / 127.0), kResultOk);
    EXPECT_EQ(playlists.song, 2) << "LSB: the song";
    EXPECT_EQ(controller.setParamNormalized(Helper(32, 0), 5.0 / 127.0), kResultOk);
    EXPECT_EQ(playlists.song, 2) << "no such song";

    const uint64_t base = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(base));
    const auto channel0 = static_cast<uint32_t>(OptionalParamId::IdOf(base));
    EXPECT_TRUE(controller.HandleProgramChange(channel0, 0, 3.0f / 127.0f));
    EXPECT_EQ(playlists.program, 3);
    // Each program change taken is a usage event.
    const nlohmann::json document = controller.GetPresetManager()->GetSessionStatistics();
    ASSERT_TRUE(document.contains("Events"));
    const nlohmann::json& last = document["Events"].back();
    EXPECT_EQ(last["Category"], "Preset");
    EXPECT_EQ(last["Event"], "CC Program Change");
    EXPECT_EQ(last["rev"], 1);
}

// A host's other thread sets a value twice, and the plug-in's thread takes the first late. A host
// reading after the first is taken (re-reading after a restart, say) reads its newest value, and so it
// does after both: a controller helper and an instrument parameter alike, whether the newer set came
// as usual or while a preset was loading.
TEST_F(ControllerMidiMapping, AHostReadingBetweenTheLateTakingsOfItsSetsReadsItsNewest)
{
    BaseController& controller = Controller();
    for (const auto& [what, id] : {std::pair<const char*, uint32_t>{"a controller helper", Helper(1, 0)},
                                   std::pair<const char*, uint32_t>{"an instrument knob", mKnob}})
        for (const bool loading : {false, true}) {
            SCOPED_TRACE(std::string(what) + (loading ? ", the newer set during a preset load" : ""));
            EXPECT_EQ(controller.setParamNormalized(id, 0.5), kResultOk);
            DrainMessages();
            double between = -1.0;
            std::thread first([&controller, &between, id = id] {
                EXPECT_EQ(controller.setParamNormalized(id, 0.25), kResultOk);
                juce::MessageManager::callAsync([&controller, &between, id] { between = controller.getParamNormalized(id); });
            });
            first.join();
            // The load runs on the plug-in's thread, before it took the first set.
            if (loading)
                controller.SetPresetLoadingFlag(true);
            std::thread second([&controller, id = id] { EXPECT_EQ(controller.setParamNormalized(id, 0.75), kResultOk); });
            second.join();
            if (loading)
                controller.SetPresetLoadingFlag(false);
            DrainMessages();
            EXPECT_FLOAT_EQ(static_cast<float>(between), 0.75f);
            EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(id)), 0.75f);
        }
}

// A host's other thread (a worker, or its own while the plug-in's thread runs the loop) sets a
// program change parameter: the preset is chosen and the usage recorded on the message thread, the
// thread that takes the processor's bank selects, never beside it.
TEST_F(ControllerMidiMapping, AProgramChangeFromAnotherThreadIsTakenOnTheMessageThread)
{
    BaseController& controller = Controller();
    RecordingPlaylists& playlists = GiveRecordingPlaylists(controller);
    const uint64_t base = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(base));
    const auto channel0 = static_cast<uint32_t>(OptionalParamId::IdOf(base));
    const auto events = [&] {
        const nlohmann::json document = controller.GetPresetManager()->GetSessionStatistics();
        return document.contains("Events") ? document["Events"].size() : size_t{0};
    };
    const size_t before = events();

    tresult answer = kResultFalse;
    std::thread host([&] { answer = controller.setParamNormalized(channel0, 3.0 / 127.0); });
    host.join();
    EXPECT_EQ(answer, kResultOk);
    EXPECT_EQ(playlists.program, -7) << "chosen on the host's thread";
    EXPECT_EQ(events(), before);

    DrainMessages();
    EXPECT_EQ(playlists.program, 3);
    EXPECT_EQ(playlists.programThread, std::this_thread::get_id());
    EXPECT_EQ(events(), before + 1);
}

// The host's program-change parameter holds what the host set (a host re-reads it after a restart),
// and the same program set again selects nothing: a host that sets every parameter it lists
// (validators do) reloads no preset with it.
TEST_F(ControllerMidiMapping, TheHostReadsBackItsProgramAndTheSameProgramAgainSelectsNothing)
{
    BaseController& controller = Controller();
    RecordingPlaylists& playlists = GiveRecordingPlaylists(controller);
    const uint64_t base = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(base));
    for (uint32_t channel = 0; channel < 16; channel += 5) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(base)) + channel;
        for (const int program : {3, 7}) {
            playlists.program = -7;
            EXPECT_EQ(controller.setParamNormalized(id, program / 127.0), kResultOk);
            EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(id)), program / 127.0f);
            EXPECT_EQ(playlists.program, program);
            playlists.program = -7;
            EXPECT_EQ(controller.setParamNormalized(id, program / 127.0), kResultOk);
            EXPECT_EQ(playlists.program, -7) << "the same program again";
        }
    }
}

// A host value handed over while a preset loads is not lost to the load (as a host that sets every
// parameter meets it): the host reads it back at once, it goes over the preset's value before the host
// hears of the load, and one handed over after that is applied at the load's end with a notice of its own.
TEST_F(ControllerMidiMapping, HostValuesHandedOverWhileAPresetLoadsWinOverThePresetsValues)
{
    BaseController& controller = Controller();
    const uint32_t first = mKnob;
    const uint32_t second = FindPlainKnob(first + 1);
    const uint32_t third = FindPlainKnob(second + 1);
    const auto preset = [&](uint32_t id, float value) {
        ParamValue written = ParamValue::FromFloat(value);
        controller.SetParamValue(BaseController::kSourceController, id, written);
    };
    const auto restarts = [&] {
        const std::vector<std::string> calls = mHandler.Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("restart", 0) == 0; });
    };

    controller.SetPresetLoadingFlag(true);
    EXPECT_EQ(controller.setParamNormalized(first, 0.7), kResultOk);
    EXPECT_EQ(controller.setParamNormalized(third, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(first)), 0.7f);
    preset(first, 0.2f); // the preset's values go in
    preset(third, 0.25f);
    // Before the load tells the host: the host's values go over the preset's.
    EXPECT_EQ(controller.ApplyHostValuesKeptDuringLoad(false), 2u);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(first), 0.7f);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(third), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(first)), 0.7f);

    // After the load's notice: the load's end applies it and tells the host.
    EXPECT_EQ(controller.setParamNormalized(second, 0.6), kResultOk);
    mHandler.Clear();
    controller.SetPresetLoadingFlag(false);
    DrainMessages();
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(second), 0.6f);
    EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(second)), 0.6f);
    EXPECT_EQ(restarts(), 1);

    // No load: nothing is kept, nothing more is told.
    mHandler.Clear();
    EXPECT_EQ(controller.setParamNormalized(second, 0.65), kResultOk);
    EXPECT_EQ(controller.ApplyHostValuesKeptDuringLoad(true), 0u);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(second), 0.65f);
    EXPECT_EQ(restarts(), 0);
}

// With the instrument's MPE switch, which lifts the channel filter of the host's assignment query.
class ControllerBankSelect : public ControllerMidiMapping {
protected:
    void SetUp() override
    {
        mContents.AddInternalParams(R"(<param name="MPE_Enabled" notsetmodified="1"/>)");
        ControllerMidiMapping::SetUp();
    }
    void SetMpe(bool on)
    {
        using Ids = Ondrel::WrapperLib::ReservedParamIds;
        const uint64_t word = Controller().GetCommonParamId(Ids::CommonIndex("MPE_Enabled"), 0);
        ASSERT_TRUE(OptionalParamId::IsFound(word));
        ParamValue value = ParamValue::FromFloat(on ? 1.0f : 0.0f);
        Controller().SetParamValue(BaseController::kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(word)),
                                   value);
        ASSERT_EQ(Controller().IsMpeEnabled(), on);
    }
    // The usage events of that name recorded so far.
    size_t UsageEvents(const std::string& name) const
    {
        const nlohmann::json document = mController->GetPresetManager()->GetSessionStatistics();
        size_t count = 0;
        if (document.contains("Events"))
            for (const nlohmann::json& event : document["Events"])
                count += event.value("Category", "") == "Preset" && event.value("Event", "") == name &&
                                 event.value("rev", 0) == 1
                             ? 1
                             : 0;
        return count;
    }
};

// Bank select on MIDI channel 3 (index 2): taken on every channel or on that one, whether MPE is on or not.
TEST_F(ControllerBankSelect, TheListenedChannelAloneSelectsAndRecordsIt)
{
    constexpr int kChannel = 2;
    BaseController& controller = Controller();
    RecordingPlaylists& playlists = GiveRecordingPlaylists(controller);
    struct Case {
        int32_t globalChannel;
        bool mpe;
        bool taken;
    };
    for (const Case& c : {Case{0, false, true}, Case{kChannel + 1, false, true}, Case{5, false, false},
                          Case{0, true, true}, Case{kChannel + 1, true, true}, Case{5, true, false},
                          Case{kChannel, true, false}}) {
        const std::string trace =
            "global channel " + std::to_string(c.globalChannel) + (c.mpe ? ", MPE on" : ", MPE off");
        SetMpe(c.mpe);
        controller.SetGlobalInputMidiChannel(c.globalChannel);
        playlists.playlist.clear();
        playlists.song = -7;
        const size_t msbEvents = UsageEvents("CC MSB");
        const size_t lsbEvents = UsageEvents("CC LSB");

        EXPECT_EQ(controller.setParamNormalized(Helper(0, kChannel), 1.0 / 127.0), kResultOk) << trace;
        EXPECT_EQ(playlists.playlist, c.taken ? "Rehearsal" : "") << trace;
        EXPECT_EQ(UsageEvents("CC MSB"), msbEvents + (c.taken ? 1 : 0)) << trace;
        EXPECT_EQ(UsageEvents("CC LSB"), lsbEvents) << trace;

        playlists.song = -7;
        EXPECT_EQ(controller.setParamNormalized(Helper(32, kChannel), 2.0 / 127.0), kResultOk) << trace;
        EXPECT_EQ(playlists.song, c.taken ? 2 : -7) << trace;
        EXPECT_EQ(UsageEvents("CC LSB"), lsbEvents + (c.taken ? 1 : 0)) << trace;
        EXPECT_EQ(UsageEvents("CC MSB"), msbEvents + (c.taken ? 1 : 0)) << trace;
    }
    EXPECT_TRUE(mLog.Contains("Midi message catch to select a song 32 chan 2"));
}

TEST_F(ControllerMidiMapping, ProgramChangeParametersAreTakenByTheirChannel)
{
    BaseController& controller = Controller();
    const uint64_t base = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(base));
    const auto channel0 = static_cast<uint32_t>(OptionalParamId::IdOf(base));
    EXPECT_TRUE(controller.HandleProgramChange(channel0 + 4, 0, 0.5f));
    EXPECT_TRUE(mLog.Contains("Program Change message catch to select a preset chan 4 val 0.5"));
    EXPECT_TRUE(controller.HandleProgramChange(channel0 + 4, 5, 0.5f));
    EXPECT_FALSE(controller.HandleProgramChange(channel0 + 4, 2, 0.5f));
    EXPECT_FALSE(controller.HandleProgramChange(mKnob, 0, 0.5f));

    // A handled program change: the parameter holds the host's program.
    EXPECT_EQ(controller.setParamNormalized(channel0, 3.0 / 127.0), kResultOk);
    EXPECT_FLOAT_EQ(controller.GetParamNormalizedValue(channel0), 3.0f / 127.0f);
}

TEST_F(ControllerMidiMapping, StartUpClassifiesTheHostAndKeepsTheEngineMidiOutput)
{
    BaseController& controller = Controller();
    EXPECT_EQ(controller.GetHostKind(), 0); // the test executable is no known host
    EXPECT_EQ(controller.GetHostCategory(), 0);
    EXPECT_TRUE(controller.IsEngineMidiOutputForwarded());
    EXPECT_TRUE(controller.GetMidiConfigManager().AreConfigsLoaded());
    EXPECT_TRUE(mLog.Contains("Host kind 0, host category 0"));
}

// An instrument whose resources hold a controllers MIDI file: the start-up
// chooses the MIDI controller the plug-in talks to.
class ControllerMidiControllerChoice : public StartedController {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mContents.Folder() + "/controllers");
        std::ofstream(mContents.Folder() + "/controllers/controllers.prefmidi.xml") << "<rootnode/>\n";
        StartedController::SetUp();
    }
};

TEST_F(ControllerMidiControllerChoice, NoConnectedControllerChoosesTheGenericOne)
{
    EXPECT_FALSE(mController->GetControllersPrefMidiXML().empty());
    EXPECT_EQ(mController->GetChosenMidiControllerName(), "Generic MIDI Controller");
    // The choice is not among the "MIDI Controller" items (no controller definitions yet): left alone.
    const uint64_t id = mController->GetReservedInternalParamId(7, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(id));
    const auto midiController = static_cast<uint32_t>(OptionalParamId::IdOf(id));
    EXPECT_EQ(mController->GetParamNormalizedValue(midiController),
              mController->GetParamInterface(midiController)->GetDefaultValue());
}

TEST(ControllerMidiSetUp, HostCategoryOfEachHostKind)
{
    const std::vector<std::pair<int32_t, int32_t>> table = {
        {0, 0},  {1, 1},  {2, 1},  {3, 1},   {4, 1},   {5, 0},  {7, 2},  {11, 5}, {12, 5}, {13, 7},
        {14, 11}, {15, 3}, {16, 9}, {17, 0}, {18, 8}, {21, 10}, {22, 4}, {24, 4}, {27, 4}, {28, 0}, {38, 6}, {47, 0}};
    for (const auto& [kind, category] : table)
        EXPECT_EQ(BaseController::HostCategoryOfKind(kind), category) << kind;
}

TEST(ControllerMidiSetUp, MidiControllerChoice)
{
    struct Case {
        std::vector<std::string> connected;
        std::string preference;
        std::string expected;
    };
    const std::string fallback = "Petrel mkII";
    for (const Case& c : {Case{{}, "Generic 9 Knobs", "Generic 9 Knobs"},
                          Case{{}, "Clavero Essential mk3", "Generic MIDI Controller"},
                          Case{{}, "", "Generic MIDI Controller"},
                          Case{{"Clavero Essential mk3"}, "Generic 9 Knobs", "Clavero Essential mk3"},
                          Case{{"Clavero Essential mk3", "Petrel 3"}, "", "Clavero Essential mk3"},
                          Case{{"Clavero Essential mk3", "Petrel 3"}, "Petrel 3", fallback}})
        EXPECT_EQ(BaseController::ChooseMidiControllerName(c.connected, c.preference, fallback), c.expected)
            << c.connected.size() << " " << c.preference;
}

} // namespace

// MIDI from the host: controller assignments, host values of parameters and
// MIDI CC helpers, RPN/NRPN and program change.
#include "VST3/controller/BaseController.h"
#include "VST3/host/MessageLoopTurn.h"

#include "DeclarativeUI/builder/SShared.h"
#include "GUI/JucedUIBuilder.h"
#include "Midi/ControllerDefinition.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "Midi/TakeoverState.h"
#include "OndrelProcessor/content/ReservedParameters.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/SlotQueues.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/MidiHelperParameters.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "PresetManager/PresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "BaseControllerMidiState.h"
#include "VST3/controller/ControllerLog.h"
#include "widgets/windows/MessageManagerControlled.h"
#include "widgets/windows/ParamTooltipManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

using JuceOndrelLib::MidiConfigManager;
using JuceOndrelLib::MidiRPN;

const std::string kSourceName = TraceSource(__FILE__);

constexpr int32_t kSourceRpn = 12;
constexpr int kControllersPerChannel = ReservedParameters::kControllerCount;
constexpr uint32_t kHelperCount = ReservedParameters::kMidiHelperCount;
constexpr int kBankSelectMsb = 0;
constexpr int kBankSelectLsb = 32;
constexpr int kAftertouch = 128;
constexpr int kPitchBend = 129;
constexpr int kMpeSlideKey = 74;
constexpr int kMpeUpperZoneGlobal = 15;
// Controllers 120 to 127 are MIDI's channel mode messages (all sounds off, all notes off...): a host
// sends them on its own, so they go straight to the instrument's parameter and are never learnt.
constexpr int kFirstChannelModeController = 120;
constexpr int kLastChannelModeController = 127;

bool IsChannelModeMessage(int controller)
{
    return controller >= kFirstChannelModeController && controller <= kLastChannelModeController;
}
// Reserved parameter indices (VST table, part 0).
constexpr int kProgramChangeIndex = 3; // "VST_ProgramChange_0"
constexpr int kBrowsePresetIndex = 5;  // "Browse Preset"
constexpr int kBrowseFilterIndex = 7;  // "Browse Filter"

float ToFloat(double value)
{
    return static_cast<float>(value);
}

// Runs a call from the host or the exchange: an exception is logged with the caller's line, never
// passed on (the answer is then kResultFalse).
template <typename Work>
Steinberg::tresult RunGuarded(int line, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ", kSourceName,
                                ":", line, "\n", error.what());
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ", kSourceName,
                                ":", line, "\n");
    }
    return Steinberg::kResultFalse;
}

} // namespace

void BaseController::MidiStateDeleter::operator()(ControllerMidiState* state) const
{
    delete state;
}

BaseController::ControllerMidiState& BaseController::MidiState()
{
    if (!mMidiState)
        mMidiState.reset(new ControllerMidiState());
    return *mMidiState;
}

const BaseController::ControllerMidiState* BaseController::MidiStateIfAny() const
{
    return mMidiState.get();
}

int32_t BaseController::GetGlobalInputMidiChannel() const
{
    const ControllerMidiState* state = MidiStateIfAny();
    return state != nullptr ? state->mGlobalInputMidiChannel : 0;
}

void BaseController::SetGlobalInputMidiChannel(int32_t channel)
{
    MidiState().mGlobalInputMidiChannel = channel;
}

uint32_t BaseController::FirstMidiHelper() const
{
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId);
    return descriptors != nullptr ? descriptors->GetFirstMIDIHelper() : ParameterDescriptors::kUnset;
}

void BaseController::StoreSlotMidiControllerTable(int table, unsigned slot, const MidiControllerTable& cells)
{
    if (slot >= static_cast<unsigned>(kSlotCount))
        return;
    const std::lock_guard<std::mutex> lock(mSlotMidiControllersLock);
    (table == 0 ? mSlotMidiControllers : mLoadedSlotMidiControllers)[slot] = cells;
}

std::optional<int32_t> BaseController::FindPartMidiController(int controller, int channel) const
{
    const auto& rows = ReservedParameters::MidiControllerHelperNames();
    const auto row = std::find_if(rows.begin(), rows.end(), [controller](const auto& entry) {
        return entry.mController == controller;
    });
    if (row == rows.end() || channel < 0 || channel + 1 >= kMidiControllerCells)
        return std::nullopt;
    const auto rowIndex = static_cast<size_t>(row - rows.begin());
    const std::lock_guard<std::mutex> lock(mSlotMidiControllersLock);
    // The parts before slot 0: in a multi preset the parts are the instruments that play, and
    // slot 0 would otherwise take every controller that both declare. Empty parts hold no cell.
    for (unsigned slot = 1; slot < static_cast<unsigned>(kSlotCount); ++slot) {
        const auto& cells = mSlotMidiControllers[slot][rowIndex];
        for (const MidiControllerCell& cell : {cells[static_cast<size_t>(channel) + 1], cells[0]})
            if (cell.valid)
                return cell.id;
    }
    return std::nullopt;
}

JuceOndrelLib::AssignmentInfo BaseController::InstrumentControllerAssignment(int controller, int channel) const
{
    JuceOndrelLib::AssignmentInfo assignment;
    if (controller < 0 || controller >= kControllersPerChannel || IsChannelModeMessage(controller) || channel < 0 ||
        channel > 15)
        return assignment;
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId);
    if (descriptors == nullptr)
        return assignment;
    const auto declared = descriptors->GetMidiControllerParamId(controller, static_cast<uint16_t>(channel));
    if (!declared)
        return assignment;
    assignment.found = true;
    assignment.paramId = static_cast<int32_t>(*declared);
    assignment.takeover = JuceOndrelLib::kTakeoverNone; // a wheel or a pedal is followed, never picked up
    return assignment;
}

tresult PLUGIN_API BaseController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                               Vst::CtrlNumber midiControllerNumber,
                                                               Vst::ParamID& id)
{
    const auto channelIndex = static_cast<uint16_t>(channel);
    if (channelIndex > 15)
        return kResultFalse;
    const int controller = midiControllerNumber;
    const int32_t globalChannel = GetGlobalInputMidiChannel();
    if (!mMpeEnabled && globalChannel != 0 && channelIndex != globalChannel - 1)
        return kResultFalse;
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId);
    if (descriptors == nullptr)
        return kResultFalse; // no instrument yet: nothing to map to

    if (busIndex == 0) {
        if (mMpeEnabled) {
            const bool outsideZone = mMpeGlobalChannel == kMpeUpperZoneGlobal
                                         ? channelIndex < kMpeUpperZoneGlobal - mMpeNoteChannelCount
                                         : channelIndex > mMpeNoteChannelCount;
            if (outsideZone && channelIndex != mMpeGlobalChannel)
                return kResultFalse;
            const bool slide = controller == mMpeSlideController;
            if (controller == kAftertouch || controller == kPitchBend || slide) {
                const int32_t keyChannel = channelIndex == mMpeGlobalChannel ? -1 : channelIndex;
                const auto& table = descriptors->GetMidiChannelControllerParams();
                const auto found = table.find({keyChannel, slide ? kMpeSlideKey : controller});
                if (found != table.end()) {
                    id = found->second;
                    return kResultTrue;
                }
            }
        }
        if (const auto partOwn = FindPartMidiController(controller, channelIndex)) {
            id = static_cast<Vst::ParamID>(*partOwn);
            return kResultTrue;
        }
        // With helpers, a controller a player moves comes as its helper: a MIDI-learn assignment the
        // user made takes it, else it drives the instrument's own parameter (InstrumentControllerAssignment).
        const bool helpers = descriptors->GetFirstMIDIHelper() != ParameterDescriptors::kUnset;
        if (const auto declared = descriptors->GetMidiControllerParamId(controller, channelIndex);
            declared && (!helpers || IsChannelModeMessage(controller))) {
            id = *declared;
            return kResultTrue;
        }
    }

    const uint32_t first = descriptors->GetFirstMIDIHelper();
    if (controller < 0 || controller >= kControllersPerChannel || first == ParameterDescriptors::kUnset)
        return kResultFalse;
    id = first + channelIndex * kControllersPerChannel + static_cast<uint32_t>(controller);
    ControllerLog().LogArgs("midi", CLog::kDebug, "get midi assignment : cc ", controller, ", chan ", channelIndex,
                            ", tag ", id);
    return kResultTrue;
}

tresult PLUGIN_API BaseController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    tresult result = kResultFalse;
    // A value the plug-in holds handed back (a host re-reading) is no change of the host's own.
    const bool hostsOwnChange = !(std::abs(CurrentHostValue(tag) - value) < 1.0e-6);
    {
        const MessageLoopTurn::HostCall hostCall;
        result = SetHostValue(tag, value);
    }
    // A host's set is a light call on its thread: what waits for the host goes as it ends, with this
    // value in. A program it selects loads a preset, maybe inside a preset load of the host's that
    // holds the lock its restartComponent takes (Ardour's preset menu): no restart goes from there.
    mHostHandler->HostCallEnded(hostsOwnChange, IsProgramChangeParameter(tag));
    return result;
}

tresult BaseController::SetHostValue(Vst::ParamID tag, Vst::ParamValue value)
{
    // Listeners and the preset side run inside: no exception may reach the host.
    return RunGuarded(__LINE__, [&]() -> tresult {
        ControllerLog().LogArgs("parameters", CLog::kInfo, "Controller::setParamNormalized(cc:", tag, ") ", value);
        if (!(value >= 0.0) || value > 1.0)
            return value == -1.0 || std::isnan(value) ? kResultOk : kResultFalse;
        // The host holds what it set, whatever the plug-in makes of it.
        if (VstParam* parameter = FindVstParameter(tag))
            parameter->NoteHeldByHost(value);
        const uint32_t first = FirstMidiHelper();
        const bool helper = first != ParameterDescriptors::kUnset && tag >= first && tag - first < kHelperCount;
        // Every call for a helper is numbered, however it is taken: one taken late finds out whether a
        // newer call came since.
        const uint64_t call = helper ? mHelperCalls.Note(tag - first) : 0;
        if (IsPresetLoadingFlag()) {
            // A controller is not played into a loading preset, but the host reads back what it set;
            // any other value waits for the preset's values to be in.
            ControllerLog().LogArgs("parameters", CLog::kInfo, "Preset is loading : host value kept.");
            if (helper) {
                StoreHelperValue(tag, value);
                return kResultOk;
            }
            if (KeepHostValueDuringLoad(tag, value))
                return kResultOk;
        }
        // Without helpers there is no helper range: every tag is an ordinary parameter.
        if (helper) {
            // A host that gives helpers to the processor too: the sound takes them from there, and the
            // host's own copy of the value is all that changes here.
            if (HelpersReachProcessor()) {
                if (mMidiHelpers && mMidiHelpers->Contains(tag))
                    mMidiHelpers->SetHostValue(tag, value);
                return kResultOk;
            }
            // A host that hears from the plug-in (a handler is set) holds its copy of every target: a
            // helper it sets moves no target here, where no moment may be at hand to tell it of the move
            // (a set from a thread of the host's own, or one whose edit would wait for a later call).
            // The helper keeps what the host set; the controller plays in the processor's block, which
            // tells the host of the target there (its output parameter changes).
            if (mHostHandler->HasHost() && IsOffMessageThread()) {
                StoreHelperValue(tag, value);
                return kResultOk;
            }
            const uint64_t calledAt = VstParam::HostHandOverSequence() + 1;
            const auto take = [this, tag, value, first, calledAt, call]() -> tresult {
                // Since the call the processor has had this controller from the host: it played the
                // value then (applying it now would undo what came after).
                if (mHelpersFromProcessor || HostGaveHelper(tag - first))
                    return kResultOk;
                // A newer call for this controller stored its value already: the host reads that one,
                // and this value is played without taking it back.
                const juce::ScopedValueSetter<bool> outdated(mHelperCallOutdated, !mHelperCalls.IsLatest(tag - first, call));
                std::vector<double>& applied = mHostHelperCatchUp[tag];
                if (applied.size() >= kHelperCatchUpValues)
                    applied.erase(applied.begin());
                applied.push_back(value);
                // Should the processor have it by the time the engine would take it, the engine keeps
                // what the processor gave it.
                const juce::ScopedValueSetter<int32_t> catchingUp(mCatchingUpHelper, static_cast<int32_t>(tag - first));
                const juce::ScopedValueSetter<uint64_t> calledThen(mHelperCalledAt, calledAt);
                const tresult result = HandleHelperValue(tag, value, first);
                TellHostOfMidiMoves();
                return result;
            };
            // On the message thread, as the processor's values are taken: in turn with them, and the
            // pick-up compares with the value the setter gave the parameter. From any other thread
            // (a host without a handler) it is posted there, never waited for.
            if (!IsOffMessageThread())
                return take();
            // The host reads back what it set at once, before the message thread has taken it.
            StoreHelperValue(tag, value);
            juce::MessageManager::callAsync(WhileAlive([take](BaseController&) { RunGuarded(__LINE__, take); }));
            return kResultOk;
        }
        return HandleHostValue(tag, value, first);
    });
}

bool BaseController::KeepHostValueDuringLoad(uint32_t tag, double value)
{
    VstParam* parameter = HostValueParameter(tag);
    if (parameter == nullptr)
        return false;
    return mHostValuesDuringLoad.Keep(tag, value, [&] {
        parameter->StoreHostValue(value);
        return parameter->HostHandOvers();
    });
}

void BaseController::StoreHelperValue(uint32_t tag, double value)
{
    if (mMidiHelpers && mMidiHelpers->Contains(tag))
        mMidiHelpers->SetValue(tag, value);
}

void BaseController::StoreProcessorHelperValue(uint32_t tag, double value)
{
    if (mMidiHelpers && mMidiHelpers->Contains(tag))
        mMidiHelpers->TakeProcessorValue(tag, value);
}

bool BaseController::HelpersReachProcessor() const
{
    const ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
    return manager != nullptr && manager->HelpersReachProcessor();
}

bool BaseController::HostGaveHelper(uint32_t index) const
{
    const ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
    return manager != nullptr && manager->HostGaveHelper(index);
}

void BaseController::TakeProcessorHelperValue(const HostControllerValue& passed)
{
    RunGuarded(__LINE__, [&]() -> tresult {
        const uint32_t tag = passed.mHelperId;
        const double value = passed.mValue;
        if (IsPresetLoadingFlag()) {
            ControllerLog().LogArgs("parameters", CLog::kInfo, "Preset is loading : do not process host event.");
            return kResultOk;
        }
        ControllerLog().LogArgs("parameters", CLog::kInfo, "Processor MIDI controller (cc:", tag, ") ", value);
        const uint32_t first = FirstMidiHelper();
        if (first == ParameterDescriptors::kUnset || tag < first || tag - first >= kHelperCount || !(value >= 0.0) ||
            value > 1.0)
            return kResultFalse;
        mHelpersFromProcessor = true;
        if (passed.mHandled) {
            mHostHelperCatchUp.erase(tag);
            return FollowProcessorController(passed, first);
        }
        // setParamNormalized may have applied this helper's values before the processor's came: one of
        // those is passed over (the host may hand either side a float of the value: a 7-bit step is
        // 1/127), the first other value ends the catch-up and is applied.
        if (const auto caughtUp = mHostHelperCatchUp.find(tag); caughtUp != mHostHelperCatchUp.end()) {
            std::vector<double>& applied = caughtUp->second;
            const auto same = std::find_if(applied.begin(), applied.end(),
                                           [value](double earlier) { return std::abs(earlier - value) < 1.0e-5; });
            if (same != applied.end()) {
                applied.erase(applied.begin(), same + 1);
                if (applied.empty())
                    mHostHelperCatchUp.erase(caughtUp);
                return kResultOk;
            }
            mHostHelperCatchUp.erase(caughtUp);
        }
        // The processor's RPN collector has seen it: no message is completed here a second time.
        return HandleHelperValue(tag, value, first, false);
    });
}

void BaseController::ProcessorHelperValuesTaken()
{
    RunGuarded(__LINE__, [this]() -> tresult {
        // A chain whose last value was not followed (learning began, a preset loads) still leaves its
        // parameter where the engine is.
        mEngineFollower.Close(
            [this](uint32_t target) {
                const ParamInterface* parameter = GetParamInterface(target);
                return parameter != nullptr && parameter->GetValue().IsFloat() ? parameter->GetValue().GetFloat()
                                                                                : -1.0f;
            },
            [this](uint32_t target, float value) { SetFollowedValue(target, value); });
        TellHostOfMidiMoves();
        return kResultOk;
    });
}

tresult BaseController::FollowProcessorController(const HostControllerValue& passed, uint32_t firstHelper)
{
    const uint32_t tag = passed.mHelperId;
    if (JuceOndrelLib::PresetBrowserController* browser =
            mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr)
        browser->OnMidiEvent();
    StoreProcessorHelperValue(tag, passed.mValue);
    const int channel = static_cast<int>((tag - firstHelper) / kControllersPerChannel);
    const int controller = static_cast<int>((tag - firstHelper) % kControllersPerChannel);
    ControllerLog().LogArgs("midi", CLog::kInfo, "processor applied midi cc ", controller, " chan ", channel, " val ",
                            ToFloat(passed.mValue));
    if (passed.mNumber)
        return FollowProcessorNumber(passed);
    // Learning that began after the audio side took the value still takes this controller.
    LearnMidiController(controller, channel);
    if (IsMidiLearnActive())
        return kResultOk;
    const uint32_t target = passed.mTargetId;
    for (const int index : {kBrowsePresetIndex, kBrowseFilterIndex}) {
        const uint64_t browse = GetReservedVstParamId(index, 0);
        if (OptionalParamId::IsFound(browse) && static_cast<uint32_t>(OptionalParamId::IdOf(browse)) == target)
            StoreHelperValue(tag, 0.5);
    }
    const ParamInterface* parameter = GetParamInterface(target);
    if (!parameter->GetValue().IsFloat())
        return kResultFalse;
    if (passed.mShow) {
        ParamValue shown = ParamValue::FromFloat(passed.mShown);
        SetParamValue(kSourceDisplayOnly, target, shown);
    }
    // Another change since the audio side read the value (the GUI, the host, a preset) reaches the
    // engine after this one: the parameter keeps it. A value the block's output parameter changes told
    // the host comes back from the host (HandleHostValue): this report, maybe after the host's last
    // call, leaves the parameter alone; but in a turn of the host's own loop on its thread (one lent
    // to an open editor) it is taken as that hand-back now, unless the host handed the parameter a
    // value of its own since (newer than the told one). A host may put a value of its own in its
    // copy before it reads it (Ardour plays a Touch or Latch lane into the parameter until it hears
    // the gesture begin): the told value would never come back.
    if (passed.mApplied && !passed.mToldHost)
        FollowEngine(passed, parameter->GetValue().GetFloat());
    else if (passed.mApplied && mHostHandler->IsHostsTurn() && mHostHandler->OnHostsThread()) {
        const VstParam* told = FindVstParameter(target);
        ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
        // A set of the host's own since the block, handed to the processor but not here yet (JUCE's
        // dispatcher hands a worker's sets over at its timer), is newer than the value told.
        const bool hostSetSince = manager != nullptr && manager->HostSets().ChangedSince(target, passed.mBlock);
        if (told != nullptr && told->LastHostHandOver() <= passed.mHostSetsSeen && !hostSetSince
            && TakeToldValueBack(target, std::clamp(passed.mResult, 0.0f, 1.0f), true) && manager != nullptr)
            manager->HostSets().NoteReportTold(target, passed.mBlock);
    }
    if (mOutputHWManager && mOutputMidiManager && mOutputMidiManager->CurrentDefinitionHasFlag(kDisplayValues)) {
        HideEditorParameterTexts();
        mOutputHWManager->ShowParameterChange(target, controller, passed.mMode == JuceOndrelLib::kTakeoverKnob,
                                              passed.mApplied, passed.mApplied ? passed.mResult : passed.mShown);
    }
    return kResultOk;
}

tresult BaseController::FollowProcessorNumber(const HostControllerValue& passed)
{
    // The data entry that completed an RPN or NRPN message: its parameter follows what the engine plays.
    if (!passed.mApplied || passed.mToldHost)
        return kResultOk;
    const ParamInterface* parameter = GetParamInterface(passed.mTargetId);
    if (parameter->GetValue().IsFloat())
        FollowEngine(passed, parameter->GetValue().GetFloat());
    return kResultOk;
}

void BaseController::FollowEngine(const HostControllerValue& passed, float current)
{
    const std::optional<float> value = mEngineFollower.Take(passed.mTargetId, current, passed.mBasis, passed.mResult,
                                                            passed.mSequence, passed.mOvertaken);
    if (value)
        SetFollowedValue(passed.mTargetId, *value);
}

void BaseController::SetFollowedValue(uint32_t target, float value)
{
    ParamValue moved = ParamValue::FromFloat(value);
    {
        const juce::ScopedValueSetter<bool> held(mEngineHoldsValue, true);
        SetParamValue(kSourceMidi, target, moved);
    }
    const ParamInterface* parameter = GetParamInterface(target);
    if (parameter != nullptr && parameter->GetValue().IsFloat())
        mEngineFollower.Followed(target, parameter->GetValue().GetFloat());
}

tresult BaseController::HandleHelperValue(uint32_t tag, double value, uint32_t firstHelper, bool feedsNumbers)
{
    // The browser hears of the MIDI activity (a host call never throws for a browser not made yet).
    if (JuceOndrelLib::PresetBrowserController* browser =
            mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr)
        browser->OnMidiEvent();
    // The processor's values (feedsNumbers false) never take back a newer one the host handed over.
    if (!feedsNumbers)
        StoreProcessorHelperValue(tag, value);
    else if (!mHelperCallOutdated)
        StoreHelperValue(tag, value);
    const int channel = static_cast<int>((tag - firstHelper) / kControllersPerChannel);
    const int controller = static_cast<int>((tag - firstHelper) % kControllersPerChannel);

    const bool rpnController = MidiRPN::IsRpnController(controller);
    ControllerLog().LogArgs("midi", rpnController ? CLog::kDebug : CLog::kInfo, "setParamNormalized: midi cc ",
                            controller, " chan ", channel, " val ", ToFloat(value));
    if (rpnController && feedsNumbers) {
        const auto message =
            MidiState().mRpn.ProcessCC(controller, static_cast<uint8_t>(std::lround(value * 127.0)), channel);
        if (message) {
            uint32_t id = ParamIds::kInvalid;
            ParamValue rpnValue;
            if (!HandleRpnNrpn(id, rpnValue, *message) || id == ParamIds::kInvalid)
                return kResultFalse;
            SetParamValue(kSourceRpn, id, rpnValue);
            return kResultOk;
        }
    }

    if (controller == kBankSelectMsb || controller == kBankSelectLsb) {
        ControllerLog().LogArgs("midi", CLog::kNotice,
                                controller == kBankSelectMsb ? "Midi message catch to select a playlist "
                                                             : "Midi message catch to select a song ",
                                controller, " chan ", channel, " val ", value);
        // On the channel listened to only, as a program change; the call is taken either way.
        const int32_t globalChannel = GetGlobalInputMidiChannel();
        if ((globalChannel != 0 && globalChannel != channel + 1) || !mPresetManager)
            return kResultOk;
        mPresetManager->AddStatisticsEvent("Preset", controller == kBankSelectMsb ? "CC MSB" : "CC LSB", 1);
        // The playlist (MSB) or the song (LSB) of that number; the preset follows by program change.
        if (JuceOndrelLib::PresetBrowserController* browser = mPresetManager->FindPresetBrowserController()) {
            const int number = static_cast<int>(std::lround(value * 127.0));
            if (controller == kBankSelectMsb)
                browser->SelectPlaylistByIndex(number);
            else
                browser->SelectSongByIndex(number);
        }
        return kResultOk;
    }
    return HandleAssignedController(tag, value, controller, channel);
}

tresult BaseController::HandleAssignedController(uint32_t tag, double value, int controller, int channel)
{
    LearnMidiController(controller, channel);
    if (IsMidiLearnActive())
        return kResultOk;

    MidiConfigManager& config = GetMidiConfigManager();
    JuceOndrelLib::AssignmentInfo assignment = config.FindAssignment(controller, channel, true);
    if (!assignment.found)
        assignment = InstrumentControllerAssignment(controller, channel);
    if (!assignment.found) {
        if (!MidiRPN::IsRpnController(controller))
            ControllerLog().LogArgs("midi", CLog::kInfo, " Param midi ", tag, " not assigned");
        return kResultOk;
    }
    const auto target = static_cast<uint32_t>(assignment.paramId);
    // A controller taken late never undoes a value the host handed its target after the controller.
    if (const VstParam* hostTarget = mHelperCalledAt != 0 ? FindVstParameter(target) : nullptr;
        hostTarget != nullptr && hostTarget->LastHostHandOver() >= mHelperCalledAt)
        return kResultOk;
    // An endless encoder on a browse parameter: set its helper back to the centre so the next step shows again.
    for (const int index : {kBrowsePresetIndex, kBrowseFilterIndex}) {
        const uint64_t browse = GetReservedVstParamId(index, 0);
        if (OptionalParamId::IsFound(browse) && static_cast<uint32_t>(OptionalParamId::IdOf(browse)) == target)
            StoreHelperValue(tag, 0.5);
    }

    const float span = assignment.max - assignment.min;
    float x = assignment.min + ToFloat(value) * span;
    const int32_t mode = assignment.takeover;
    if (mode == JuceOndrelLib::kTakeoverLegacyRelative && !assignment.isRelative)
        config.ConvertControllerValue(MidiConfigManager::kBankMessageThread, controller, channel, mode, x, x);

    const ParamInterface* parameter = GetParamInterface(target);
    if (!parameter->GetValue().IsFloat())
        return kResultFalse;
    const float current = parameter->GetValue().GetFloat();

    bool applied = true;
    if (assignment.isRelative) {
        x = JuceOndrelLib::MoveByRelativeController(current, ToFloat(value), assignment.min, assignment.max, mode);
    } else if (mode != JuceOndrelLib::kTakeoverLegacyRelative) {
        float taken = current;
        applied = config.ConvertControllerValue(MidiConfigManager::kBankMessageThread, controller, channel, mode,
                                                taken, x);
        if (mode != JuceOndrelLib::kTakeoverNone || x != current) {
            // The GUI shows where the hardware control stands.
            ParamValue shown = ParamValue::FromFloat(x);
            SetParamValue(kSourceDisplayOnly, target, shown);
        }
        if (applied)
            x = taken;
    }
    if (applied && !(assignment.onlyIfChanged && x == current)) {
        ParamValue moved = ParamValue::FromFloat(x);
        SetParamValue(kSourceMidi, target, moved);
    }
    // The controller's display shows the moved parameter when its definition asks for it; the
    // editors' tooltips and parameter messages then give way to it at once.
    if (mOutputHWManager && mOutputMidiManager && mOutputMidiManager->CurrentDefinitionHasFlag(kDisplayValues)) {
        HideEditorParameterTexts();
        mOutputHWManager->ShowParameterChange(target, controller, mode == JuceOndrelLib::kTakeoverKnob, applied, x);
    }
    return kResultOk;
}

void BaseController::HideEditorParameterTexts()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        JucedUIBuilder* builder = FindUIBuilder(slot);
        if (builder == nullptr)
            continue;
        if (JuceOndrelLib::ParamTooltipManager* tooltips = builder->GetShared().mParamTooltipManager)
            tooltips->HideTooltip(0);
        if (auto* messages = dynamic_cast<JuceOndrelLib::MessageManagerControlled*>(builder->GetMessageManager()))
            messages->ShowParamMessage(nullptr);
    }
}

bool BaseController::TakeToldValueBack(uint32_t tag, float value, bool reported)
{
    // The parameter takes the value the engine already plays, the host hears of it as an edit. A
    // hand-back that newer blocks overtook takes the newest value told instead, and one the host is
    // behind with changes nothing: an older value never comes back over a newer one.
    ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
    if (manager == nullptr)
        return false;
    const ProcessDataManager::OutputEcho echo = manager->TakeOutputEcho(tag, value, reported);
    if (echo.mKind == ProcessDataManager::OutputEcho::kBehind)
        return true;
    if (echo.mKind != ProcessDataManager::OutputEcho::kTake)
        return false;
    TellHostOfAudioMove(tag, echo.mValue);
    if (!IsUnderHostGesture(tag))
        TakeEngineValueFromHost(tag, echo.mValue);
    return true;
}

tresult BaseController::HandleHostValue(uint32_t tag, double value, uint32_t firstHelper)
{
    if (IsProgramChangeParameter(tag)) {
        // The host reads back the program it set; the same program again loads nothing.
        VstParam* parameter = HostValueParameter(tag);
        if (parameter != nullptr && parameter->GetHostFloat() == ToFloat(value))
            return kResultOk;
        if (parameter != nullptr)
            parameter->StoreHostValue(value);
        HandleProgramChange(tag, GetGlobalInputMidiChannel(), ToFloat(value));
        return kResultOk;
    }

    // The host hands back what the processor told it of a controller it applied (an output parameter
    // change).
    if (TakeToldValueBack(tag, ToFloat(value)))
        return kResultOk;
    // A value the host set before the block whose controller move it heard of as an edit since,
    // handed over only now (JUCE's dispatcher flushes what a worker set after that edit): the host
    // holds the move's value, and so does the parameter.
    if (ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
        manager != nullptr && manager->HostSets().IsOlderThanReport(tag, ToFloat(value))) {
        if (VstParam* parameter = FindVstParameter(tag))
            parameter->NoteHeldByHost(CurrentHostValue(tag));
        // The same value set again since looks the same: the host's next blocks tell which it holds.
        if (!IsUnderHostGesture(tag)) {
            const float held = GetParamNormalizedValue(tag);
            manager->HostSets().NoteDoubtful(tag, held, held, held);
            manager->WakeUp();
        }
        return kResultOk;
    }
    // A value no block showed yet, handed over after a report's edit told the host another: JUCE's
    // dispatcher hands a worker's set that waited there over after the edit replaced it in its copy. It
    // is taken, and the host's next blocks tell whether the host holds it (SettleDoubtedHostValues).
    // A doubt noted earlier stays: JUCE's dispatcher may hand over an older value after a newer one (a
    // told value waiting there after the host's own set on its thread); the blocks tell what it holds.
    ProcessDataManager* doubting = nullptr;
    const float told = GetParamNormalizedValue(tag);
    if (ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
        manager != nullptr && !IsUnderHostGesture(tag) &&
        manager->HostSets().FollowsReportUnseen(tag, ToFloat(value), told))
        doubting = manager;
    // Nothing changes (the host answers an edit of the plug-in's with it, as JUCE's hosting does): the
    // helpers keep their values too.
    if (GetParamNormalizedValue(tag) == ToFloat(value)) {
        ControllerLog().LogArgs("parameters", CLog::kInfo, " setParamNormalized ", tag, "] IGNORED (equal value) ",
                                value);
        return kResultOk;
    }
    // The helpers of the controllers assigned to tag forget their last value,
    // so the next controller message applies even when it repeats the last one.
    if (firstHelper != ParameterDescriptors::kUnset) {
        for (const auto& [controller, channel] :
             GetMidiConfigManager().CollectParamAssignments(GetWorkingConfig(false), tag, false)) {
            ControllerLog().LogArgs("midi", CLog::kInfo, "setParamNormalized", "[", __LINE__, "] Unassigned param id ",
                                    tag, " cc ", controller, " chan ", channel);
            const uint32_t helper = firstHelper + static_cast<uint32_t>(channel * kControllersPerChannel + controller);
            if (mMidiHelpers && mMidiHelpers->Contains(helper)) {
                mMidiHelpers->Forget(helper);
            } else {
                ParamValue unknown = ParamValue::FromFloat(-1.0f);
                SetParamValue(kSourceHost, helper, unknown);
            }
        }
    }

    if (IsUnderHostGesture(tag)) {
        // The user's gesture wins over the host.
        ControllerLog().LogArgs("parameters", CLog::kInfo, " setParamNormalized ", tag, "] IGNORED (param under edition) ",
                                value);
        return kResultOk;
    }
    VstParam* parameter = HostValueParameter(tag);
    if (parameter == nullptr)
        return kResultFalse;
    // The setter follows on the message thread, unless a newer value comes first (an older one never
    // replaces it there).
    HandHostValueOver(*parameter, tag, value);
    if (doubting != nullptr) {
        doubting->HostSets().NoteDoubtful(tag, ToFloat(value), told, GetParamNormalizedValue(tag));
        doubting->WakeUp();
    }
    return kResultOk;
}

void BaseController::TakeEngineValueFromHost(uint32_t tag, double value)
{
    VstParam* parameter = HostValueParameter(tag);
    if (parameter == nullptr || GetParamNormalizedValue(tag) == ToFloat(value))
        return;
    // Set on the message thread unless a newer host value comes first. A host value reaches no
    // engine from here.
    HandHostValueOver(*parameter, tag, value);
}

void BaseController::ForgetDoubtedHostValues()
{
    if (ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr)
        manager->HostSets().ForgetDoubtful();
}

void BaseController::SettleDoubtedHostValues()
{
    ProcessDataManager* manager = mAudio ? mAudio->DataManager() : nullptr;
    if (manager == nullptr)
        return;
    // The host's blocks show it holds another value than the one it handed over: the parameter takes
    // that, unless something else moved it since it took the hand-over (a state, a preset, an edit).
    manager->HostSets().SettleDoubtful([this](uint32_t tag, float hostHolds, float taken) {
        VstParam* parameter = HostValueParameter(tag);
        const float current = GetParamNormalizedValue(tag);
        if (parameter != nullptr && !IsUnderHostGesture(tag) && current == taken && current != hostHolds)
            HandHostValueOver(*parameter, tag, hostHolds);
    });
}

void BaseController::HandHostValueOver(VstParam& parameter, uint32_t tag, double value)
{
    ParamValue hostValue = ParamValue::FromFloat(ToFloat(value));
    if (IsOffMessageThread()) {
        const uint32_t mark = parameter.StoreHostValueForSetter(value);
        PostMessageToMessageQueue(kMessageSetHostParam, static_cast<int32_t>(mark), tag, std::move(hostValue));
        return;
    }
    parameter.StoreHostValue(value);
    SetParamValue(kSourceHost, tag, hostValue);
}

VstParam* BaseController::HostValueParameter(uint32_t tag)
{
    // A part's host parameters live beside the host's container: a part's controller
    // that the mapping answered arrives here with the part's id.
    return ParamIds::GetPart(tag) == 0 ? dynamic_cast<VstParam*>(parameters.getParameter(tag)) : FindVstParameter(tag);
}

void BaseController::ApplyPostedHostValue(uint32_t tag, uint32_t mark, ParamValue& value)
{
    VstParam* parameter = HostValueParameter(tag);
    if (parameter == nullptr || !parameter->IsLatestHostValue(mark))
        return;
    // The parameter takes the host's value as it would have on the host's thread, then its setter runs.
    parameter->ApplyStoredHostValue(mark, [&] {
        parameter->MirrorStoredHostValue(value.GetFloat());
        SetParamValue(kSourceHost, tag, value);
    });
}

Vst::ParamValue PLUGIN_API BaseController::getParamNormalized(Vst::ParamID tag)
{
    const Vst::ParamValue value = CurrentHostValue(tag);
    if (VstParam* parameter = FindVstParameter(tag))
        parameter->NoteHeldByHost(value);
    return value;
}

Vst::ParamValue BaseController::CurrentHostValue(Vst::ParamID tag)
{
    if (mMidiHelpers && mMidiHelpers->Contains(tag))
        return std::clamp(mMidiHelpers->GetHostValue(tag), 0.0, 1.0);
    const VstParam* parameter = FindVstParameter(tag);
    if (parameter == nullptr)
        return 0.0;
    // A helper's -1 ("no value yet") is no normalised value: the host sees 0.
    return std::clamp(static_cast<double>(parameter->GetHostFloat()), 0.0, 1.0);
}

bool BaseController::HostCopyMayBeStale()
{
    // A read-only value (a hardware controller's state the browser sets as it builds) the host only
    // shows: its copy of it alone asks for no re-read of every value, which a host answers by copying
    // the plug-in's values over sets of its own still on their way (JUCE's). A restart of the
    // plug-in's own changes tells it too.
    const auto differs = [](const VstParam& parameter, float held) {
        return (parameter.getInfo().flags & Vst::ParameterInfo::kIsReadOnly) == 0
               && held != std::clamp(parameter.GetHostFloat(), 0.0f, 1.0f);
    };
    for (int32 index = 0; index < parameters.getParameterCount(); ++index)
        if (const auto* parameter = dynamic_cast<const VstParam*>(parameters.getParameterByIndex(index));
            parameter != nullptr
            && differs(*parameter, parameter->HeldByHost().value_or(
                                       static_cast<float>(parameter->getInfo().defaultNormalizedValue))))
            return true;
    // While the prepared table answers the host's look-ups, its parameters are listed nowhere: the
    // host holds one only once it set or read it.
    if (LookupSlotTable() != 0)
        for (int32 index = 0; index < mPreparedVstParameters.getParameterCount(); ++index)
            if (const auto* parameter = dynamic_cast<const VstParam*>(mPreparedVstParameters.getParameterByIndex(index));
                parameter != nullptr && parameter->HeldByHost() && differs(*parameter, *parameter->HeldByHost()))
                return true;
    return false;
}

bool BaseController::IsProgramChangeParameter(uint32_t tag) const
{
    const uint32_t part = ParamIds::GetPart(tag);
    if (tag == ParamIds::kInvalid || part >= static_cast<uint32_t>(kSlotCount))
        return false;
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[LookupSlotTable()][part].mInstrumentId);
    const uint32_t record = ParamIds::IsInternal(tag) ? ParamIds::kInternalFlag | ParamIds::GetIndex(tag)
                                                      : ParamIds::GetIndex(tag);
    return descriptors != nullptr && (descriptors->GetDescriptor(record).mVstFlags & VstFlags::kProgramChange) != 0;
}

bool BaseController::HandleProgramChange(uint32_t tag, int globalInputChannel, float value,
                                         ProgramChangeSides::Side side)
{
    if (!IsProgramChangeParameter(tag))
        return false;
    const uint64_t base = GetReservedVstParamId(kProgramChangeIndex, 0);
    if (!OptionalParamId::IsFound(base))
        return false;
    const int64_t channel = static_cast<int64_t>(tag) - OptionalParamId::IdOf(base);
    ControllerLog().LogArgs("midi", CLog::kNotice, "Program Change message catch to select a preset chan ", channel,
                            " val ", value);
    if (globalInputChannel != 0 && globalInputChannel != channel + 1)
        return false;
    const int program = static_cast<int>(std::lround(value * 127.0));
    const auto select = [program, channel, value, side](BaseController& controller) -> tresult {
        // A host that gives it both ways (the edit controller and the processor) selects once.
        if (channel >= 0 && channel < ProgramChangeSides::kChannels &&
            !controller.mProgramChangeSides.Take(static_cast<int>(channel), value, side))
            return kResultOk;
        if (controller.mPresetManager == nullptr)
            return kResultOk;
        controller.mPresetManager->AddStatisticsEvent("Preset", "CC Program Change", 1);
        // The preset of that number, counted from the chosen song of the open playlist.
        if (JuceOndrelLib::PresetBrowserController* browser = controller.mPresetManager->FindPresetBrowserController())
            browser->SelectPlaylistPresetByProgram(program);
        return kResultOk;
    };
    // The usage record and the browser belong to the message thread, which takes the processor's bank
    // selects meanwhile: from any other thread the selection is posted there, in turn with them.
    if (IsOffMessageThread())
        juce::MessageManager::callAsync(
            WhileAlive([select](BaseController& controller) { RunGuarded(__LINE__, [&] { return select(controller); }); }));
    else
        select(*this);
    return true;
}

bool BaseController::HandleRpnNrpn(uint32_t& id, ParamValue& value, const JuceOndrelLib::RpnMessage& message)
{
    const JuceOndrelLib::MidiAssignmentConfig& config = GetMidiConfigManager().GetWorkingConfig(true);
    if (config.mName.empty())
        return false;
    const auto& table = message.mIsNrpn != 0 ? config.mNRPNAssignments : config.mRPNAssignments;
    const auto found = table.find(JuceOndrelLib::MidiAssignmentConfig::RPNKey(message.mNumber, message.mChannel));
    if (found == table.end() || found->second.paramId == -1)
        return false;
    id = static_cast<uint32_t>(found->second.paramId);
    const float normalized = std::min(static_cast<float>(message.mValue) / 16383.0f, 1.0f);
    ControllerLog().LogArgs("midi", CLog::kNotice, "midi ", message.mIsNrpn != 0 ? "NRPN " : "RPN ", message.mNumber,
                            " val ", normalized);
    value.SetFloat(normalized);
    return true;
}

VstParam* BaseController::FindVstParameter(uint32_t id)
{
    if (id == ParamIds::kInvalid || ParamIds::IsInternal(id) || ParamIds::GetPart(id) >= static_cast<uint32_t>(kSlotCount))
        return nullptr;
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(ParamIds::GetPart(id)));
    return dynamic_cast<VstParam*>(GetParamFromId(slotData, id));
}

std::optional<BaseController::ParamValueRecord> BaseController::GetParamValueRecord(uint32_t id)
{
    if (id == ParamIds::kInvalid || ParamIds::GetPart(id) >= static_cast<uint32_t>(kSlotCount))
        return std::nullopt;
    SlotData slotData = MakeSlotData(LookupSlotTable(), static_cast<int>(ParamIds::GetPart(id)));
    const ParamInterface* parameter = GetParamFromId(slotData, id);
    if (parameter == nullptr || parameter->GetValue().IsFloat())
        return std::nullopt;
    return ParamValueRecord{parameter->GetValue().GetData(), parameter->GetValue().GetSize()};
}

} // namespace Ondrel::WrapperLib

// The controller's reactions to its reserved parameters: MIDI learn, MIDI
// channel, GUI options, restarts the host must hear of, and the parameters the
// hardware controllers write.
#include "VST3/controller/BaseController.h"

#include "GUI/JucedBaseView.h"
#include "GUI/JucedUIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "Midi/OutputHWManager.h"
#include "Params/BaseParameter.h"
#include "Midi/OutputMidiManager.h"
#include "Params/ItemList.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "Undo/UndoStepCall.h"
#include "VST3/editor/ControllerEditorState.h"
#include "VST3/controller/ControllerLog.h"
#include "Params/ParamIds.h"
#include "ReservedName.h"
#include "ReservedParamIds.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Ondrel::WrapperLib {
namespace {

using Vst = Steinberg::Vst::RestartFlags;

// Sources 0-4, 6-10 and everything above 11 are no hardware events. A hardware control reaches the
// browsing parameters through its MIDI assignment (5); a host's set of one (0: automation, a host's
// pass over every parameter, a restored project) is a value the host holds, not a browse command.
constexpr uint32_t kIgnoredSourceMask = 0x7DF;
constexpr uint32_t kLastHardwareSource = 11;
// Frames per second of an unlimited GUI: the frame limiter divides it.
constexpr int kFullFrameRate = 60;
// One key-state parameter per MIDI note.
constexpr int kKeyCount = 128;

ReservedName Common(std::string_view name)
{
    return ReservedName::Common(name);
}
ReservedName Vst3(std::string_view name)
{
    return ReservedName::Vst(name);
}
ReservedName Internal(std::string_view name)
{
    return ReservedName::Internal(name);
}

// The value as a float; a data value is logged by ParamValue and read as 0.
float FloatOf(const ParamValue& value)
{
    return value.GetFloat();
}

} // namespace

uint32_t BaseController::ReservedIdOf(int table, int index) const
{
    return ReservedName{static_cast<ReservedName::Table>(table), index}.IdIn(*this);
}

bool BaseController::IsHardwareEventIgnored(uint32_t source)
{
    // A preset manager without a browser controller throws here (caught at the listener).
    if (mPresetManager) {
        const JuceOndrelLib::IPresetBrowserPage* page = RequireBrowserController().GetBrowserComponent();
        if (page != nullptr && page->IsBrowseViewShowing())
            return true;
    }
    return source > kLastHardwareSource || ((kIgnoredSourceMask >> source) & 1u) != 0;
}

void BaseController::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // A reaction escaping here would reach the setter, a host call: logged instead.
    try {
        ReactToReservedParam(id, value, source);
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, error.what());
    }
}

void BaseController::ReactToReservedParam(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (source == static_cast<uint32_t>(kSourceDisplayOnly))
        return;
    const ReservedMatch is(*this, id);
    static const ReservedName kMidiAssign = Internal("MIDI Assign");
    static const ReservedName kMidiController = Internal("MIDI Controller");
    if (is(kMidiAssign)) {
        mMidiLearnMode.store(FloatOf(value) >= 0.5f);
    } else if (mMidiLearnMode.load() && !is(kMidiController)) {
        return;
    }
    static const ReservedName kKeyboardNote = Common("KeyboardNote1");
    if (const std::optional<int> note = is.OffsetInBlock(kKeyboardNote, kKeyCount)) {
        SendKeyStateToNksHost(*note, FloatOf(value), source);
        return;
    }
    const uint32_t treated = RemapShiftedBrowsing(id);
    if (ApplyReservedRule(treated, value, source))
        return;
    if (UpdateMpeSetting(treated)) {
        if (HostAttached())
            mHostHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
        return;
    }
    if (!ApplyReservedTailRule(treated, value, source))
        UpdateKeyColours(static_cast<int>(treated));
}

uint32_t BaseController::RemapShiftedBrowsing(uint32_t id)
{
    // Bit 2 of the controller definition: its shift button swaps preset and filter browsing.
    constexpr uint16_t kShiftSwapsBrowsing = 0x4;
    if (!mOutputMidiManager || (mOutputMidiManager->GetCurrentControllerFlags() & kShiftSwapsBrowsing) == 0)
        return id;
    static const ReservedName kBrowsePreset = Vst3("Browse Preset");
    static const ReservedName kValidatePreset = Vst3("Validate Preset");
    static const ReservedName kBrowseFilter = Vst3("Browse Filter");
    static const ReservedName kValidateFilter = Vst3("Validate Filter");
    const ReservedMatch is(*this, id);
    if (!is(kBrowsePreset) && !is(kValidatePreset) && !is(kBrowseFilter) && !is(kValidateFilter))
        return id;
    RequireBrowserController();
    const bool shift = Editor().hardwareShift;
    if (shift && is(kBrowsePreset))
        return kBrowseFilter.IdIn(*this);
    if (shift && is(kValidatePreset))
        return kValidateFilter.IdIn(*this);
    if (!shift && is(kBrowseFilter))
        return kBrowsePreset.IdIn(*this);
    if (!shift && is(kValidateFilter))
        return kValidatePreset.IdIn(*this);
    return id;
}

bool BaseController::ApplyReservedRule(uint32_t id, const ParamValue& value, uint32_t source)
{
    const ReservedMatch is(*this, id);
    const auto items = [this, id] {
        const ParamInterface* parameter = GetParamInterface(id);
        return parameter != nullptr ? parameter->GetItemCount() : 0;
    };
    static const ReservedName kMidiChannel = Internal("MIDI Channel");
    static const ReservedName kGlobalChannel = Internal("GlobalInputMidiChannel");
    static const ReservedName kAccessibility = Internal("EnableAccessibility");
    static const ReservedName kControllerLock = Common("MIDI Controller Lock");
    static const ReservedName kGuiSize = Common("GUI Size");
    static const ReservedName kAntiAliasing = Common("Anti-aliasing");
    static const ReservedName kFrameLimiter = Common("FrameLimiter");
    static const ReservedName kUndo = Vst3("HardwareUndoControl");
    static const ReservedName kRedo = Vst3("HardwareRedoControl");
    static const ReservedName kTakeOver = Internal("MIDITakeOverMode");
    const bool controllerSource = source == static_cast<uint32_t>(kSourceController);

    if (is(kMidiChannel)) {
        const int index = ReservedItemIndex(FloatOf(value), items());
        if (index != mGlobalMidiChannelIndex) {
            mGlobalMidiChannelIndex = index;
            if (HostAttached())
                mHostHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
        }
        return true;
    }
    if (is(kGlobalChannel)) {
        // The channel the MIDI mapping filters on follows, and the standalone application hears of it.
        const int index = ReservedItemIndex(FloatOf(value), items());
        if (index != GetGlobalInputMidiChannel()) {
            SetGlobalInputMidiChannel(index);
            if (HostAttached())
                mHostHandler->restartComponent(Vst::kMidiCCAssignmentChanged);
        }
        SendGlobalInputMidiChannel(static_cast<uint8_t>(index));
        return true;
    }
    if (is(kControllerLock)) {
        if (controllerSource || !mOutputMidiManager)
            return true;
        if (value.IsFloat() && value.GetFloat() > 0.5f) {
            SelectDiscreteItemByName(mOutputMidiManager->GetCurrentControllerName());
            UpdateControllerLock();
            if (mOutputHWManager) {
                mOutputHWManager->SendSoftConnect(true);
                mOutputHWManager->SwitchScreensToConnected();
            }
        } else {
            ReleaseMidiControllerLater();
        }
        return true;
    }
    if (is(kAccessibility)) {
        if (!controllerSource)
            WriteStateFlagFile(FloatOf(value) > 0.5f);
        return true;
    }
    if (is(kGuiSize)) {
        // A size the user picks in the panel (a GUI source) is the one the preferences keep from now on.
        if (!mFittingGuiSize && source >= static_cast<uint32_t>(kFirstGuiSource))
            mKeptGuiSize.reset();
        // The panel's own size menu is a GUI source: it resizes as the controller's requests do.
        if (controllerSource || source >= static_cast<uint32_t>(kFirstGuiSource))
            ApplyGuiSize(ReservedItemIndex(FloatOf(value), items()));
        return true;
    }
    if (is(kAntiAliasing)) {
        if (JucedViewComp* root = GetViewComponent(); controllerSource && root != nullptr) {
            root->mMultisampling = FloatOf(value) >= 0.5f;
            root->ApplyOpenGLPixelFormat();
        }
        return true;
    }
    if (is(kFrameLimiter)) {
        if (JucedViewComp* root = GetViewComponent(); controllerSource && root != nullptr) {
            const size_t count = items();
            const int limiter = count < 1 ? 1 : std::max(ReservedItemIndex(FloatOf(value), count), 1);
            root->SetFrameRate(kFullFrameRate / limiter);
        }
        return true;
    }
    if (is(kUndo) || is(kRedo)) {
        const bool pressed = FloatOf(value) > 0.5f;
        if (mOutputHWManager)
            mOutputHWManager->UpdateUndoRedoLED(is(kUndo) ? OutputHWManager::kUndoLamp : OutputHWManager::kRedoLamp,
                                                pressed);
        if (source == static_cast<uint32_t>(kSourceMidi) && !pressed) {
            JuceOndrelLib::IUndoSystem& undo = GetUndoSystem();
            JuceOndrelLib::CallUndoStep([&] { is(kUndo) ? undo.Undo() : undo.Redo(); });
        }
        return true;
    }
    if (is(kTakeOver)) {
        const size_t count = items();
        const int index = count < 1 ? 0 : ReservedItemIndex(FloatOf(value), count);
        if (index <= 2)
            GetMidiConfigManager().SetDefaultTakeoverMode(index);
        return true;
    }
    return ApplyHardwareBrowsingRule(id, value, source) || ApplyHardwareFilterRule(id, value, source)
           || ApplyHardwareControlRule(id, value, source);
}

bool BaseController::ApplyHardwareBrowsingRule(uint32_t id, const ParamValue& value, uint32_t source)
{
    const ReservedMatch is(*this, id);
    static const ReservedName kSelectTimeout = Vst3("Select Preset Timeout");
    static const ReservedName kBrowseFilter = Vst3("Browse Filter");
    static const ReservedName kValidateFilter = Vst3("Validate Filter");
    static const ReservedName kPrevious = Vst3("Previous Preset");
    static const ReservedName kNext = Vst3("Next Preset");
    static const ReservedName kShift = Vst3("HW Controller Shift");
    static const ReservedName kBack = Vst3("Browse Back");
    static const ReservedName kClearFilters = Vst3("Clear Filters");
    static const ReservedName kBrowsePreset = Vst3("Browse Preset");
    static const ReservedName kValidatePreset = Vst3("Validate Preset");
    // Every reserved parameter passes here, the data ones too ("MidiControllerName"): none of those
    // matches a rule below, so their value is not read as a number (which would log an error).
    const float number = value.IsFloat() ? value.GetFloat() : 0.0f;
    if (is(kClearFilters)) {
        if (source != static_cast<uint32_t>(kSourceMidi) || !mPresetManager)
            return true;
        PresetBrowserController& browser = RequireBrowserController();
        browser.FinishInitialization();
        if (number >= 0.5f) {
            RecordHardwareUsage("Clear Filter");
            browser.ClearAllFilters(true);
        }
        return true;
    }
    if (is(kBrowsePreset) || is(kValidatePreset)) {
        // The hardware manager offers them to its screens before it browses.
        if (IsHardwareEventIgnored(source) || !mOutputHWManager)
            return true;
        if (is(kBrowsePreset)) {
            if (const int step = ComputeEncoderStep(id, number); step != 0)
                mOutputHWManager->BrowsePresetStep(step);
        } else {
            mOutputHWManager->OnValidatePreset(HardwareButtonValue(id, number) >= 0.5f);
        }
        return true;
    }
    const bool browserRow = is(kSelectTimeout) || is(kBrowseFilter) || is(kValidateFilter) || is(kPrevious)
                            || is(kNext) || is(kShift) || is(kBack);
    if (!browserRow)
        return false;
    if (IsHardwareEventIgnored(source) || !mPresetManager)
        return true;
    if (is(kBrowseFilter)) {
        BrowseFilterFromHardware(ComputeEncoderStep(id, number), true);
        return true;
    }
    if (is(kValidateFilter)) {
        ValidateBrowserFilterFromHardware(HardwareButtonValue(id, number) >= 0.5f);
        return true;
    }
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    EditorState& editor = Editor();
    if (is(kSelectTimeout)) {
        if (number == kEncoderRest || number == 0.0f)
            return true;
        // The controller's timeout knob: below its centre one preset back, above it one forward.
        const long ticks = std::min(std::lround(number * 127.0f), 65L);
        const int step = ticks < 64 ? -1 : (ticks == 64 ? 0 : 1);
        browser.MoveAndLoadPreset({step, 0.0f});
        ParamValue rest = ParamValue::FromFloat(kEncoderRest);
        SetParamValue(kSourceController, id, rest);
        return true;
    }
    if (is(kPrevious) || is(kNext)) {
        const bool next = is(kNext);
        (next ? editor.nextPressed : editor.previousPressed) = number > 0.0f;
        if (number == 0.0f)
            return true;
        RecordHardwareUsage(next ? "Next" : "Previous");
        // Bit 1 of the controller definition: with the shift held the button is released at once,
        // past the setter (the host does not hear of it).
        constexpr uint16_t kShiftReleasesStepButtons = 0x2;
        if (mOutputMidiManager && (mOutputMidiManager->GetCurrentControllerFlags() & kShiftReleasesStepButtons) != 0
            && editor.hardwareShift)
            if (auto* parameter = dynamic_cast<BaseParameter*>(GetParamInterface(id)))
                parameter->SetValue(ParamValue::FromFloat(0.0f), static_cast<uint32_t>(kSourceController),
                                    BaseParameter::kNotifyAlways);
        if (next)
            browser.SelectNextFromHardware(false);
        else
            browser.SelectPreviousFromHardware(false);
        ShowBrowserSelection();
        return true;
    }
    if (is(kShift)) {
        ControllerLog().LogArgs("midi", CLog::kWarning, "[MidiController] SHIFT ", number);
        editor.hardwareShift = number != 0.0f;
        // Released: the page's hardware view shows its state again, and the hardware its selection.
        if (!editor.hardwareShift) {
            if (JuceOndrelLib::IPresetBrowserPage* page = browser.GetBrowserComponent()) {
                page->RefreshHardwareView();
                ShowBrowserSelection();
            }
        }
        return true;
    }
    if (is(kBack) && number >= 0.5f)
        browser.BrowseBack();
    return true;
}

bool BaseController::ApplyReservedTailRule(uint32_t id, const ParamValue& value, uint32_t source)
{
    const ReservedMatch is(*this, id);
    static const ReservedName kMultiCore = Common("MultiCore");
    static const ReservedName kLatencyUpdated = Common("LatencyUpdated");
    if (is(kMultiCore)) {
        mMultiCore = value.IsFloat() && value.GetFloat() > 0.5f;
        return true;
    }
    if (is(kLatencyUpdated)) {
        // One restart per rise above 0.5.
        const ParamInterface* parameter = GetParamInterface(id);
        const bool high = parameter != nullptr && parameter->GetValue().IsFloat()
                          && parameter->GetValue().GetFloat() > 0.5f;
        if (high && !mLatencyUpdated && HostAttached())
            mHostHandler->restartComponent(Vst::kLatencyChanged);
        mLatencyUpdated = high;
        return true;
    }
    static const ReservedName kUrlAudioPlay = Common("UrlAudioStreamerPlay");
    static const ReservedName kStartPage = Common("StartPage");
    static const ReservedName kReceiveSoftConnect = Internal("HardwareReceiveSoftConnect");
    static const ReservedName kMidiEvent = Common("MidiEvent");
    if (is(kUrlAudioPlay)) {
        // The row acts only on the processor host's audio preview player (play or stop, timer 4
        // ticking while it plays), which the host does not own in this product.
        return true;
    }
    if (is(kStartPage)) {
        if (mPresetManager) {
            const ParamInterface* parameter = GetParamInterface(id);
            RequireBrowserController().SetStartPage(
                ReservedItemIndex(FloatOf(value), parameter != nullptr ? parameter->GetItemCount() : 0));
        }
        return true;
    }
    if (is(kReceiveSoftConnect)) {
        if (source == static_cast<uint32_t>(kSourceMidi) && mOutputHWManager && FloatOf(value) < 0.5f) {
            RelockIfPortCanSpeak();
            mOutputHWManager->OnSoftConnect();
        }
        return true;
    }
    if (is(kMidiEvent)) {
        if (mPresetManager)
            RequireBrowserController().OnMidiEvent();
        return true;
    }
    return false;
}

void BaseController::ApplyGuiSize(int index)
{
    JucedUIBuilder* builder = FindUIBuilder(0);
    const auto* parameter = dynamic_cast<const BaseParameter*>(
        GetParamInterface(ReservedIdOf(ReservedName::kCommon, ReservedParamIds::CommonIndex("GUI Size"))));
    if (builder == nullptr || parameter == nullptr)
        return;
    const std::vector<std::string>& names = parameter->GetItemList().mItemNames;
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return;
    builder->SetResolution(names[static_cast<size_t>(index)]);
    // The open editor follows: the view takes the root's new size and asks the host for it.
    if (JucedViewComp* root = GetViewComponent(); root != nullptr && GetEditorView() != nullptr)
        root->ResizeBaseViewToFit();
}

} // namespace Ondrel::WrapperLib

// The controller's rows for the hardware's filter panel buttons, its choice of
// MIDI controller, its part, octave and transpose buttons, its display, save
// and back buttons.
#include "VST3/controller/BaseController.h"

#include "GUI/StandalonePortSettings.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "Params/BaseParameter.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/editor/ControllerEditorState.h"
#include "VST3/parameters/ReservedName.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

namespace {

// Turns hardware control events, which arrive as parameter changes, into actions on the preset
// browser, the hardware display and the MIDI output. The two rule methods take a parameter id and
// return true when the id is one of theirs, even if the event was then dropped, and false
// otherwise. The control rule hands larger jobs to the helpers below it. Button state is shared
// between events: tab buttons stored in the browser decide which parts a later octave or transpose
// press moves, and the part button acts on its release, after a timer started by its press.
constexpr int kLongPressMs = 1000;
// Bounds the tab offsets and sizes the table of spoken tab names. Raising it needs a new name too,
// since a missing entry would be a null pointer appended to a std::string.
constexpr int kHardwareTabCount = 3;
constexpr int kHardwareDisplayCount = 8;

// The item names of a discrete parameter; empty for any other.
const std::vector<std::string>& ItemNamesOf(const ParamInterface* parameter)
{
    // Static, so that the reference returned for a null or non-discrete parameter stays valid
    // after the call.
    static const std::vector<std::string> kNone;
    const auto* discrete = dynamic_cast<const BaseParameter*>(parameter);
    return discrete != nullptr ? discrete->GetItemList().mItemNames : kNone;
}

} // namespace

// Ignored events and a controller without a preset manager still return true, so the caller sees
// the row as handled. Past that check the browser must exist, because RequireBrowserController
// throws when there is none.
bool BaseController::ApplyHardwareFilterRule(uint32_t id, const ParamValue& value, uint32_t source)
{
    // The names are static and shared by all controllers, while the ids they stand for are looked
    // up per controller, here and in IdIn.
    const ReservedMatch is(*this, id);
    static const ReservedName kMultiFilter = ReservedName::Vst("Select Multi Filter");
    static const ReservedName kSnapshotFilter = ReservedName::Vst("Select ClaveroMk2 Filter");
    static const ReservedName kFilterDisplay = ReservedName::Internal("Hardware ClaveroMk2 Filter Display");
    static const ReservedName kActivePreset = ReservedName::Vst("Active Filter Preset");
    static const ReservedName kActiveCategory = ReservedName::Vst("Active Filter Category");
    if (!is(kMultiFilter) && !is(kSnapshotFilter) && !is(kActivePreset) && !is(kActiveCategory))
        return false;
    if (IsHardwareEventIgnored(source) || !mPresetManager)
        return true;
    PresetBrowserController& browser = RequireBrowserController();
    browser.FinishInitialization();
    const float number = value.GetFloat();
    const bool pressed = number >= 0.5f;
    if (is(kMultiFilter)) {
        // A refused press does not stay down on the hardware.
        if (!browser.SelectMultiFilter(pressed) && pressed) {
            ParamValue released = ParamValue::FromFloat(0.0f);
            SetParamValue(kSourceController, id, released);
        }
        return true;
    }
    if (is(kSnapshotFilter)) {
        // Odd values recall snapshot k / 2 + 1; even ones are its release.
        const int k = std::clamp(static_cast<int>(number * 128.0f), 0, 127);
        if (k % 2 == 0)
            return true;
        const int snapshot = k / 2 + 1;
        browser.ResetBrowsing(true);
        RecordHardwareUsage("Snapshot", snapshot);
        const uint32_t display = kFilterDisplay.IdIn(*this);
        // The snapshot is looked up under the entry the hardware's filter display currently shows,
        // or under entry 0 when this controller has no such parameter.
        const int entry = display == ParamIds::kInvalid
                              ? 0
                              : ReservedItemIndex(GetParamNormalizedValue(display),
                                                  ItemNamesOf(GetParamInterface(display)).size());
        browser.SelectFilterEntry(entry, snapshot);
        return true;
    }
    EditorState& editor = Editor();
    if (is(kActivePreset)) {
        // Stored on release as well as on press, so the flag tells whether the button is down;
        // only the press goes on to load.
        editor.activeFilterPreset = pressed;
        if (!pressed)
            return true;
        RecordHardwareUsage("Active Filter Preset");
        const PresetDataId current = browser.ResetBrowsing(true);
        if (mOutputHWManager && !current.name.empty() && !browser.IsPlaylistActive())
            mOutputHWManager->LoadPresetRequest(current);
        return true;
    }
    editor.activeFilterCategory = pressed;
    if (pressed) {
        RecordHardwareUsage("Active Filter Category");
        browser.ApplyCategoryFilter();
        mPresetManager->SetReservedVstParam12Index(0);
    }
    return true;
}

// The controller choice is applied for every source and the save row updates its LED for every
// source, but saving and all the rows further down act only on events from kSourceMidi.
bool BaseController::ApplyHardwareControlRule(uint32_t id, const ParamValue& value, uint32_t source)
{
    const ReservedMatch is(*this, id);
    static const ReservedName kMidiController = ReservedName::Internal("MIDI Controller");
    static const ReservedName kSave = ReservedName::Vst("HardwareSaveControl");
    if (is(kMidiController)) {
        ApplyMidiControllerChoice(id, value.GetFloat(), source);
        return true;
    }
    if (is(kSave)) {
        // Saved only while there is something the current preset may be saved over.
        const bool savePossible =
            mPresetManager && mPresetManager->CanSavePreset(mPresetManager->GetCurrentPreset().id)
            && (mPresetManager->IsCurrentPresetModified() || mPresetManager->IsSoundDesignMode());
        const bool pressed = savePossible && value.GetFloat() > 0.5f;
        if (mOutputHWManager)
            mOutputHWManager->UpdateSaveLedParam(value.GetFloat() > 0.5f);
        if (pressed && source == static_cast<uint32_t>(kSourceMidi))
            RequireBrowserController().SavePresetShortcut(Editor().hardwareShift);
        return true;
    }

    static const ReservedName kOctaveMinus = ReservedName::Vst("Oct Minus");
    static const ReservedName kOctavePlus = ReservedName::Vst("Oct Plus");
    static const ReservedName kTransposeMinus = ReservedName::Common("TransposeMinus");
    static const ReservedName kTransposePlus = ReservedName::Common("TransposePlus");
    static const ReservedName kTabs = ReservedName::Common("ControllerTabSelect1");
    static const ReservedName kPartButton = ReservedName::Common("MapControllerTab");
    static const ReservedName kDisplays = ReservedName::Vst("HardwareDisplayControl1");
    static const ReservedName kBack = ReservedName::Vst("HardwareBackControl");
    static const ReservedName kSendValues = ReservedName::Vst("SendValuesToMIDIController");
    // Both results are optionals tested for presence, not for value: offset 0 is the valid "Live"
    // tab or the first display button.
    const std::optional<int> tab = is.OffsetInBlock(kTabs, kHardwareTabCount);
    const std::optional<int> display = is.OffsetInBlock(kDisplays, kHardwareDisplayCount);
    // Every row handled in the chain below has to be listed here too, otherwise its id returns
    // false before reaching its branch.
    const bool hostRow = is(kOctaveMinus) || is(kOctavePlus) || is(kTransposeMinus) || is(kTransposePlus) || tab
                         || is(kPartButton) || display || is(kBack) || is(kSendValues);
    if (!hostRow)
        return false;
    // These rows act on what the host hands over only.
    if (source != static_cast<uint32_t>(kSourceMidi))
        return true;
    const float number = value.GetFloat();
    if (number > 0.0f && (is(kOctaveMinus) || is(kOctavePlus))) {
        StepSelectedParts(is(kOctaveMinus) ? "Oct Minus" : "Oct Plus", is(kOctaveMinus) ? -1 : 1, false);
    } else if (number > 0.0f && (is(kTransposeMinus) || is(kTransposePlus))) {
        StepSelectedParts(is(kTransposeMinus) ? "Transpose Minus" : "Transpose Plus", is(kTransposeMinus) ? -1 : 1,
                          true);
    } else if (tab && mPresetManager) {
        static const std::array<const char*, kHardwareTabCount> kTabNames = {"Live", "Part 1", "Part 2"};
        PresetBrowserController& browser = RequireBrowserController();
        browser.FinishInitialization();
        if (number > 0.0f) {
            AnnounceForAccessibility(std::string("Select ") + kTabNames[static_cast<size_t>(*tab)]);
            RecordHardwareUsage("Pressed", kTabNames[static_cast<size_t>(*tab)]);
        }
        // Releases are passed on as well as presses. Offsets 1 and 2 are the part numbers
        // StepSelectedParts asks the browser about, so a lost release would leave that part
        // following later octave and transpose presses.
        browser.SetHardwareButton(*tab, number > 0.0f);
    } else if (is(kPartButton)) {
        ApplyPartButton(number);
    } else if (display) {
        if (mPresetManager)
            RequireBrowserController().FinishInitialization();
        if (mOutputHWManager)
            mOutputHWManager->OnScreenButton(*display, number > 0.5f);
    } else if (is(kBack)) {
        if (MidiControllerBrowser* screens = mOutputHWManager ? mOutputHWManager->GetControllerBrowser() : nullptr) {
            HardwareEvent back;
            back.kind = HardwareEvent::kFlag;
            back.pressed = number > 0.5f ? 1 : 0;
            screens->DispatchHardwareEvent(back);
        }
    } else if (is(kSendValues) && number >= 0.5f) {
        if (mPresetManager)
            RequireBrowserController().FinishInitialization();
        if (mOutputMidiManager)
            mOutputMidiManager->SendAllParamValuesToController();
    }
    return true;
}

// The port is opened before the port names and capability flags are read from the output manager.
// A port that fails to open does not stop the rest: TryOpenMidiPort raises its own popup and
// returns. An empty item list gives an empty name, which goes through the same steps.
void BaseController::ApplyMidiControllerChoice(uint32_t id, float value, uint32_t source)
{
    const std::vector<std::string>& names = ItemNamesOf(GetParamInterface(id));
    const std::string text = names.empty() ? std::string() : names[static_cast<size_t>(
                                                                 ReservedItemIndex(value, names.size()))];
    GetMidiConfigManager().SetCurrentFallbackMidiConfigName(text);
    TryOpenMidiPort(text);
    RecordMidiControllerName(text, source);
    if (mOutputHWManager && mOutputHWManager->BuildSysexBrowser(text, false))
        SyncHardwareWithBrowser();
    if (source == static_cast<uint32_t>(kSourceHost)) {
        // A factory configuration left as it was follows the controller.
        const JuceOndrelLib::MidiAssignmentConfig& current = GetMidiConfigManager().GetWorkingConfig(false);
        if (current.mIsFactory && !current.mModified)
            GetMidiConfigManager().SelectConfigForController(text);
    } else if (mOutputMidiManager) {
        // The ports chosen in the standalone application, else the controller's own.
        const StandalonePortSettings& ports = GetStandalonePortSettings();
        // Each port falls back on its own, so a chosen first port can be sent together with the
        // controller's own second port.
        SendControllerInputPorts(
            ports.controllerFirstPort.empty() ? mOutputMidiManager->GetFirstPortName() : ports.controllerFirstPort,
            ports.controllerSecondPort.empty() ? mOutputMidiManager->GetSecondPortName() : ports.controllerSecondPort);
    }
    if (!mPresetManager)
        return;
    PresetBrowserController& browser = RequireBrowserController();
    // The controller definition's capability bits, in the order of the browser's switches.
    static constexpr std::array<int, PresetBrowserController::kBrowsingOptionCount> kSwitchBits = {1, 3, 4, 5,
                                                                                                    6, 8, 9};
    // Without an output manager the flags are 0, which switches every option off instead of
    // keeping those of the previous controller.
    const uint16_t flags = mOutputMidiManager ? mOutputMidiManager->GetCurrentControllerFlags() : 0;
    const auto bit = [flags](int n) { return (flags & (1u << n)) != 0; };
    // An option's index picks its bit from the table: flags of 0x0182 have bits 1, 7 and 8 set,
    // which turns on options 0 and 5 and, through bits 7 and 8 together, the filter panel.
    for (size_t option = 0; option < kSwitchBits.size(); ++option)
        browser.SetBrowsingOption(option, bit(kSwitchBits[option]));
    browser.SetFilterPanelCapability(bit(7) && bit(8));
    // When bit 1 is clear the parameter keeps its value; it is not reset.
    if (bit(1))
        mPresetManager->SetReservedVstParam11(Editor().hardwareShift ? 0.0f : 1.0f);
    browser.SetHardwareControllerName(text);
}

void BaseController::RecordMidiControllerName(const std::string& text, uint32_t source)
{
    static const ReservedName kName = ReservedName::Internal("MidiControllerName");
    const uint32_t nameId = kName.IdIn(*this);
    if (nameId == ParamIds::kInvalid)
        return;
    // The default value's size is the room for the text, and longer names are cut: with room for 8
    // bytes, "Clavero mk3" is stored as "Clavero ". A name that fills the room has no ending zero,
    // so readers must also stop at the value's size, as RestoreMidiControllerSelection does.
    const size_t room = DescriptorOfId(nameId).mDefaultValue.GetSize();
    ParamValue name = ParamValue::FromData(text.data(), std::min(text.size(), room));
    SetParamValue(static_cast<int32_t>(source), nameId, name);
}

// With both part buttons held, both parts move. A part that is held and also being edited in part
// control moves once, as the two conditions share one call. The usage is recorded even when no
// part moves, and a missing browser only means that no button counts as held.
void BaseController::StepSelectedParts(const char* event, int delta, bool transpose)
{
    RecordHardwareUsage(event);
    const PresetBrowserController* browser = mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr;
    const bool partControl = mOutputHWManager && mOutputHWManager->IsCurrentController("Clavero mk3")
                             && mOutputHWManager->IsPartControlOn();
    for (const int part : {1, 2}) {
        // The part's button held on the hardware, or the part the part-control mode edits.
        const bool held = browser != nullptr && browser->IsHardwareButtonPressed(part);
        // The part control index counts from 0, so index 1 stands for part 2.
        if (held || (partControl && mOutputHWManager->GetPartControlIndex() == part - 1))
            StepPartTranspose(part, delta, transpose);
    }
}

// The press only starts the timer, because whether it is a short or a long press is known only at
// the release. Any value up to and including 0.5 is a release.
void BaseController::ApplyPartButton(float value)
{
    if (value > 0.5f) {
        StartControllerTimer(kTimerHardwareLongPress, kLongPressMs);
        return;
    }
    const PresetDataId* current = mPresetManager ? &mPresetManager->GetCurrentPreset().id : nullptr;
    const bool multi = current != nullptr && PresetData::IsMultiOfTwoParts(*current);
    EditorState& editor = Editor();
    if (editor.partButtonLongPress) {
        if (multi && mOutputHWManager)
            mOutputHWManager->EditFirstPart();
        // Cleared even when the preset is no multi and nothing was edited, so that the next short
        // press is not taken for a long one.
        editor.partButtonLongPress = false;
    } else if (!multi && mOutputMidiManager && mOutputMidiManager->GetCurrentControllerName() == "Clavero Essential mk3") {
        // This controller edits parts only through the long press.
        const bool partInUse = current != nullptr && (current->instrumentPart1 != 0 || current->instrumentPart2 != 0);
        if (mOutputHWManager)
            mOutputHWManager->ShowTwoLineMessage(partInUse ? "Single part" : "No Part", "Long press to edit", 0);
    } else {
        SelectNextPart();
    }
    // Reached on every release, so that the timer of a short press cannot run out after the button
    // is up.
    StopControllerTimer(kTimerHardwareLongPress);
}

} // namespace Ondrel::WrapperLib

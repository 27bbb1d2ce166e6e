/*
 * Keeps, for each part, the ids of parameters known by name, where a name's position in a fixed
 * list is also its index in the matching id table. The methods here only clear the tables and look
 * names up; the ids themselves go straight into the public arrays. Because ReservedParamSubscriber
 * walks an id table and its name list side by side, the two must keep the same order. The lists
 * are shared by all instances, while the tables belong to one object.
 */
#include "ReservedParamIds.h"

namespace Ondrel::WrapperLib {

ReservedParamIds::ReservedParamIds()
{
    // The three id tables have no initial values of their own: without this loop a reader testing
    // for -1 could take an indeterminate number for an id.
    for (int part = 0; part < kPartCount; ++part)
        ClearPart(part);
    ClearMidiControllers();
}

// Leaves the other parts and the MIDI controller records alone. The part must be 0 to kPartCount -
// 1, as the array access is unchecked.
void ReservedParamIds::ClearPart(int part)
{
    const auto index = static_cast<size_t>(part);
    // -1 marks absence because 0 counts as an ordinary id: AddTable skips nothing but -1.
    commonIds[index].fill(-1);
    vstIds[index].fill(-1);
    internalIds[index].fill(-1);
}

void ReservedParamIds::ClearMidiControllers()
{
    // A default record has id 0 and mFound false, for the controller and for each channel, so here
    // the flag tells whether an id is there, not the value -1.
    midiControllerIds.fill(MidiControllerRecord{});
}

const std::array<const char*, ReservedParamIds::kCommonCount>& ReservedParamIds::CommonNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. "PresetLoading" is fifth and so has index 4 in commonIds[part]. Adding a name means
    // raising kCommonCount: too many strings do not compile, while too few would leave null
    // pointers at the end for IndexIn to compare.
    static const std::array<const char*, kCommonCount> names = {
        "KeyboardNote1", "NoteColor1", "SlotActive1", "ControllerTabSelect1", "PresetLoading", "PresetMode",
        "GUI Size", "Anti-aliasing", "FrameLimiter", "Mono", "MonoInput", "MonoOutput", "MapAssignModeOn",
        "MapControllerTab", "Macro Edited", "CurrentMapAssignTargetParamId", "MacroAssignedParamIdChanged",
        "FirstPlayableNote", "MultiCore", "StandaloneTempo", "StandaloneTempoExternalSync", "Split Mode",
        "Split Point", "Bass On/Off", "Grey Keys", "Lower Split", "Upper Split", "MIDI Mode", "Piano Model",
        "Slot1_LowNote", "Slot1_HighNote", "Slot1_MidiChannel", "Slot1_Transpose", "Slot1_TransposeOctave",
        "Slot2_LowNote", "Slot2_HighNote", "Slot2_MidiChannel", "Slot2_Transpose", "Slot2_TransposeOctave",
        "StartPage", "SplitPointMode", "SplitPointSwap", "SplitOnOff", "ParamTransferAssignModeOn", "MPE_Enabled",
        "MPE_GlobalChannel", "MPE_NoteChannelsNb", "MPE_SlideCC", "MPE_SlideMode", "LatencyUpdated",
        "Firmware Update", "HardwarePartLEDControl", "HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2",
        "HardwareDisplayLEDControl3", "HardwareDisplayLEDControl4", "UrlAudioStreamerPlay", "HardwareSaveLEDControl",
        "HardwareUndoLEDControl", "HardwareRedoLEDControl", "ControlPartShortcuts", "HWOctaveMinusLEDColor",
        "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor", "HWTransposePlusLEDColor", "TransposeMinus",
        "TransposePlus", "MIDI Controller Lock", "MidiEvent"};
    return names;
}

const std::array<const char*, ReservedParamIds::kVstCount>& ReservedParamIds::VstNames()
{
    // The four entries ending in _0 each start a run of ids and are matched by spelling in
    // kVstRuns, so a rename has to be made in both places.
    static const std::array<const char*, kVstCount> names = {
        "MPE_PitchBend_0", "MPE_Aftertouch_0", "MPE_Brightness_0", "VST_ProgramChange_0", "Select Preset Timeout",
        "Browse Preset", "Validate Preset", "Browse Filter", "Validate Filter", "Select Multi Filter",
        "Clear Filters", "Active Filter Preset", "Active Filter Category", "Browse Back",
        "SendValuesToMIDIController", "Previous Preset", "Next Preset", "HW Controller Shift", "Oct Minus",
        "Oct Plus", "Select ClaveroMk2 Filter", "MPE_GlobalBrightness", "HardwareSaveControl",
        "HardwareUndoControl", "HardwareRedoControl", "HardwareDisplayControl1", "HardwareDisplayControl2",
        "HardwareDisplayControl3", "HardwareDisplayControl4", "HardwareDisplayControl5", "HardwareDisplayControl6",
        "HardwareDisplayControl7", "HardwareDisplayControl8", "HardwareBackControl"};
    return names;
}

const std::array<const char*, ReservedParamIds::kInternalCount>& ReservedParamIds::InternalNames()
{
    static const std::array<const char*, kInternalCount> names = {
        "__Mapped__0", "__HW_Mapped__0", "MIDI Assign", "CurrentParamIdSelectedForMidiCCAssignment",
        "ParamIdMidiAssignmentChanged", "MIDI Channel", "CPU", "MIDI Controller", "MidiControllerName",
        "Hardware Display", "Preview Mode", "Hardware ClaveroMk2 Filter Mode", "Hardware ClaveroMk2 Filter Display",
        "MIDITakeOverMode", "GUI Visible", "PluginHostType", "PolyLimiter", "PolyBudget", "PolyMaxAllowedCPU",
        "HardwareMappingChanged", "EnableAccessibility", "HardwareReceiveSoftConnect", "HardwareSendSoftConnect",
        "WarnSafetyClip", "GlobalInputMidiChannel"};
    return names;
}

const std::array<const char*, ReservedParamIds::kMidiControllerCount>& ReservedParamIds::MidiControllerNames()
{
    static const std::array<const char*, kMidiControllerCount> names = {
        "VST3_PitchBend", "VST3_AfterTouch", "VST3_CtrlSustainOnOff", "VST3_CtrlSustenutoOnOff",
        "VST3_CtrlSoftPedalOnOff", "VST3_CtrlExpression", "VST3_CtrlModWheel", "VST3_CtrlBreath",
        "VST3_CtrlAllNotesOff", "VST3_CtrlAllSoundsOff", "VST3_CtrlOmniModeOff", "VST3_CtrlOmniModeOn",
        "VST3_CtrlPolyModeOnOff", "VST3_CtrlPolyModeOn"};
    return names;
}

namespace {
template <size_t Count>
int IndexIn(const std::array<const char*, Count>& names, std::string_view name)
{
    // Compares whole strings by content and case: "Mono" gives 9 in the common list and is not
    // mistaken for "MonoInput" at 10.
    for (size_t index = 0; index < Count; ++index)
        if (name == names[index])
            return static_cast<int>(index);
    return -1;
}
} // namespace

// Test the result for -1 before using it as an index into commonIds[part].
int ReservedParamIds::CommonIndex(std::string_view name)
{
    return IndexIn(CommonNames(), name);
}

int ReservedParamIds::VstIndex(std::string_view name)
{
    return IndexIn(VstNames(), name);
}

int ReservedParamIds::InternalIndex(std::string_view name)
{
    return IndexIn(InternalNames(), name);
}

} // namespace Ondrel::WrapperLib

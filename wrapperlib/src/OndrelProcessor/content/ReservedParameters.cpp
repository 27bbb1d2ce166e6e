/*
 * Builds the parameters that the wrapper defines in code: reserved host-visible ones, MPE inputs,
 * MIDI controller helpers and automatic internal ones. Each public Add method fills descriptors
 * and hands them one by one to the caller's insert callback, so the order of the code is the order
 * of insertion. The ParameterDescriptors object is used directly only for looking up declared
 * names, creating item lists and binding MIDI controllers. Parameters read from the contents must
 * already be in it when the automatic ones are added, or the check for existing names finds
 * nothing.
 */
#include "ReservedParameters.h"

#include "log/CLog.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptors.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kCategory = "description";
// Pitch bend and aftertouch are numbered just above the MIDI controller range 0 to 127, so they
// can share one number field with real controllers such as kBrightness.
constexpr int kPitchBend = 129;
constexpr int kAfterTouch = 128;
constexpr int kBrightness = 74;
constexpr int kAllChannels = -1;
constexpr int kMappingSlots = 20;

// The five flags an automatic parameter states exactly.
constexpr uint64_t kStatedFlags = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset |
                                  ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified |
                                  ParamFlags::kIgnoreOnLoad;

// Both ends are included: (1, 16) gives the sixteen texts "1" to "16". The caller must not pass a
// last below first - 1, because the negative count would turn into a huge size_t in reserve.
std::vector<std::string> NumberNames(int first, int last)
{
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(last - first + 1));
    for (int value = first; value <= last; ++value)
        names.push_back(std::to_string(value));
    return names;
}

// Putting an extra entry in front shifts the rest by one. With "All" before "1" to "16", the item
// index equals the channel number and index 0 means all channels.
std::vector<std::string> WithFirst(std::string first, std::vector<std::string> rest)
{
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

// Copies mName as it is at the moment of the call, so the name must be set first. Changing the
// name later leaves the old processor parameter name in place.
void Transmit(ParameterDescriptor& descriptor, int32_t processorId)
{
    descriptor.mProcessorTarget = ProcessorTarget::kProcessor;
    descriptor.mProcessorInstance = processorId;
    descriptor.mProcessorParamName = descriptor.mName;
}

// Builds and adds the automatic internal parameters in their order.
class AutomaticParameterBuilder {
public:
    // Keeps references to all three arguments, so the builder must not outlive the call that made
    // it.
    AutomaticParameterBuilder(const ReservedParameters::AutomaticSettings& settings,
                              ParameterDescriptors& descriptors, const ReservedParameters::Insert& insert) :
        mSettings(settings), mDescriptors(descriptors), mInsert(insert)
    {
    }

    // Not transmitted, not MIDI-assignable, default 0.0, exactly the flags given among the five stated ones.
    static ParameterDescriptor Make(const char* name, uint64_t flags)
    {
        // Starts from a fresh descriptor for each parameter, so unlike the shared records further
        // down nothing carries over from one row to the next.
        ParameterDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mProcessorTarget = ProcessorTarget::kNotSent;
        // The stated flags and the MIDI flag are cleared before the given ones are set. Other
        // flags that a new descriptor has by default survive, so a caller passes only what it
        // wants from the stated group.
        descriptor.mFlags = (descriptor.mFlags & ~(kStatedFlags | ParamFlags::kMidiAssignable)) | flags;
        descriptor.mDefaultValue = ParamValue::FromFloat(0.0f);
        return descriptor;
    }

    // Changes the descriptor passed in and returns the same object, which lets the call sit
    // directly inside Add. Call it before the descriptor is inserted.
    ParameterDescriptor& WithItems(ParameterDescriptor& descriptor, std::vector<std::string> names,
                                   bool withValues = false)
    {
        // The list is created by the descriptors object and the parameter only points to it, so
        // copies of this descriptor refer to the same list.
        ItemList* list = mDescriptors.NewItemList();
        // Must come before the names are moved away below, since the number of values is taken
        // from names.size(). Three names give the values 0, 1 and 2.
        if (withValues) {
            list->mItemValues.reserve(names.size());
            for (size_t value = 0; value < names.size(); ++value)
                list->mItemValues.push_back(static_cast<int32_t>(value));
        }
        list->mItemNames = std::move(names);
        descriptor.mHasItemList = true;
        descriptor.mItemList = list;
        return descriptor;
    }

    // Replaces the float default set by Make with a block of equal bytes, so a float default set
    // afterwards would undo it.
    static void WithData(ParameterDescriptor& descriptor, size_t size, uint8_t fill)
    {
        const std::vector<uint8_t> bytes(size, fill);
        descriptor.mDefaultValue = ParamValue::FromData(bytes.data(), bytes.size());
    }

    void Add(const ParameterDescriptor& descriptor) { mInsert(descriptor); }

    // The file's own declaration of a checked name is kept.
    bool IsDeclared(const char* name) const
    {
        // True tells the caller to skip its own version. This works only for parameters already
        // registered, and only the names in AddCheckedRows are tested; the other rows are inserted
        // without a lookup.
        if (!mDescriptors.FindParamId(name))
            return false;
        CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kWarning, "Internal parameter ", name,
                                                 " is automatically added on the ContentLoader - please remove it "
                                                 "from the param xml file");
        return true;
    }

    void AddCheckedRows();
    void AddMappingRows();
    void AddControllerRows();
    void AddHostRows();

private:
    const ReservedParameters::AutomaticSettings& mSettings;
    ParameterDescriptors& mDescriptors;
    const ReservedParameters::Insert& mInsert;
};

// Each name is tested on its own, so this adds from none to five parameters depending on what is
// already declared.
void AutomaticParameterBuilder::AddCheckedRows()
{
    using namespace ParamFlags;
    if (!IsDeclared("CPU"))
        Add(Make("CPU", kNotSetModified));
    if (!IsDeclared("MIDI Channel")) {
        // The channel choice is kept in the state and the preference file but not in presets, so
        // loading a preset does not bring a channel with it.
        ParameterDescriptor channel = Make("MIDI Channel", kSavedInState | kSavedInPrefFile | kNotSetModified);
        channel.mTextDesc = "Defines the instrument input MIDI channel";
        Add(WithItems(channel, WithFirst("All", NumberNames(1, 16))));
    }
    if (!IsDeclared("MIDI Assign")) {
        ParameterDescriptor assign = Make("MIDI Assign", kNotSetModified | kIgnoreOnLoad);
        assign.mTextDesc = "Enables the MIDI learn mode";
        Add(WithItems(assign, {"Off", "On"}));
    }
    if (!IsDeclared("ParamIdMidiAssignmentChanged")) {
        ParameterDescriptor changed = Make("ParamIdMidiAssignmentChanged", kNotSetModified | kIgnoreOnLoad);
        WithData(changed, 24, 0x00);
        Add(changed);
    }
    if (!IsDeclared("CurrentParamIdSelectedForMidiCCAssignment")) {
        ParameterDescriptor selected =
            Make("CurrentParamIdSelectedForMidiCCAssignment", ParamFlags::kNotSetModified | kIgnoreOnLoad);
        selected.mDefaultValue = ParamValue::FromFloat(-1.0f);
        Add(selected);
    }
}

void AutomaticParameterBuilder::AddMappingRows()
{
    // The outer loop runs over the prefixes, so "__Mapped__0" to "__Mapped__19" all come before
    // "__HW_Mapped__0" to "__HW_Mapped__19": 40 parameters in total.
    for (const char* prefix : {"__Mapped__", "__HW_Mapped__"}) {
        for (int slot = 0; slot < kMappingSlots; ++slot) {
            const std::string name = prefix + std::to_string(slot);
            ParameterDescriptor mapped = Make(name.c_str(), ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
            WithData(mapped, 4, 0xFF);
            // Set with an or, so mapping flags that a new descriptor already has are kept.
            mapped.mMappingFlags |= MappingFlags::kIsMappingParam;
            Add(mapped);
        }
    }
}

void AutomaticParameterBuilder::AddControllerRows()
{
    using namespace ParamFlags;
    ParameterDescriptor controller = Make("MIDI Controller", kIgnoreOnLoad);
    controller.mDefaultValue = ParamValue::FromFloat(0.5f);
    controller.mVstFlags = VstFlags::kReadOnly;
    controller.mTextDesc = "Sets the MIDI Controller type for the MIDI mapping";
    // An empty controller list is replaced by the single entry "None", so the parameter has at
    // least one item.
    Add(WithItems(controller, mSettings.mControllerNames.empty() ? std::vector<std::string>{"None"}
                                                                 : mSettings.mControllerNames));

    ParameterDescriptor controllerName = Make("MidiControllerName", kSavedInState | kNotSetModified);
    controllerName.mVstFlags = VstFlags::kReadOnly;
    WithData(controllerName, 32, 0x00);
    Add(controllerName);

    ParameterDescriptor display = Make("Hardware Display", kNotSetModified);
    WithData(display, 1024, 0x00);
    Add(display);
    Add(Make("Preview Mode", kNotSetModified));

    ParameterDescriptor filterDisplay = Make("Hardware ClaveroMk2 Filter Display", kNotSetModified);
    // Ten items result, with "Off" at index 0 and "Btn1" to "Btn9" at the index of their number.
    std::vector<std::string> buttons{"Off"};
    for (int button = 1; button <= 9; ++button)
        buttons.push_back("Btn" + std::to_string(button));
    Add(WithItems(filterDisplay, std::move(buttons)));
    ParameterDescriptor filterMode = Make("Hardware ClaveroMk2 Filter Mode", kNotSetModified);
    Add(WithItems(filterMode, {"Category", "Preset"}));

    ParameterDescriptor takeOver = Make("MIDITakeOverMode", kSavedInPrefFile | kNotSetModified);
    takeOver.mDisplayName = "Fader Pick-Up Mode";
    takeOver.mDefaultValue = ParamValue::FromFloat(1.0f);
    Add(WithItems(takeOver, {"None", "Hook", "Scale"}));
}

void AutomaticParameterBuilder::AddHostRows()
{
    using namespace ParamFlags;
    // One processor id serves the four parameters passed to Transmit here: GUI Visible,
    // PolyLimiter, PolyBudget and PolyMaxAllowedCPU. The others keep the kNotSent target from
    // Make.
    const int32_t processor = mSettings.mMainProcessorId;
    ParameterDescriptor guiVisible = Make("GUI Visible", kNotSetModified);
    Transmit(guiVisible, processor);
    Add(WithItems(guiVisible, {"Off", "On"}));

    ParameterDescriptor hostType = Make("PluginHostType", kNotSetModified);
    // Only the processor parameter name is filled in. Transmit is not called, so the target stays
    // kNotSent.
    hostType.mProcessorParamName = "PluginHostType";
    // The item index is the position in the host table, so this list and the host kind numbers
    // have to stay in step.
    const auto& hosts = ReservedParameters::HostTypeNames();
    Add(WithItems(hostType, std::vector<std::string>(hosts.begin(), hosts.end())));

    ParameterDescriptor limiter = Make("PolyLimiter", kNotSetModified);
    Transmit(limiter, processor);
    // Here the items also carry explicit values: "None" is 0 and "512" is 512, so the value is the
    // limit itself and the list has 513 entries.
    Add(WithItems(limiter, WithFirst("None", NumberNames(1, 512)), true));
    ParameterDescriptor budget = Make("PolyBudget", kNotSetModified);
    Transmit(budget, processor);
    Add(WithItems(budget, WithFirst("None", NumberNames(1, 1000)), true));
    ParameterDescriptor maxCpu = Make("PolyMaxAllowedCPU", kNotSetModified);
    Transmit(maxCpu, processor);
    Add(maxCpu);

    // The only row of this method without kNotSetModified, and the only one stored in presets.
    ParameterDescriptor mappingChanged = Make("HardwareMappingChanged", kSavedInPreset);
    Add(WithItems(mappingChanged, {"Off", "On"}));
    ParameterDescriptor accessibility = Make("EnableAccessibility", kNotSetModified | kIgnoreOnLoad);
    accessibility.mProcessorParamName = "EnableAccessibility";
    accessibility.mDefaultValue = ParamValue::FromFloat(1.0f);
    Add(WithItems(accessibility, {"Off", "On"}));
    // Both rows differ only in name and display text; everything set in the loop body applies to
    // each of them.
    for (const auto& [name, display] : {std::pair{"HardwareReceiveSoftConnect", "Hardware Receive Soft Connect"},
                                        std::pair{"HardwareSendSoftConnect", "Hardware Send Soft Connect"}}) {
        ParameterDescriptor softConnect = Make(name, kNotSetModified | kIgnoreOnLoad);
        softConnect.mDisplayName = display;
        softConnect.mDefaultValue = ParamValue::FromFloat(1.0f);
        softConnect.mVstFlags = VstFlags::kReadOnly;
        Add(WithItems(softConnect, {"Off", "On"}));
    }
    Add(Make("WarnSafetyClip", kNotSetModified));

    ParameterDescriptor globalChannel =
        Make("GlobalInputMidiChannel", kSavedInState | kSavedInPrefFile | kNotSetModified);
    globalChannel.mTextDesc = "Defines the global input MIDI channel";
    Add(WithItems(globalChannel, WithFirst("All", NumberNames(1, 16))));
}

} // namespace

// The returned reference stays valid for the whole run because the table is static. The aftertouch
// and pitch bend entries hold 128 and 129, so code using these numbers must not assume a limit of
// 127.
const std::array<ReservedParameters::ControllerHelperName, 14>& ReservedParameters::MidiControllerHelperNames()
{
    static constexpr std::array<ControllerHelperName, 14> kNames{{
        {"VST3_PitchBend", kPitchBend},
        {"VST3_AfterTouch", kAfterTouch},
        {"VST3_CtrlSustainOnOff", 64},
        {"VST3_CtrlSustenutoOnOff", 66},
        {"VST3_CtrlSoftPedalOnOff", 67},
        {"VST3_CtrlExpression", 11},
        {"VST3_CtrlModWheel", 1},
        {"VST3_CtrlBreath", 2},
        {"VST3_CtrlAllNotesOff", 123},
        {"VST3_CtrlAllSoundsOff", 120},
        {"VST3_CtrlOmniModeOff", 124},
        {"VST3_CtrlOmniModeOn", 125},
        {"VST3_CtrlPolyModeOnOff", 126},
        {"VST3_CtrlPolyModeOn", 127},
    }};
    return kNames;
}

// Positions matter here, not only texts: index 38 is "Studio One", the same number as
// ParameterNodeReader::kStudioOneHostType. Inserting or reordering a name would shift later
// indices and break that match, and would change the items of PluginHostType.
const std::array<const char*, 48>& ReservedParameters::HostTypeNames()
{
    static constexpr std::array<const char*, 48> kNames{
        "Unknown Host", "Ableton Live 6", "Ableton Live 7", "Ableton Live 8", "Ableton Live", "Adobe Audition",
        "Adobe Premiere", "Apple Logic", "Ardour", "Standalone Ondrel", "Bitwig Studio", "Cakewalk Sonar 8",
        "Cakewalk Sonar", "ProTools", "DigitalPerformer", "FruityLoops", "Garage Band", "Magix Samplitude",
        "Main Stage", "Pyramix", "Muse Receptor", "Reaper", "Steinberg Cubase 4", "Steinberg Cubase 5",
        "Steinberg Cubase 5 Bridged", "Steinberg Cubase 6", "Steinberg Cubase 7", "Steinberg Cubase",
        "Steinberg Nuendo 3", "Steinberg Nuendo 4", "Steinberg Nuendo 5", "Steinberg Nuendo", "Steinberg Wavelab 5",
        "Steinberg Wavelab 6", "Steinberg Wavelab 7", "Steinberg Wavelab 8", "Steinberg Wavelab",
        "Steinberg TestHost", "Studio One", "Tracktion 3", "Tracktion", "WaveBurner", "VBVSTScanner", "Mixbus",
        "Reason", "Komplete Kontrol", "Maschine", "Waveform",
    };
    return kNames;
}

// Inserts 29 parameters: the 20 table rows, eight display controls and the back control. The count
// and order are the same for both values of unusedPresetSteps; only the content of two rows
// differs.
void ReservedParameters::AddReservedVstParameters(bool unusedPresetSteps, const Insert& insert)
{
    struct Row {
        const char* mName;
        const char* mDisplayName; // null: the same as the name
        bool mMidiAssignable;
        float mDefault;
    };
    static constexpr std::array<Row, 20> kRows{{
        {"Select Preset Timeout", nullptr, false, 0.5f},
        {"Browse Preset", "Navigate through presets", true, 0.5f},
        {"Validate Preset", "Select Preset", true, 0.5f},
        {"Browse Filter", "Navigate through filters", true, 0.5f},
        {"Validate Filter", "Add/Remove selected filter", true, 0.5f},
        {"Select Multi Filter", nullptr, false, 0.5f},
        {"Clear Filters", nullptr, false, 0.5f},
        {"Active Filter Preset", nullptr, false, 0.5f},
        {"Active Filter Category", nullptr, false, 0.5f},
        {"Browse Back", nullptr, false, 0.5f},
        {"SendValuesToMIDIController", nullptr, false, 0.5f},
        {"Previous Preset", nullptr, true, 0.0f},
        {"Next Preset", nullptr, true, 0.0f},
        {"HW Controller Shift", nullptr, false, 0.0f},
        {"Select ClaveroMk2 Filter", nullptr, false, 0.0f},
        {"Oct Minus", nullptr, false, 0.0f},
        {"Oct Plus", nullptr, false, 0.0f},
        {"HardwareSaveControl", "Saves the current preset", true, 0.0f},
        {"HardwareUndoControl", "Undo the last action", true, 0.0f},
        {"HardwareRedoControl", "Redo the last action", true, 0.0f},
    }};
    // These are indices into kRows. Adding or removing a row above "Previous Preset" means
    // changing both.
    constexpr size_t kPreviousPreset = 11;
    constexpr size_t kNextPreset = 12;

    // One record modified between additions: what a row leaves alone carries over.
    ParameterDescriptor descriptor;
    descriptor.mVstFlags = VstFlags::kReadOnly;
    descriptor.mProcessorTarget = ProcessorTarget::kNotSent;
    // Flags set here hold for the whole series, since the rows below touch only the
    // MIDI-assignable bit.
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
    descriptor.mFlags |= ParamFlags::kIgnoreOnLoad;
    const auto add = [&](const std::string& name, const char* displayName, bool midiAssignable, float value) {
        descriptor.mName = name;
        // A null display name falls back to the name, which also overwrites the text left by the
        // row before.
        descriptor.mDisplayName = displayName ? displayName : name;
        // Both branches are needed: without the clearing one, a row after an assignable row would
        // stay assignable.
        if (midiAssignable)
            descriptor.mFlags |= ParamFlags::kMidiAssignable;
        else
            descriptor.mFlags &= ~ParamFlags::kMidiAssignable;
        descriptor.mDefaultValue = ParamValue::FromFloat(value);
        insert(descriptor);
    };
    for (size_t row = 0; row < kRows.size(); ++row) {
        // Bypasses add so that the shared record keeps its other fields. Row 10 comes just before,
        // so "Unused" and "Unused2" both go in with the display name "SendValuesToMIDIController"
        // and without MIDI assignment.
        if (unusedPresetSteps && (row == kPreviousPreset || row == kNextPreset)) {
            // Renamed only: the display name and assignability of the row before stay.
            descriptor.mName = row == kPreviousPreset ? "Unused" : "Unused2";
            descriptor.mDefaultValue = ParamValue::FromFloat(kRows[row].mDefault);
            insert(descriptor);
            continue;
        }
        add(kRows[row].mName, kRows[row].mDisplayName, kRows[row].mMidiAssignable, kRows[row].mDefault);
    }
    // Numbered from 1, so the names run from "HardwareDisplayControl1" to
    // "HardwareDisplayControl8".
    for (int display = 1; display <= 8; ++display)
        add("HardwareDisplayControl" + std::to_string(display), nullptr, false, 0.0f);
    add("HardwareBackControl", nullptr, false, 0.0f);
}

// Adds three series of kChannelCount parameters and one global parameter. Each is both inserted as
// a descriptor and bound by name to a channel and controller number, so the two names must be
// identical.
void ReservedParameters::AddMpeParameters(int32_t mainProcessorId, ParameterDescriptors& descriptors,
                                          const Insert& insert)
{
    ParameterDescriptor descriptor;
    descriptor.mVstFlags = VstFlags::kMidiController;
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    descriptor.mFlags |= ParamFlags::kIgnoreOnLoad;
    descriptor.mDefaultValue = ParamValue::FromFloat(0.5f);
    const auto add = [&](const std::string& name, float minimum, int channel, int controller) {
        descriptor.mName = name;
        descriptor.mDisplayName = name;
        // Repeated for each parameter because it copies the name; a single call before the loops
        // would leave one processor parameter name on all of them.
        Transmit(descriptor, mainProcessorId);
        // Set on each call since the record is shared: pitch bend spans -1 to 1, while the later
        // series must go back to 0 to 1.
        descriptor.mMapping.SetRange(minimum, 1.0f);
        insert(descriptor);
        descriptors.AddMidiControllerParam(name, channel, controller);
    };
    // Channels count from 0 in both the name and the binding, so the first channel is
    // "MPE_PitchBend_0". The helper parameters below count from 1 instead.
    for (int channel = 0; channel < kChannelCount; ++channel)
        add("MPE_PitchBend_" + std::to_string(channel), -1.0f, channel, kPitchBend);
    for (int channel = 0; channel < kChannelCount; ++channel)
        add("MPE_Aftertouch_" + std::to_string(channel), 0.0f, channel, kAfterTouch);
    for (int channel = 0; channel < kChannelCount; ++channel)
        add("MPE_Brightness_" + std::to_string(channel), 0.0f, channel, kBrightness);
    // Uses the same controller number as the per-channel brightness series, but with kAllChannels
    // (-1) in place of a channel index.
    add("MPE_GlobalBrightness", 0.0f, kAllChannels, kBrightness);
}

// Adds one parameter for each pair of channel and controller, kChannelCount times kControllerCount
// in all. The controller runs fastest, so all controllers of channel 1 come before the first of
// channel 2.
void ReservedParameters::AddMidiControllerHelpers(const Insert& insert)
{
    ParameterDescriptor descriptor;
    descriptor.mVstFlags = VstFlags::kMidiController;
    descriptor.mProcessorTarget = ProcessorTarget::kNotSent;
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable);
    // The default and the reset value are both -1, which lies outside the normalised range 0 to 1
    // and so differs from every real controller position.
    descriptor.mDefaultValue = ParamValue::FromFloat(-1.0f);
    descriptor.mResetValueNorm = -1.0f;
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        for (int controller = 0; controller < kControllerCount; ++controller) {
            // The controller comes first and the channel stands in brackets: controller 7 on
            // channel 1 becomes "MIDI CC helper 7 [1]". The display name below copies it, so this
            // line must run first.
            descriptor.mName =
                "MIDI CC helper " + std::to_string(controller) + " [" + std::to_string(channel) + "]";
            descriptor.mDisplayName = descriptor.mName;
            insert(descriptor);
        }
    }
}

// Runs the builder's groups in a fixed order, which sets the order of insertion.
void ReservedParameters::AddAutomaticInternalParameters(const AutomaticSettings& settings,
                                                        ParameterDescriptors& descriptors, const Insert& insert)
{
    AutomaticParameterBuilder builder(settings, descriptors, insert);
    builder.AddCheckedRows();
    // Without this setting the 40 mapping slots are left out and the controller rows follow the
    // checked rows directly, so later parameters move up by 40 places in the insertion order.
    if (settings.mPolyvaneParams)
        builder.AddMappingRows();
    builder.AddControllerRows();
    builder.AddHostRows();
}

} // namespace Ondrel::WrapperLib

// Start-up of the MIDI side: host category, MIDI configurations, the MIDI
// controller the plug-in talks to, and the host-specific MIDI output rule.
#include "VST3/controller/BaseController.h"

#include "Midi/OutputHWManager.h"

#include "Midi/OutputMidiManager.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "BaseControllerMidiState.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/host/HostDetection.h"
#include "VST3/parameters/ReservedName.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "files/PathUtils.h"
#include "files/Resources.h"

#include <algorithm>
#include <filesystem>
#include <cmath>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// Reserved internal parameter indices (part 0).
constexpr int kMidiControllerIndex = 7;           // "MIDI Controller"
constexpr int kFilterDisplayIndex = 12;           // "Hardware ClaveroMk2 Filter Display"
constexpr int kGlobalInputMidiChannelIndex = 24;  // "GlobalInputMidiChannel"
// This is the one kind ApplyHostMidiOutputRule acts on, so it must stay equal to what
// HostDetection::GetHostType returns for that host. HostCategoryOfKind gives the same kind
// category 11.
constexpr int32_t kHostKindDigitalPerformer = 14;
const char* const kGenericMidiController = "Generic MIDI Controller";

} // namespace

// Looks the kind up in a table of inclusive ranges: kind 24 lies in {22, 27, 4} and gives category
// 4, while kind 5 lies in none and gives 0.
int32_t BaseController::HostCategoryOfKind(int32_t kind)
{
    struct Range {
        int32_t first;
        int32_t last;
        int32_t category;
    };
    // The ranges do not overlap, so their order has no effect. An added range must keep it so,
    // because the first match wins.
    static constexpr Range kCategories[] = {
        {1, 4, 1}, {7, 7, 2}, {15, 15, 3}, {22, 27, 4}, {11, 12, 5}, {38, 38, 6},
        {13, 13, 7}, {18, 18, 8}, {16, 16, 9}, {21, 21, 10}, {14, 14, 11},
    };
    for (const Range& range : kCategories)
        if (kind >= range.first && kind <= range.last)
            return range.category;
    return 0;
}

// Answers 0 while no MIDI state exists, the same as the initial value of mHostKind.
int32_t BaseController::GetHostKind() const
{
    const ControllerMidiState* state = MidiStateIfAny();
    return state != nullptr ? state->mHostKind : 0;
}

void BaseController::SetHostKind(int32_t kind)
{
    MidiState().mHostKind = kind;
}

// Without a state the answer is true, matching the default of mForwardEngineMidiOutput;
// ApplyHostMidiOutputRule turns it off.
bool BaseController::IsEngineMidiOutputForwarded() const
{
    const ControllerMidiState* state = MidiStateIfAny();
    return state == nullptr || state->mForwardEngineMidiOutput;
}

std::string BaseController::GetChosenMidiControllerName() const
{
    const ControllerMidiState* state = MidiStateIfAny();
    return state != nullptr ? state->mChosenControllerName : std::string();
}

std::string BaseController::ChooseMidiControllerName(const std::vector<std::string>& connected,
                                                     const std::string& preference, const std::string& defaultName)
{
    // With nothing connected, a preference survives only if it names a generic controller. A
    // stored name of real hardware gives way to kGenericMidiController.
    if (connected.empty())
        return JuceOndrelLib::MidiConfigManager::IsGenericControllerName(preference) ? preference
                                                                                     : kGenericMidiController;
    // A single connected controller wins even over a preference that names another. The empty list
    // has returned above, so front() has an element here.
    if (connected.size() == 1 || preference.empty())
        return connected.front();
    return defaultName;
}

// The order matters: the host kind is stored before its category is derived from it, and the MIDI
// configurations are loaded before ChooseMidiController selects one of them. Without a controllers
// file no hardware is chosen, and LoadMidiConfigurations selects the generic configuration itself.
void BaseController::SetUpMidiAndHardware()
{
    ControllerMidiState& state = MidiState();
    state.mHostKind = HostDetection::GetHostType();
    SetHostCategory(HostCategoryOfKind(state.mHostKind));
    ControllerLog().LogArgs("init", CLog::kNotice, "Host kind ", state.mHostKind, ", host category ",
                            GetHostCategory());

    // The start-up takes the stored "GlobalInputMidiChannel" item once; its later
    // changes reach the channel through the reserved-parameter handling.
    if (HasReservedInternalParam(kGlobalInputMidiChannelIndex, 0)) {
        const ParamInterface* channel = GetReservedInternalParamInterface(kGlobalInputMidiChannelIndex, 0);
        const size_t items = channel->GetItemCount();
        // The normalized value becomes an item index: with 17 items, 0.5 gives 0.5 * 16 = 8. The
        // clamp keeps the index within the list, and fewer than two items or a value that is not a
        // float leaves the channel at its current number.
        if (items >= 2 && channel->GetValue().IsFloat())
            state.mGlobalInputMidiChannel = static_cast<int32_t>(
                std::lround(std::clamp(channel->GetValue().GetFloat(), 0.0f, 1.0f) * static_cast<float>(items - 1)));
    }

    LoadMidiConfigurations();
    if (!mControllersPrefMidiXML.empty()) {
        LoadControllerDefinitions();
        // Stays empty without an output manager, which leads ChooseMidiControllerName into its
        // branch for no connected hardware.
        std::vector<std::string> connected;
        if (mOutputMidiManager)
            mOutputMidiManager->GetConnectedControllers(connected);
        ChooseMidiController(connected, mOutputMidiManager ? mOutputMidiManager->GetDefinitions().mDefaultControllerName
                                                           : std::string());
        SyncHardwareWithBrowser();
    }
    // Sent whether or not a controllers file was found, and after the browser sync when there is
    // one.
    if (mOutputHWManager)
        mOutputHWManager->SendSoftConnect(true);
}

void BaseController::SyncHardwareWithBrowser()
{
    if (!mOutputHWManager)
        return;
    // Without a browser controller (no GUI file) the controller's display keeps what it shows.
    try {
        mOutputHWManager->SyncWithBrowser(1);
    } catch (const std::runtime_error& error) {
        // The failure is logged and goes no further, so SetUpMidiAndHardware still reaches its
        // soft connect.
        ControllerLog().LogArgs("controllers", CLog::kWarning, error.what());
    }
}

// Carries the chosen name to four places: the MIDI state, the output manager, the "MIDI
// Controller" parameter and the configuration manager. The last two are reached only if the name
// is among the parameter's items.
void BaseController::ChooseMidiController(const std::vector<std::string>& connected, const std::string& defaultName)
{
    if (!HasReservedInternalParam(kMidiControllerIndex, 0))
        return;
    std::string preference;
    mSlotTables[0][0].mPreferences.GetGuiString("MidiController", preference);
    ControllerMidiState& state = MidiState();
    state.mChosenControllerName = ChooseMidiControllerName(connected, preference, defaultName);
    if (mOutputMidiManager)
        mOutputMidiManager->SelectControllerOnMessageThread(state.mChosenControllerName);

    // The test at the top has already shown that this reserved id is found, so IdOf can be used
    // without another check.
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(GetReservedInternalParamId(kMidiControllerIndex, 0)));
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId);
    const ItemList* items = descriptors != nullptr
                                ? descriptors->GetDescriptor(ParamIds::kInternalFlag | ParamIds::GetIndex(id)).mItemList
                                : nullptr;
    if (items == nullptr)
        return;
    const auto& names = items->mItemNames;
    const auto found = std::find(names.begin(), names.end(), state.mChosenControllerName);
    // A name the parameter does not list leaves its value and the current configuration alone,
    // though the state and the output manager already have the name.
    if (found == names.end())
        return;
    const auto index = static_cast<float>(found - names.begin());
    // Turns the position into a normalized value: the third of five names gives 2 / 4 = 0.5. A
    // list of one name would divide by zero, so it takes 0.
    ParamValue value = ParamValue::FromFloat(names.size() > 1 ? index / static_cast<float>(names.size() - 1) : 0.0f);
    SetParamValue(kSourceController, id, value);
    GetMidiConfigManager().SelectConfigForController(state.mChosenControllerName);
}

// Works in steps that build on each other: file paths, default take-over mode, the main
// configurations, then the fallback files, with the user's fallback file last.
void BaseController::LoadMidiConfigurations()
{
    JuceOndrelLib::MidiConfigManager::FilePaths paths;
    std::string resources = CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    // The file name is appended directly, so the folder must end in a slash. An empty folder gets
    // none and leaves factoryFile empty, rather than pointing at the root.
    if (!resources.empty() && resources.back() != '/')
        resources += '/';
    if (!resources.empty())
        paths.factoryFile = resources + "plugin.prefmidi.xml";
    // The user's files live in the working folder, which is writable (beside the resources or per user).
    if (!mWorkingFolder.empty()) {
        paths.userFile = mWorkingFolder + "/plugin.prefmidi.xml";
        paths.userFallbackFile = mWorkingFolder + "/controllers.prefmidi.xml";
    }
    try {
        paths.sharedInstrumentFile = Resources::GetSharedFolder() + "/controllers/" +
                                     InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) +
                                     ".xml";
    } catch (const std::exception&) {
        // No Shared folder: no shared controller file.
    }
    SetFilePaths(std::move(paths));
    // The pick-up mode the user chose ("None", "Hook", "Scale") applies from the first controller on.
    static const ReservedName kTakeOver = ReservedName::Internal("MIDITakeOverMode");
    if (const uint32_t takeOver = kTakeOver.IdIn(*this); takeOver != ParamIds::kInvalid) {
        const ParamInterface* parameter = GetParamInterface(takeOver);
        const size_t items = parameter->GetItemCount();
        if (items >= 1 && parameter->GetValue().IsFloat()) {
            const int index = ReservedItemIndex(parameter->GetValue().GetFloat(), items);
            // Only indices 0 to 2 stand for a mode; with a longer item list, a higher one leaves
            // the default mode unchanged.
            if (index <= 2)
                SetDefaultTakeoverMode(index);
        }
    }
    LoadAllMIDIConfigs(true);
    SetConfigsLoaded(true);
    // The lookup is copied into the resolver, which therefore holds no reference to a local of
    // this function. It resolves names for part 0.
    const auto nameToId = GetFunParamNameToId(0);
    const ParamNameResolver resolver = [nameToId](const std::string& name) {
        return static_cast<int32_t>(nameToId(name));
    };
    if (!mControllersPrefMidiXML.empty())
        LoadFallbackMIDIConfigs(mControllersPrefMidiXML, resolver, false);
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so an unreadable location is treated as a missing file.
    if (!GetUserFallbackMidiConfigPath().empty() && std::filesystem::exists(GetUserFallbackMidiConfigPath(), error))
        LoadFallbackMIDIConfigs(GetUserFallbackMidiConfigPath(), resolver, true);
    // Without a controllers file the generic controller's configuration is still made current.
    if (mControllersPrefMidiXML.empty())
        SelectConfigForController(kGenericMidiController);
}

// Item 0 has the normalized value 0 whatever the length of the list, so the item count is not
// needed. An instrument without this parameter is left as it is.
void BaseController::ResetHardwareFilterDisplay()
{
    // The preset manager has no reserved-parameter setter of its own: the first item is
    // set through the controller's setter.
    const uint64_t display = GetReservedInternalParamId(kFilterDisplayIndex, 0);
    if (!OptionalParamId::IsFound(display))
        return;
    ParamValue first = ParamValue::FromFloat(0.0f);
    SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(display)), first);
}

void BaseController::ApplyHostMidiOutputRule()
{
    // Relies on SetUpMidiAndHardware having stored the host kind; before that GetHostKind answers
    // 0 and the rule does nothing.
    if (GetHostKind() != kHostKindDigitalPerformer)
        return;
    // Recorded before the audio side is looked for, so IsEngineMidiOutputForwarded answers false
    // even when there is no audio path or data manager to switch off.
    MidiState().mForwardEngineMidiOutput = false;
    if (ControllerAudioPath* audio = GetAudioPath())
        if (ProcessDataManager* data = audio->DataManager())
            data->SetMidiOutputEnabled(false);
    ControllerLog().LogArgs("midi", CLog::kNotice, "Engine MIDI output is not sent to this host");
}

} // namespace Ondrel::WrapperLib

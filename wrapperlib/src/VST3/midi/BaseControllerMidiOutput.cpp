// The controller's MIDI output manager: its creation with the port factory and the hooks
// into this controller, and the hardware controllers' definitions.
#include "VST3/controller/BaseController.h"

#include "log/CException.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "files/DynamicLibrary.h"
#include "GUI/StandalonePortSettings.h"
#include "files/LinuxPlatform.h"
#include "Midi/MappedRpnValue.h"
#include "Midi/OutputHWManager.h"
#include "Midi/OutputMidiManager.h"
#include "Midi/OutputPortFactoryChoice.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamInterface.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "VST3/controller/ControllerLog.h"

#include <stdexcept>

namespace Ondrel::WrapperLib {
namespace {

// The missing-file notice's line for the MIDI output library: which file, and where it goes.
std::string MissingMidiOutputLibraryLine()
{
    // The suffix is appended to the same library name that CreateOutputMidiManager passes to
    // FindSharedFolderLibrary, so the notice and the search share one constant.
    const std::string file = PortMuxPortFactory::kLibraryName + std::string(LinuxPlatform::kSharedLibrarySuffix);
    std::string folder;
    try {
        // A throw here leaves the folder empty, and the generic wording below then takes the place
        // of the path, so the notice can still be shown.
        folder = Resources::GetSharedFolder();
    } catch (const std::exception&) {
    }
    // Trailing slashes are dropped so that the sentence reads well: "/data/Shared//" becomes
    // "/data/Shared". The size test keeps a lone "/" as it is and also covers the empty string, on
    // which back() must not be called.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        folder = "the Ondrel Shared folder";
    return "\"" + file + "\" (MIDI output to a hardware controller) was not found: copy it into " + folder +
           " and reopen the plug-in to use it.";
}

} // namespace

// Builds the manager, gives it a port factory, then fills in the hooks through which it reaches
// this controller. The lambdas capture this, so they may only be called while the controller is
// alive. Run it before LoadControllerDefinitions, which returns at once when there is no manager.
void BaseController::CreateOutputMidiManager()
{
    mOutputMidiManager = std::make_unique<OutputMidiManager>();
    mOutputMidiManager->SetPortFactory(CreateOutputPortFactory(
        [this](int state) {
            try {
                SetBrowsingMode(state);
            } catch (const std::runtime_error& error) {
                // No preset browser (no GUI file): only the lock parameter would follow.
                ControllerLog().LogArgs("midi", CLog::kError, error.what());
            }
        },
        [this] { DisplayMissingFilePopup(MissingMidiOutputLibraryLine()); },
        DynamicLibrary::FindSharedFolderLibrary(PortMuxPortFactory::kLibraryName)));
    OutputMidiHooks hooks;
    // 0xFFFFFFFF marks that no parameter is being automated; any other value in mParamIdAutomation
    // counts as automation in progress.
    hooks.mIsHostAutomating = [this] { return mParamIdAutomation != 0xFFFFFFFFu; };
    // An id without a parameter gives nullopt instead of letting out_of_range escape into the
    // manager.
    hooks.mCurrentValue = [this](uint32_t id) -> std::optional<ParamValue> {
        try {
            return GetParamInterface(id)->GetValue();
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    };
    // The returned interface is ignored: the call is made for the manager pointer passed along
    // with the id. That pointer is read when the hook runs, not when it is set up.
    hooks.mListenToParam = [this](uint32_t id) {
        try {
            GetParamInterface(id, mOutputMidiManager.get());
        } catch (const std::out_of_range&) {
            ControllerLog().LogArgs("midi", CLog::kError, "No parameter ", id, " for the controller's actions");
        }
    };
    hooks.mControllerOpened = [this](const std::string& name) {
        try {
            RequireBrowserController().SetMidiOutputName(name);
        } catch (const std::runtime_error& error) {
            ControllerLog().LogArgs("midi", CLog::kError, error.what());
        }
    };
    // The signed id is cast straight to unsigned, so -1, the "not found" result of mIdOfName,
    // would turn into 4294967295; callers need to pass a real id.
    hooks.mMappedRpnValue = [this](int32_t id, float x) {
        return MappedRpnValue(GetParamDescriptor(static_cast<uint32_t>(id)), x);
    };
    // The hardware manager is tested at call time, so it may be created after this hook is set or
    // not exist at all.
    hooks.mControllerQuitting = [this] {
        if (mOutputHWManager)
            mOutputHWManager->SendPetrel3Quit();
    };
    hooks.mCurrentControllerChanged = [this](const std::string& name) { OnCurrentControllerChanged(name); };
    // The preference is read afresh on each call, so a later change is picked up without setting
    // the hooks again.
    hooks.mPreferredController = [this] {
        std::string preference;
        mSlotTables[0][0].mPreferences.GetGuiString("MidiController", preference);
        return preference;
    };
    mOutputMidiManager->SetHooks(std::move(hooks));
}

// Gives the path of an additional definitions file for this controller's own instrument, or an
// empty string when the Shared folder is unknown. It does not check that the file exists.
std::string BaseController::ControllerDefinitionsExtraFile() const
{
    std::string shared;
    try {
        shared = Resources::GetSharedFolder();
    } catch (const std::exception&) {
        // No Shared folder: no extra definitions.
        return {};
    }
    if (shared.empty())
        return {};
    // back() is valid here because the empty case has already returned. Both "/data/Shared" and
    // "/data/Shared/" lead to "/data/Shared/controllers/" plus the instrument's full name and
    // ".xml".
    if (shared.back() != '/')
        shared += '/';
    return shared + "controllers/" + InstrumentCatalogue::GetFullName(mOwnInstrumentId, true) + ".xml";
}

// Loads the definitions, adds the RPN actions, registers the listeners, and finally copies the
// standalone options into the port settings. Without a manager or a definitions XML it does
// nothing.
void BaseController::LoadControllerDefinitions()
{
    if (!mOutputMidiManager || mControllersPrefMidiXML.empty())
        return;
    // Held in a local so that the lambdas capture the id by value and keep using this instrument
    // throughout the load.
    const uint32_t instrument = mSlotTables[0][0].mInstrumentId;
    ControllerParamInfo params;
    params.mIdOfName = [instrument](const std::string& name) -> int32_t {
        const std::optional<uint32_t> id =
            CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(instrument, name);
        return id ? static_cast<int32_t>(*id) : -1;
    };
    // Returns 0 both when the instrument has no descriptors and when the parameter has no item
    // list, so the two cases look alike to the loader.
    params.mValueNameCount = [instrument](int32_t id) -> int32_t {
        const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrument);
        const ItemList* items =
            descriptors != nullptr ? descriptors->GetDescriptor(static_cast<uint32_t>(id)).mItemList : nullptr;
        return items != nullptr ? static_cast<int32_t>(items->mItemNames.size()) : 0;
    };
    params.mRequiredItemCount = [this](int32_t id) -> int32_t {
        try {
            const ParamInterface* param = GetParamInterface(static_cast<uint32_t>(id));
            // Zero flags give -1, the same answer as for an unknown id; otherwise the item count
            // is returned, so a flagged parameter with 5 items gives 5.
            return param->GetFlags() != 0 ? static_cast<int32_t>(param->GetItemCount()) : -1;
        } catch (const std::out_of_range&) {
            return -1;
        }
    };
    try {
        // When this throws, the early return skips everything below, so the standalone port
        // settings keep the values they had before.
        mOutputMidiManager->LoadMIDIControllersFromFile(mControllersPrefMidiXML, params, ControllerDefinitionsExtraFile());
    } catch (const CException&) {
        // Logged by the manager; the controller goes on without definitions.
        return;
    }
    // The RPN actions are added before the listeners are registered, so they are already in the
    // manager when registration runs.
    mOutputMidiManager->AddRPNActionsFromMidiConfig(GetMidiConfigManager());
    mOutputMidiManager->RegisterParamListeners();
    // The standalone application's MIDI ports, as the definitions' "standalone" element gives them.
    const StandaloneMidiOptions& options = mOutputMidiManager->GetDefinitions().mStandalone;
    // This is a reference, so the assignments below change the shared settings directly.
    StandalonePortSettings& ports = GetStandalonePortSettings();
    ports.excludedInputs = options.mExcludedMidiInputs;
    ports.excludedOutputs = options.mExcludedMidiOutputs;
    ports.enableMidiOutput = options.mEnableMidiOutput;
    ports.openAllInputs = options.mOpenAllInputs;
    ports.openAllOutputs = options.mOpenAllOutputs;
    ports.inputs = options.mMidiInputs;
    ports.outputs = options.mMidiOutputs;
    // These two names come from the manager itself, not from the standalone options copied above.
    ports.controllerFirstPort = mOutputMidiManager->GetInputDeviceName();
    ports.controllerSecondPort = mOutputMidiManager->GetSecondPortName();
}

} // namespace Ondrel::WrapperLib

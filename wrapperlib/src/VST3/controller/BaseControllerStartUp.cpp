// The controller's start-up: initialize and the steps it runs in order.
#include "BaseController.h"
#include "VST3/host/MessageLoopTurn.h"

#include "Midi/OutputHWManager.h"
#include "VST3/host/NKSHostNotifier.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include "log/CException.h"
#include "log/CTiming.h"
#include "memory/HugePageArena.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "files/PathUtils.h"
#include "Remote/RemoteController.h"
#include "files/Resources.h"
#include "ControllerLog.h"
#include "GuiBrowserSettings.h"
#include "LiveInstances.h"
#include "VST3/host/WorkingFolder.h"
#include "VST3/host/WrapperHostNames.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <fstream>
#include <iterator>

namespace Ondrel::WrapperLib {
namespace {

const std::string kSourceName = TraceSource(__FILE__);

} // namespace

// The copy of each chunk into a huge page takes milliseconds: the host's initialize or set-up call
// that filled the chunk does not wait for it.
void BaseController::CollapseFilledArenaChunksLater()
{
    if (HugePageArena::Shared().GetCounts().collapseWaiting > 0)
        juce::MessageManager::callAsync([] { HugePageArena::Shared().CollapseWaiting(); });
}

// A host fills its copy of the parameters from their advertised defaults when it inserts the plug-in
// (Ardour does), before it has a handler to hear of the start-up preset: a fresh instance advertises
// what it plays.
void BaseController::AdvertiseStartUpValuesAsDefaults()
{
    for (Steinberg::int32 index = 0; index < parameters.getParameterCount(); ++index)
        if (Steinberg::Vst::Parameter* parameter = parameters.getParameterByIndex(index))
            parameter->getInfo().defaultNormalizedValue = CurrentHostValue(parameter->getInfo().id);
}

Steinberg::tresult PLUGIN_API BaseController::initialize(Steinberg::FUnknown* context)
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    if (mIsInitialised && !IsWrapperHostName(mHostName))
        return Steinberg::kResultOk;
    // A context is already attached: refused before anything runs, so a
    // repeated call cannot add a second live-instance entry or replace managers.
    if (hostContext)
        return Steinberg::kResultFalse;
    ControllerLog().LogArgs("init", CLog::kDebug, "In : ", kSourceName, ":", __LINE__, " [", "initialize", "] ");
    ControllerLog().LogArgs("description", CLog::kNotice, "VST3 32 bits");

    Steinberg::tresult result = Steinberg::kResultFalse;
    // No exception may leave an entry point of the host.
    try {
        try {
            result = RunStartUp(context);
        } catch (const std::exception& error) {
            const std::string message = error.what();
            ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", message, "\n", "at file : ",
                                    kSourceName, ":", __LINE__, "\n");
            ControllerLog().ThrowIfExcept("internal", message);
        } catch (...) {
            ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ",
                                    kSourceName, ":", __LINE__, "\n");
            ControllerLog().ThrowIfExcept("internal", "false");
        }
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "initialize stopped by : ", error.what());
        result = Steinberg::kResultFalse;
    }
    if (result == Steinberg::kResultOk) {
        AdvertiseStartUpValuesAsDefaults();
        AnnounceLatencyChange(); // to a host that set its handler before
        CollapseFilledArenaChunksLater();
        return result;
    }

    // The host will not call terminate after a failed initialize: undo what was done.
    try {
        // The browser's database and tag files made by this start-up go with it.
        if (mPresetManager)
            if (JuceOndrelLib::PresetBrowserController* browser = mPresetManager->FindPresetBrowserController()) {
                browser->DiscardCreatedFiles();
                mPresetManager->SetPresetBrowserController(nullptr);
            }
        TearDown();
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "could not terminate with exception : ", error.what());
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "could not terminate");
    }
    return Steinberg::kResultFalse;
}

Steinberg::tresult BaseController::RunStartUp(Steinberg::FUnknown* context)
{
    mStartUpBegun = true;
    // 1-2: process-wide GUI state and the live-instance list. The look and feel waits for the
    // first editor: an instance without one never connects to the X display.
    const size_t running = LiveInstances::Count();
    if (running == 0) {
        ControllerLog().LogArgs("gui", CLog::kNotice, "JUCE INITIALIZE GUI");
    } else if (ControllerLog().IsEnabled("gui", CLog::kError)) {
        ControllerLog().LogArgs("gui", CLog::kError, "JUCE already initialized, ", running, " running.");
    }
    LiveInstances::Append(this);

    // 3: the message queue and timers.
    CreateMessageListener();
    // 4: the listener registry has no closed state of its own; the shut-down empties it.
    // 5: MIDI output manager with its port factory (it starts the queues' worker thread itself).
    CreateOutputMidiManager();
    mOwnInstrumentId = kOwnInstrumentId;

    // 6: host context.
    const Steinberg::tresult attached = SingleComponentEffect::initialize(context);
    if (attached != Steinberg::kResultOk)
        return attached;
    // 7: NKS host interface (the host name is not known yet at the first start-up).
    if (!IsWrapperHostName(mHostName))
        AttachNksHost(context);
    // 8: working folder.
    PrepareWorkingFolder();
    // 9: preset manager with its loader thread; the controller listens to it.
    CreatePresetManager();
    // 10: preferences of slot 0.
    mSlotTables[0][0].mPreferences.Load();
    // 11: preset database and browser, only with a GUI description file.
    const GuiBrowserSettings browserSettings = mGUIXML.empty() ? GuiBrowserSettings{} : GuiBrowserSettings::Of(mGUIXML);
    if (!browserSettings.hasRootNode)
        ControllerLog().LogArgs("init", CLog::kError, "GUI XML file not found for database initialization ", mGUIXML);
    else
        ConfigurePresetBrowser(browserSettings);
    // What asks for the browser it does not have learns why.
    if (!browserSettings.parsed)
        mPresetManager->SetBrowserAbsence(browserSettings.refusal.empty() ? "no GUI description file"
                                                                          : browserSettings.refusal);
    // 12: the hardware controllers' manager, after the preset manager whose preset it holds;
    // it follows the undo history for the undo and redo lamps.
    mOutputHWManager = std::make_unique<OutputHWManager>(this);
    AddUndoSystemListener(mOutputHWManager.get());
    // 13: the names of the hardware controllers that the controllers file defines.
    mControllerNames.clear();
    if (!mControllersPrefMidiXML.empty()) {
        try {
            mControllerNames =
                OutputMidiManager::ParseControllerNames(mControllersPrefMidiXML, ControllerDefinitionsExtraFile());
        } catch (const CException& error) {
            ControllerLog().LogArgs("midi", CLog::kError, "Controller names not read: ", error.what());
        }
    }

    // 14: slot 0 holds this instrument in both tables.
    if (mSlotTables[0][0].mInstrumentId == 0)
        mSlotTables[0][0].mInstrumentId = kOwnInstrumentId;
    mSlotTables[1][0].mInstrumentId = mSlotTables[0][0].mInstrumentId;
    const uint32_t instrumentId = mSlotTables[0][0].mInstrumentId;
    // 15: content loader.
    mContentLoader = std::make_unique<ContentLoader>(instrumentId, true, mControllerNames);
    // 16: host name.
    ReadHostName(context);
    // 17: parameter description; the engine library it names must be usable (the first instance
    // of a process meets it here, later ones in the factory already).
    if (LoadParameterDescription() != Steinberg::kResultOk || (mForHost && RefusesUnusableEngine()))
        return Steinberg::kResultFalse;
    // 18: default preset choice; applied at step 24.
    InitDefaultPreset("");

    // 19: parameters of slot 0; the preset loader's table starts as a copy.
    SlotData slot0 = MakeSlotData(0, 0);
    AddParameters(slot0, mReservedIds[0], instrumentId);
    mReservedIds[1] = mReservedIds[0];
    // 20: macro mappings need a preset manager; an unreadable mapping description refuses the instance.
    if (mPresetManager && !InitMacroMappings(instrumentId))
        return Steinberg::kResultFalse;
    // 21: units.
    BuildUnits();
    // 22: parameter actions of slot 0; a description error refuses the instance.
    CreateAndAddAllParamActions(slot0, "");
    // 23: processing set-up: buses, processor host, engine of slot 0 (a failure is logged; the
    // instance runs on with what was built; a host's, not without the main engine).
    if (!InitProcessing() && mForHost && !HasMainEngine())
        return Steinberg::kResultFalse;
    // 24: default preset or part binding.
    ApplyDefaultPresetOrBindParts();
    // 25: the values kept in slot 0's preferences, under the slot's processor lock.
    ApplySlotPreferencesLocked();
    // 26: the controller's own subscriptions.
    SubscribeToReservedParams();
    // 27: Panic.
    if (const auto panic = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(instrumentId, "Panic"))
        mPanicParamId = static_cast<int32_t>(*panic);
    // 28: host category, MIDI configurations and controller; 29: the filter display.
    SetUpMidiAndHardware();
    ResetHardwareFilterDisplay();
    // 30: the post-set-up hook is empty.
    // 31 (a handler set before the start-up gets its session mark's parameter now)
    SetDirtyMarkParameter();
    mIsInitialised = true;
    mTerminating.store(false);
    // 32: the preset manager's listeners hear of the current preset.
    if (mPresetManager)
        for (IPresetManager::IListener* listener : mPresetManager->GetListeners())
            listener->OnCurrentPresetChanged();
    // 33: the first mapping slot; its values mark no preset modified.
    mParamMappingMgr.EnableSlotSwitching(true);
    mInitialMapping = true;
    try {
        mParamMappingMgr.SetCurrentSlot(0);
    } catch (const std::exception& error) {
        mInitialMapping = false;
        ControllerLog().LogArgs("parameters", CLog::kError, "initialize: the first mapping slot failed: ",
                                error.what());
        return Steinberg::kResultFalse;
    }
    mInitialMapping = false;
    // 34: activity of parts 1 and 2.
    if (mPresetManager) {
        SetSlotActive(1, static_cast<int32_t>(mSlotTables[0][1].mInstrumentId));
        SetSlotActive(2, static_cast<int32_t>(mSlotTables[0][2].mInstrumentId));
    }
    // 35: usage statistics.
    RecordSessionStatistics();
    // 36: the host's MIDI output rule.
    ApplyHostMidiOutputRule();
    // 37: the accessibility state.
    RestoreAccessibilityState();
    // 38: installer failures, reported once as usage events.
    RemoteController::SendInstallStatistics(mPresetManager.get());
    ControllerLog().LogArgs("init", CLog::kDebug, "Out : ", kSourceName, ":", __LINE__, " [", "initialize", "] ");
    return Steinberg::kResultOk;
}

bool BaseController::InitMacroMappings(uint32_t instrumentId)
{
    mParamMappingMgr.SetControllerNames(mControllerNames);
    if (!mParamMappingMgr.Init(mPresetManager.get(), static_cast<int32_t>(instrumentId)))
        return false;
    try {
        mParamMappingMgr.InitializeSlot(0, static_cast<int32_t>(instrumentId));
    } catch (const std::exception& error) {
        // A description the slot tables cannot be built from refuses the instance rather than ending the host.
        ControllerLog().LogArgs("parameters", CLog::kError, "Macro mappings of slot 0 failed: ", error.what());
        return false;
    }
    mParamMappingMgr.ExchangeSlot(0);
    return true;
}

void BaseController::AttachNksHost(Steinberg::FUnknown* context)
{
    ReleaseNksHost();
    void* answer = nullptr;
    if (context != nullptr && context->queryInterface(INksHost::iid, &answer) == Steinberg::kResultOk && answer != nullptr)
        mNksHost = static_cast<INksHost*>(answer);
    mNksHostPlain = mNksHost;
    GetNksNotifier().SetVst3Host(mNksHost);
}

void BaseController::ReleaseNksHost()
{
    if (mNksHost != nullptr)
        mNksHost->release();
    mNksHost = nullptr;
    mNksHostPlain = nullptr;
    if (mEditor)
        GetNksNotifier().SetVst3Host(nullptr);
}

void BaseController::PrepareWorkingFolder()
{
    const std::string resources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    mWorkingFolder = WorkingFolder::Prepare(resources, ProductName());
    // The preference store writes tmp/plugin.pref.xml beside the folder it is given.
    for (auto& table : mSlotTables)
        for (SlotRecord& slot : table)
            slot.mPreferences.SetPreferencesFolder(PathUtils::GetParentFolder(mWorkingFolder) + "/Resources");
}

Steinberg::tresult BaseController::LoadParameterDescription()
{
    unsigned state = MultiThreadLoader::kStatusFailed;
    {
        CTiming timing("Read Parameter XML " + TraceSource(mParamXML), CLog::kNotice, true, "timing");
        state = mContentLoader->LoadSharedXml(mParamXML, mHostName);
    }
    if (state == MultiThreadLoader::kStatusFailed)
        return Steinberg::kResultFalse;
    const auto& version = mContentLoader->GetParameterDescriptors().GetVersion();
    mDescriptionVersion = std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]);
    return Steinberg::kResultOk;
}

} // namespace Ondrel::WrapperLib

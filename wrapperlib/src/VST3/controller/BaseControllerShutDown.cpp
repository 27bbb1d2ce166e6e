// The controller's shut-down: terminate, also used to undo a failed start-up.
#include "BaseController.h"
#include "VST3/host/MessageLoopTurn.h"

#include "Params/MidiHelperParameters.h"

#include "VST3/editor/ControllerEditorState.h"
#include "VST3/host/MessageThreadHold.h"

#include "Midi/OutputHWManager.h"

#include "GUI/GuiThreadCall.h"

#include "PresetManager/PresetManager.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "Midi/OutputMidiManager.h"
#include "ControllerAudioPath.h"
#include "ControllerLog.h"
#include "LiveInstances.h"

#include <exception>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

const std::string kSourceName = TraceSource(__FILE__);

} // namespace

tresult PLUGIN_API BaseController::terminate()
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    // No exception may leave an entry point of the host.
    try {
        TearDown();
        // What still waits for the host is dropped.
        mHostHandler->SetHost(nullptr);
        mLatencyHostKnows.store(0); // a new start-up announces its own
        return kResultOk;
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "could not terminate with exception : ", error.what());
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "could not terminate");
    }
    return kResultFalse;
}

void BaseController::TearDown()
{
    ControllerLog().LogArgs("exit", CLog::kDebug, "In : ", kSourceName, ":", __LINE__, " [", "terminate", "] ");
    mTerminating.exchange(true);
    // The console's commands need a working controller: it goes first (a client waiting for a
    // command gets an empty reply). The message thread's ticks read it: it is taken out while
    // that thread stands still, and closed once the thread runs again.
    if (mEditor) {
        std::unique_ptr<RemoteController> console;
        {
            const MessageThreadHold still;
            console = std::move(mEditor->remoteConsole);
        }
        console.reset();
    }
    // The host's thread takes the controller down while the plug-in's message thread waits, parked:
    // no widget's timer or posted job reaches a controller half gone, and the GUI's release runs
    // there. What came due meanwhile runs afterwards and finds the GUI gone.
    const MessageThreadHold messageThreadStill;
    // While the host still listens: no gesture of this instance stays open at the host.
    EndOpenHostGestures();
    mHostHandler->HandOverEditsAtTerminate();
    // No queued job may reach a controller being taken down, nor the processor's values that the
    // message thread's tick hands over (bank selects choosing playlists, their usage records).
    DetachMessageListener();
    if (mAudio)
        mAudio->StopProcessorHostTimer();
    try {
        // 3: the controller hears that the plug-in closes; a waiting load gives up and
        // the loader's worker ends before the engines and parts go.
        if (mOutputHWManager) {
            mOutputHWManager->SendPetrel3Quit();
            RemoveUndoSystemListener(mOutputHWManager.get());
        }
        if (mPresetManager) {
            mPresetManager->SetShuttingDown();
            mPresetManager->GetPresetLoader().Stop();
            mPresetManager->RecordPresetUsage();
        }
        ReleaseEngines();
        // 8: parameter listeners.
        mListenerRegistry.ClearAll();
        // 9-10: the slots' UI builders and the GUI host component.
        ReleaseGui();
        // 11: preferences of every slot.
        for (int slot = 0; slot < kSlotCount; ++slot)
            SaveSlotPreferences(slot);
        // 12-13: the samples managers, action lists and the preset manager go with the slots.
        ReleaseSlots();
    } catch (...) {
        // What faces the host goes in any case, and a later initialize starts afresh.
        TearDownHostFacing();
        LeaveLiveInstances();
        throw;
    }
    ControllerLog().LogArgs("exit", CLog::kDebug, "Out : ", kSourceName, ":", __LINE__, " [", "terminate", "] ");
    TearDownHostFacing();
    // 18: a later initialize starts without the last host state.
    ResetHostStateRecord();
    LeaveLiveInstances();
}

void BaseController::ReleaseEngines()
{
    // Readers first, then what they read: the engine streams are reset, our
    // editor reference dropped, the mixer and the manager stopped, and only then
    // the process data manager destroyed.
    ResetEngineStreams(mSlotTables[0][0].mInstrumentId, 0);
    for (uint32_t slot = 1; slot < static_cast<uint32_t>(kSlotCount); ++slot)
        if (mSlotTables[0][slot].mInstrumentId != 0)
            ResetEngineStreams(mSlotTables[0][slot].mInstrumentId, slot);
    // The editor view belongs to the host: detach it and drop only our pointer.
    mPlugView = nullptr;
    StopProcessorHost();
    // 5.3: the MIDI output manager stops with the engines.
    mOutputMidiManager.reset();
    // 5.4: the macro mappings.
    mParamMappingMgr.Terminate();
    // 5.5: the session summary (no sender: the document goes with the manager).
    if (mPresetManager)
        mPresetManager->AddSessionSummary();
}

void BaseController::ReleaseSlots()
{
    DetachPolyLimiters();
    for (auto& table : mSlotTables)
        for (SlotRecord& slot : table) {
            // The actions listen to the parameters: they go first.
            slot.ReleaseActions();
            slot.mSamplesManager.reset();
            slot.mPolyLimiter.reset();
            slot.mEngineCache.reset();
            slot.mSlotHostParameters.clear();
            while (!slot.mInternalParameters.empty())
                slot.mInternalParameters.pop_back();
            slot.mInstrumentId = 0;
            slot.mInstrumentUI.clear();
        }
    for (int part = 0; part < ReservedParamIds::kPartCount; ++part)
        for (ReservedParamIds& ids : mReservedIds)
            ids.ClearPart(part);
    for (ReservedParamIds& ids : mReservedIds)
        ids.ClearMidiControllers();
}

void BaseController::TearDownHostFacing()
{
    ReleaseNksHost();
    mPreparedVstParameters.removeAll();
    ClearUnitsAndProgramLists();
    // Releases the host parameters, the buses and the host context.
    SingleComponentEffect::terminate();
    mMidiHelpers.reset();
    mIsInitialised = false;
}

void BaseController::LeaveLiveInstances()
{
    mStartUpBegun = false;
    if (!LiveInstances::Remove(this))
        return;
    const size_t running = LiveInstances::Count();
    if (running > 0)
        ControllerLog().LogArgs("gui", CLog::kNotice, "JUCE shutdowned asked, still ", running, " running.");
    else {
        ControllerLog().LogArgs("gui", CLog::kNotice, "JUCE SHUTDOWN GUI ", running, " instance");
        // Every component hears of the change: on JUCE's message thread.
        RunOnGuiThread([] { JuceOndrelLib::ALookAndFeel::ResetJuceDefault(); });
    }
}

} // namespace Ondrel::WrapperLib

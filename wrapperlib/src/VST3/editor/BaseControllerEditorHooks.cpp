// The editor's life as the controller follows it, and the controller's small
// operations for the GUI: parameter-name export, macro pass-throughs, the
// edited preset and the preset notifications that the hardware controller follows.
#include "VST3/controller/BaseController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "GUI/GuiThreadCall.h"
#include "GUI/JucedBaseView.h"
#include "GUI/JucedUIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/OutputHWManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "ControllerEditorState.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/state/ControllerPresetListener.h"
#include "widgets/windows/MessageManager.h"

namespace Ondrel::WrapperLib {

using namespace Steinberg;

namespace {

// Follows an editor view through attaching, removal and destruction, and serves small requests
// from the GUI. Removal ends open host gestures, hands over edits and marks the GUI hidden;
// destruction then drops the view pointers and detaches the root component on the GUI thread.
// Macro and mapping calls go on to mParamMappingMgr. Preset notifications enter through
// ControllerPresetListener, which counts them and calls the controller, and that updates the
// modified flag in mOutputHWManager and tells the controller screens.
constexpr const char* kHooksSourceName = "BaseControllerEditorHooks.cpp";

// A report of editorDestroyed: the message, then where it was raised.
void LogDestroyed(CLog::Level level, const char* message, int line)
{
    ControllerLog().LogArgs("gui", level, message, kHooksSourceName, ":", line, " [", "editorDestroyed", "] ");
}

} // namespace

void BaseController::editorAttached(Vst::EditorView* /*editor*/)
{
    ControllerLog().LogArgs("init", CLog::kDebug, "In : ", kHooksSourceName, ":", __LINE__, " [", "editorAttached", "] ");
    SetGuiVisible(true);
}

void BaseController::editorRemoved(Vst::EditorView* /*editor*/)
{
    ControllerLog().LogArgs("exit", CLog::kDebug, "In : ", kHooksSourceName, ":", __LINE__, " [", "editorRemoved", "] ");
    // A drag cut short by the closing window never sends its end: it ends here, before the host's
    // next call.
    EndOpenHostGestures();
    mHostHandler->HandOverEditsAsEditorLeaves();
    SetGuiVisible(false);
}

void BaseController::editorDestroyed(Vst::EditorView* editor)
{
    ControllerLog().LogArgs("exit", CLog::kDebug, "In : ", kHooksSourceName, ":", __LINE__, " [", "editorDestroyed", "] ");
    // Stands before both early returns, so gestures are ended even when the view is already gone
    // or is not the current one.
    EndOpenHostGestures();
    EditorState& state = Editor();
    // A null editor is reported but does not stop the cleanup: if mPlugView is still set, the code
    // below clears it as for a matching view.
    if (editor == nullptr) {
        LogDestroyed(CLog::kError, "inView is null", __LINE__);
        if (mPlugView != nullptr)
            LogDestroyed(CLog::kWarning, "mPlugView != null but inView == null -> we delete mPlugView anyway",
                         __LINE__);
    }
    if (mPlugView == nullptr) {
        LogDestroyed(CLog::kError, "mPlugView already destroyed and null", __LINE__);
        return;
    }
    // An older view that goes while a newer one is shown leaves the newer one its GUI.
    if (editor != nullptr && static_cast<Vst::EditorView*>(state.view) != editor)
        return;
    // Only the links to the view are cleared; state.viewComp keeps the root component.
    state.view = nullptr;
    mPlugView = nullptr;
    if (JucedViewComp* root = state.viewComp.get()) {
        // JUCE component trees are changed on the GUI thread. Removing a child from its parent
        // does not delete it.
        RunOnGuiThread([root] {
            if (juce::Component* parent = root->getParentComponent())
                parent->removeChildComponent(root);
            root->SetBaseView(nullptr);
        });
    }
    ControllerLog().LogArgs("exit", CLog::kDebug, "Out : ", kHooksSourceName, ":", __LINE__, " [", "editorDestroyed", "] ");
}

bool BaseController::WriteParamNamesFile(const std::string& path, int slot)
{
    // Tested while still signed: cast to size_t, -1 would become a huge index into the slot table.
    if (slot < 0 || slot >= kSlotCount)
        return false;
    const uint32_t instrumentId = mSlotTables[0][static_cast<size_t>(slot)].mInstrumentId;
    const InstrumentParamDescArray& descriptors = *CSingleton<InstrumentParamDescArray>::GetInstance();
    // An instrument without descriptors ends here, before a path is built or a file written.
    if (descriptors.Find(instrumentId) == nullptr)
        return false;
    std::string target = path;
    // An empty path selects the desktop: an instrument whose full name is "Abc" gives
    // "Abc_ParamNames.xml" there.
    if (target.empty()) {
        PathUtils::GetSpecialFolder(SpecialFolder::Desktop, target);
        target += "/" + InstrumentCatalogue::GetFullName(instrumentId, true) + "_ParamNames.xml";
    }
    return descriptors.WriteParamNamesFile(target, instrumentId);
}

void BaseController::ShowEditorMessagePanel(const std::string& text)
{
    // Without a builder or a message panel the text is dropped silently.
    const JucedUIBuilder* builder = FindUIBuilder(0);
    if (builder == nullptr)
        return;
    if (JuceOndrelLib::MessageManager* panel = builder->GetMessageManager())
        panel->GetForwardTarget().ShowDescription(text);
}

void BaseController::ResetInternalParam7()
{
    // Looked up by name once, on the first call, and kept for later ones.
    static const int kMidiController = ReservedParamIds::InternalIndex("MIDI Controller");
    const uint64_t id = GetReservedInternalParamId(kMidiController, 0);
    // The 64-bit id also tells whether the lookup succeeded, so it is tested before being narrowed
    // to 32 bits.
    if (!OptionalParamId::IsFound(id))
        return;
    ParamValue value = ParamValue::FromFloat(0.0f);
    SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(id)), value);
}

bool BaseController::AnyMacroHasDestination()
{
    return mParamMappingMgr.AnyMacroHasDestination();
}

bool BaseController::AnyMacroHasSpecialDestination()
{
    return mParamMappingMgr.AnyMacroHasSpecialDestination();
}

void BaseController::GenerateMacro(int index)
{
    // A negative index is ignored, since the cast would turn it into a huge one. Valid ones always
    // address part 0.
    if (index >= 0)
        mParamMappingMgr.GenerateMacro(0, static_cast<std::size_t>(index), true);
}

bool BaseController::GenerateMacro(int part, std::size_t index, bool single)
{
    return mParamMappingMgr.GenerateMacro(part, index, single);
}

// A std::exception thrown while loading ends here as a log entry, so the caller is not told of the
// failure.
void BaseController::ReloadCurrentMapping(unsigned slot, std::optional<uint64_t> macroIndex)
{
    try {
        mParamMappingMgr.LoadCurrentSlot(kSourceController, false, false, false, slot, macroIndex);
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("parameters", CLog::kError, "ReloadCurrentMapping: ", error.what());
    }
}

PresetData BaseController::GetEditedPresetData()
{
    return mPresetManager ? mPresetManager->GetEditedPresetData() : PresetData();
}

void BaseController::OnCurrentPresetChanged()
{
    if (!mOutputHWManager)
        return;
    // The flag follows the preset both ways, and is false without a preset manager. The screens
    // are notified even if it did not change.
    mOutputHWManager->SetModified(mPresetManager && mPresetManager->GetCurrentPreset().modified);
    if (MidiControllerBrowser* screens = mOutputHWManager->GetControllerBrowser())
        screens->EmitPresetModified();
}

void BaseController::OnCurrentPartChanged()
{
    // Only the step from unmodified to modified is announced: three part changes in a row notify
    // the screens once, until the flag is cleared again.
    if (!mOutputHWManager || mOutputHWManager->IsModified())
        return;
    mOutputHWManager->SetModified(true);
    if (MidiControllerBrowser* screens = mOutputHWManager->GetControllerBrowser())
        screens->EmitPresetModified();
}

void ControllerPresetListener::OnCurrentPresetChanged()
{
    // Counted before forwarding, so the total already includes the change being handled.
    mCurrentPresetChanges.fetch_add(1);
    mController.OnCurrentPresetChanged();
}

void ControllerPresetListener::OnCurrentPartChanged(const PresetDataId& /*identity*/, int /*part*/, int /*subPart*/)
{
    mCurrentPartChanges.fetch_add(1);
    mController.OnCurrentPartChanged();
}

} // namespace Ondrel::WrapperLib

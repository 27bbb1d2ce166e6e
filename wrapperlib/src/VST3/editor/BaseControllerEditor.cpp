// The controller's editor side: createView, the GUI build and rebuild, and the
// small operations the editor view calls.
#include "VST3/controller/BaseController.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Midi/OutputHWManager.h"
#include "SamplesPopupRegistration.h"
#include "GUI/AAXJucedBaseView.h"
#include "GUI/JucedBaseView.h"
#include "GUI/JucedUIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "GUI/X11DisplayConnection.h"
#include "GUI/GuiThreadCall.h"
#include "images/OndrelImageManager.h"
#include "fonts/AFont.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "files/PathUtils.h"
#include "Performance/PerformanceManagerImpl.h"
#include "Performance/ScopedTimer.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "files/Resources.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/controller/ControllerLog.h"
#include "ControllerEditorState.h"
#include "VST3/host/NKSColorUpdaterTimer.h"
#include "VST3/host/PluginIdentity.h"
#include "dialogs/MessagePopup.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>

namespace Ondrel::WrapperLib {

using namespace Steinberg;

namespace {

constexpr const char* kEditorSourceName = "BaseControllerEditor.cpp";
constexpr float kHostKindScale = 0.021276595f; // 1/47: the host kind as a normalised value

// The letter-case checks of image and font paths; off, their verified paths are forgotten.
void SetResourceCaseChecks(bool on)
{
    for (JuceOndrelLib::CaseChecker* checker :
         {static_cast<JuceOndrelLib::CaseChecker*>(CSingleton<JuceOndrelLib::OndrelImageManager>::GetInstance()),
          static_cast<JuceOndrelLib::CaseChecker*>(CSingleton<JuceOndrelLib::AFont>::GetInstance())}) {
        checker->SetEnabled(on);
        if (!on)
            checker->Clear();
    }
}

// Once per process, even with several instances.
std::atomic<bool> sFirstViewRecorded{false};

} // namespace

void BaseController::EditorStateDeleter::operator()(EditorState* state) const
{
    delete state;
}

void UIBuilderDeleter::operator()(JucedUIBuilder* builder) const
{
    delete builder;
}

BaseController::EditorState& BaseController::Editor() const
{
    auto& editor = const_cast<std::unique_ptr<EditorState, EditorStateDeleter>&>(mEditor);
    if (!editor)
        editor.reset(new EditorState);
    return *editor;
}

std::string BaseController::InstrumentVersion()
{
    return PluginIdentity::kProductVersion;
}

std::string BaseController::GetFullProductNameWithVersion() const
{
    const std::string name = InstrumentCatalogue::GetFullName(kOwnInstrumentId, true);
    return name.empty() ? std::string(PluginIdentity::kPluginName) : name;
}

JucedViewComp* BaseController::GetViewComponent() const
{
    return Editor().viewComp.get();
}

JucedBaseView* BaseController::GetEditorView() const
{
    return Editor().view;
}

JucedUIBuilder* BaseController::FindUIBuilder(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return mSlotTables[0][static_cast<size_t>(slot)].mUIBuilder.get();
}

JucedUIBuilder* BaseController::GetUIBuilder(int slot) const
{
    JucedUIBuilder* builder = FindUIBuilder(slot);
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(slot));
    return builder;
}

IPresetManager* BaseController::GetBuilderPresetManager() const
{
    return mPresetManager.get();
}

JucedViewComp* BaseController::CreateViewComponent()
{
    EditorState& editor = Editor();
    auto created = std::make_unique<JucedViewComp>();
    // The builder that filled the old component goes with it.
    if (editor.view != nullptr && editor.view->mViewComp == editor.viewComp.get())
        editor.view->mViewComp = nullptr;
    editor.viewComp = std::move(created);
    return editor.viewComp.get();
}

std::unique_ptr<JucedUIBuilder, UIBuilderDeleter>
BaseController::MakeUIBuilder(int slot, JuceOndrelLib::DeclarativeUI::SmartComponent* root)
{
    // The builder reads and writes the plug-in's own preset records: another manager cannot serve it.
    IPresetManager* manager = GetBuilderPresetManager();
    auto* presets = dynamic_cast<PresetManager*>(manager);
    if (presets == nullptr)
        throw std::bad_cast();
    return std::unique_ptr<JucedUIBuilder, UIBuilderDeleter>(new JucedUIBuilder(this, slot, root, presets));
}

JucedUIBuilder* BaseController::CreateUIBuilder(int slot, JuceOndrelLib::DeclarativeUI::SmartComponent* root)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    auto builder = MakeUIBuilder(slot, root);
    SlotRecord& record = mSlotTables[0][static_cast<size_t>(slot)];
    record.mUIBuilder = std::move(builder);
    return record.mUIBuilder.get();
}

BaseController::NKSColorUpdaterTimer* BaseController::GetNksColourTimer() const
{
    return Editor().nksTimer.get();
}

int BaseController::GetKeyColourUpdateCount() const
{
    return Editor().keyColourUpdates;
}

NKSHostNotifier& BaseController::GetNksNotifier() const
{
    return Editor().nks;
}

void BaseController::SetNksViewSizeChanged()
{
    Editor().nks.SetViewSizeChanged();
}

bool BaseController::TakeNksViewSizeChanged()
{
    return Editor().nks.TakeViewSizeChanged();
}

// Shows the shared popup while the rate is unsupported; once the host is back in range the
// same call closes it (when it is still the sample-rate popup).
void BaseController::ShowSampleRateUnsupportedPopup()
{
    static const std::string kTitle = "Unsupported Sample Rate";
    const ControllerAudioPath* audio = GetAudioPath();
    JucedUIBuilder* builder = FindUIBuilder(0);
    auto* popup = builder != nullptr ? dynamic_cast<JuceOndrelLib::MessagePopup*>(
                                           builder->FindComponent(JuceOndrelLib::MessagePopup::kTypeName))
                                     : nullptr;
    if (audio != nullptr && audio->IsSampleRateSupported()) {
        if (popup != nullptr && popup->GetTitleComponent() != nullptr &&
            popup->GetTitleComponent()->GetText() == kTitle)
            popup->Close();
        return;
    }
    const int minimum = audio != nullptr ? static_cast<int>(audio->MinSampleRate()) : 0;
    const int maximum = audio != nullptr ? static_cast<int>(audio->MaxSampleRate()) : 0;
    const std::string message = "This sample rate is not supported. Please select a sample rate between " +
                                std::to_string(minimum) + " Hz and " + std::to_string(maximum) + " Hz.";
    ControllerLog().LogArgs("gui", CLog::kWarning, message);
    if (builder == nullptr)
        return;
    // A GUI without its shared popup is a broken GUI file: reported, never thrown into the message loop.
    if (popup == nullptr) {
        ControllerLog().LogArgs("gui", CLog::kError, "Mandatory component ", JuceOndrelLib::MessagePopup::kTypeName,
                                " not found");
        return;
    }
    popup->SetPopupType(JuceOndrelLib::IMessagePopup::Error);
    if (JuceOndrelLib::DeclarativeUI::SmartComponent* title = popup->GetTitleComponent())
        title->SetText(kTitle);
    popup->SetMessage(message);
    popup->SetButton(0, "Ok", [this] { return OnUnsupportedSampleRateOk(); }, true, true);
    popup->Open();
}

bool BaseController::IsEffectPlugin() const
{
    return false; // the catalogue types this product as an instrument
}

void BaseController::BeginGuiBuild(int slot)
{
    mSlotTables[0][static_cast<size_t>(slot)].mGuiLoading = true;
    mParamMappingMgr.SetGuiOpen(true);
}

void BaseController::EndGuiBuildIfAny()
{
    for (const SlotRecord& record : mSlotTables[0])
        if (record.mGuiLoading) {
            mSlotTables[0][0].mGuiLoading = false;
            mParamMappingMgr.SetGuiOpen(false);
            return;
        }
}

IPlugView* PLUGIN_API BaseController::createView(FIDString /*name*/)
{
    JucedBaseView* view = CreateEditorView();
    return view;
}

JucedBaseView* BaseController::CreateEditorView()
{
    // Components are made here, before the host attaches the view: on JUCE's message thread.
    JucedBaseView* view = nullptr;
    RunOnGuiThread([this, &view] { view = CreateEditorViewOnGuiThread(); });
    return view;
}

JucedBaseView* BaseController::CreateEditorViewOnGuiThread()
{
    // The first editor connects to the X display; without one there is no editor, and the instance plays on.
    if (!X11DisplayConnection::Open())
        return nullptr;
    JuceOndrelLib::Performance::ScopedTimer timer("BaseController::createView", GetPerformanceManager(), CLog::kNotice);
    BeginGuiBuild(0);
    ControllerLog().LogArgs("init", CLog::kDebug, "In : ", kEditorSourceName, ":", __LINE__, " [", "createView", "] ");
    bool viewMade = false;
    std::string failure;
    try {
        RunCreateViewSteps(viewMade);
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "exception caught when creating view :", error.what());
        failure = error.what();
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "non std exception caught when creating view");
        failure = "non std exception caught when creating view";
    }
    EditorState& editor = Editor();
    if (!viewMade && !failure.empty())
        MakeErrorView(failure);
    JucedBaseView* view = editor.view;
    if (view != nullptr) {
        ControllerLog().LogArgs("init", CLog::kDebug, "Out : ", kEditorSourceName, ":", __LINE__, " [", "createView", "] ");
        EndGuiBuildIfAny();
        if (const ControllerAudioPath* audio = GetAudioPath(); audio != nullptr && !audio->IsSampleRateSupported())
            ShowSampleRateUnsupportedPopup();
        static const int kHostType = ReservedParamIds::InternalIndex("PluginHostType");
        if (const uint64_t id = GetReservedInternalParamId(kHostType, 0); OptionalParamId::IsFound(id)) {
            ParamValue value = ParamValue::FromFloat(static_cast<float>(GetHostKind()) * kHostKindScale);
            SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(id)), value);
        }
        if (GetPerformanceManager() != nullptr && !sFirstViewRecorded.exchange(true)) {
            const std::chrono::duration<double> since =
                std::chrono::steady_clock::now() - JuceOndrelLib::Performance::PerformanceManagerImpl::ModuleLoadTime();
            GetPerformanceManager()->AddMeasurement("First CreateView finished", "s", static_cast<float>(since.count()));
        }
    } else {
        ControllerLog().LogArgs("gui", CLog::kWarning, "gui not loaded");
    }
    EndGuiBuildIfAny();
    return view;
}

void BaseController::RunCreateViewSteps(bool& viewMade)
{
    EditorState& editor = Editor();
    // 4: the GUI is built once; later views reuse it.
    bool built = editor.viewComp != nullptr && FindUIBuilder(0) != nullptr;
    if (!built)
        built = BuildGui(false);
    JucedViewComp* root = editor.viewComp.get();
    // A GUI whose files could not be read gives its root no size: the error panel's, so that the
    // view's message on why can be read.
    if (!built && root != nullptr && root->getBounds().isEmpty())
        root->setSize(kErrorViewWidth, kErrorViewHeight);
    ViewRect rect(0, 0, root != nullptr ? root->getWidth() : 0, root != nullptr ? root->getHeight() : 0);
    // 6: the view; inside the maker's AAX wrapper its variant.
    JucedBaseView* view = IsAaxWrapper() ? new AAXJucedBaseView(this, &rect, FindUIBuilder(0), root, built)
                                         : new JucedBaseView(this, &rect, FindUIBuilder(0), root, built);
    editor.view = view;
    mPlugView = view;
    viewMade = true;
    if (root != nullptr)
        root->SetBaseView(view);
    ApplyGuiSizePreference();
    NotifySlotParameters(0, kSourceController);
    if (root != nullptr)
        root->ResizeBaseViewToFit();
    RunGuiTasks();
    StartNksColourTimer();
}

void BaseController::MakeErrorView(const std::string& error)
{
    // A build that failed before the view existed still gives the host an editor, one that
    // says what went wrong: an empty or missing editor leaves the user guessing. The
    // half-built GUI goes, so that the next editor builds it again.
    EditorState& editor = Editor();
    mSlotTables[0][0].mUIBuilder.reset();
    JucedViewComp* root = CreateViewComponent();
    root->setSize(kErrorViewWidth, kErrorViewHeight);
    ViewRect rect(0, 0, kErrorViewWidth, kErrorViewHeight);
    auto* view = new JucedBaseView(this, &rect, nullptr, root, false);
    editor.view = view;
    mPlugView = view;
    root->SetBaseView(view);
    view->setSize(kErrorViewWidth, kErrorViewHeight);
    view->ShowLoadError(error);
}

void BaseController::ApplyGuiSizePreference()
{
    static const int kGuiSize = ReservedParamIds::CommonIndex("GUI Size");
    const uint64_t found = GetCommonParamId(kGuiSize, 0);
    JucedUIBuilder* builder = FindUIBuilder(0);
    if (!OptionalParamId::IsFound(found)) {
        if (builder != nullptr)
            builder->FitResolutionToDisplay();
        return;
    }
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(found));
    std::optional<float> stored;
    for (const auto& [name, value] : mSlotTables[0][0].mPreferences.GetParamValues())
        if (name == "GUI Size") {
            ParamValue storedValue = ParamValue::FromFloat(value);
            SetParamValue(kSourceController, id, storedValue);
            stored = value;
            break;
        }
    // The stored size is kept where it fits the display the editor opens on; one that does not (the
    // preferences are written at the first start, before the user chose anything, or the screen is
    // smaller now) gives way to the largest size that fits, so the panel never opens beyond the screen.
    // The fitted size is for this display only: the preferences keep the user's size (without a stored
    // one, the first opening's), until the user picks one.
    if (builder == nullptr)
        return;
    mKeptGuiSize = stored ? *stored : GetParamNormalizedValue(id);
    mFittingGuiSize = true;
    try {
        builder->FitResolutionToDisplay();
    } catch (...) {
        mFittingGuiSize = false;
        throw;
    }
    mFittingGuiSize = false;
    if (GetParamNormalizedValue(id) == *mKeptGuiSize)
        mKeptGuiSize.reset();
}

void BaseController::StartNksColourTimer()
{
    if (GetNksHost() == nullptr)
        return;
    EditorState& editor = Editor();
    editor.nksTimer = std::make_unique<NKSColorUpdaterTimer>(*this);
    editor.nksTimer->startTimer(NKSColorUpdaterTimer::kDelayMs);
}

bool BaseController::BuildGui(bool checkFileNames)
{
    SlotRecord& slot0 = mSlotTables[0][0];
    slot0.mPreferences.Load();
    // 2: a new GUI host component and slot 0's builder over it; the old ones go.
    slot0.mUIBuilder.reset();
    JucedViewComp* root = CreateViewComponent();
    JucedUIBuilder* builder = CreateUIBuilder(0, root);
    builder->SetPerformanceRecorder(GetPerformanceManager());
    builder->GetShared().mSlowSizeUpdates = GetNksHost() != nullptr;
    // 4: the GUI description.
    std::string fileName = GetGUIXML().empty() ? std::string() : PathUtils::GetFileName(GetGUIXML());
    if (fileName.empty())
        fileName = PathUtils::RemoveExtension(PathUtils::GetFileName(GetDyLibFullPath())) + "_gui.xml";
    std::string path;
    if (!CSingleton<Resources>::GetInstance()->FindFile(fileName, path, false, true)) {
        ControllerLog().LogArgs("description", CLog::kError, "[XML] File not found ", fileName);
        path.clear();
    }
    // 5, 6: case checks and builder settings.
    SetResourceCaseChecks(checkFileNames);
    builder->mFlags = JuceOndrelLib::DeclarativeUI::UIBuilder::kFlagStrictParamNames
                      | (checkFileNames ? JuceOndrelLib::DeclarativeUI::UIBuilder::kFlagRecordUsedComponents : 0);
    builder->mConfigured = true;
    builder->mCheckFileNames = checkFileNames;
    builder->GetShared().mStandalone = mHostName == "Standalone Ondrel";
    builder->GetShared().mHostKind = GetHostKind();
    // 7: the build, with the shown part's samples manager for the sample browsers.
    builder->GetShared().mSamplesManager = slot0.mSamplesManager.get();
    const bool result = builder->BuildUI(path, "", "", true, nullptr);
    // Read only while components are created; a reload may replace the part's manager afterwards.
    builder->GetShared().mSamplesManager = nullptr;
    // 8: the instrument and its resources must be of one version.
    const std::string instrument = InstrumentVersion();
    const std::string resources = GetDescriptionVersion();
    // The resources declare major.minor.patch; the build number is the program's own.
    const bool sameVersion = instrument == resources || instrument.rfind(resources + ".", 0) == 0;
    if (!resources.empty() && !sameVersion) {
        const std::string text = "The instrument version (" + instrument + ") does not match its resources version ("
                                 + resources + ").\n\nTo resolve this issue:\n"
                                 + "- Open the Ondrel Depot and go to 'My Preferences > 'Folders'\n"
                                 + "- Make sure the VST paths matches the plugin folder defined in your DAW.\n"
                                 + "- Reinstall the instrument from the Ondrel Depot with the 'Reinstall' button.";
        ControllerLog().LogArgs("init", CLog::kError, text);
        if (!Resources::IsTestBuild())
            builder->mLastError = text;
    }
    // 9: case checks off again.
    SetResourceCaseChecks(false);
    // 10: an open editor takes the new GUI.
    EditorState& editor = Editor();
    if (editor.view != nullptr) {
        editor.view->mBuilder = builder;
        builder->mView = editor.view;
        editor.view->mViewComp = root;
        root->SetBaseView(editor.view);
        NotifySlotParameters(0, kSourceController);
        editor.view->setBounds(0, 0, editor.view->getWidth(), editor.view->getHeight());
    }
    // 11: the GUI is there.
    root->EmitGuiLoaded();
    // The missing-sample popup hears of every sample slot from now on, starting with their present state.
    RegisterSamplesManagersWithPopup(*this);
    StartControllerTimer(kTimerEditorFocus, 50);
    const bool light1 = BuildLightGui(1);
    const bool light2 = BuildLightGui(2);
    return result && light1 && light2;
}

bool BaseController::BuildLightGui(unsigned /*slot*/)
{
    // The light GUIs of the parts exist only with the light-GUI option, which nothing switches on:
    // the parts show through their slot views instead.
    return true;
}

int BaseController::RebuildGui()
{
    EditorState& editor = Editor();
    if (editor.view == nullptr)
        return 0;
    BeginGuiBuild(0);
    try {
        const int result = editor.view->RunRebuild();
        EndGuiBuildIfAny();
        return result;
    } catch (...) {
        EndGuiBuildIfAny();
        throw;
    }
}

bool BaseController::RebuildGuiForView(JucedBaseView& view)
{
    bool bracketed = false;
    if (!IsBusyBuildingGui()) {
        BeginGuiBuild(0);
        bracketed = true;
    }
    struct Unbracket {
        BaseController& controller;
        bool active;
        ~Unbracket()
        {
            if (active) {
                controller.mSlotTables[0][0].mGuiLoading = false;
                controller.mParamMappingMgr.SetGuiOpen(false);
            }
        }
    } unbracket{*this, bracketed};
    // 3: the browser drops its references to the old widgets (a store controller also its
    // browsing state: selections, lists, the pack shown); the new page is wired again.
    RequireBrowserController().SetViewLoaded(false);
    // 4: the old GUI goes; the parts' views are closed.
    view.mViewComp = nullptr;
    for (int slot = 1; slot < kSlotCount; ++slot)
        mSlotTables[0][static_cast<size_t>(slot)].mUIBuilder.reset();
    // 5: built again.
    const bool result = BuildGui(false);
    // 6: the controller screens are built again from their file.
    if (mOutputHWManager && mOutputHWManager->BuildSysexBrowser("", true))
        SyncHardwareWithBrowser();
    // 7: the new root in the view.
    if (JucedViewComp* root = GetViewComponent()) {
        view.mViewComp = root;
        view.SyncHostSize(true);
        root->InheritContextFromParent();
        root->EmitSetAudioSettingsEnabled(view.IsStandaloneListenerSet() ? 1 : 0);
    }
    return result;
}

bool BaseController::IsBusyBuildingGui() const
{
    for (const SlotRecord& record : mSlotTables[0])
        if (record.mGuiLoading)
            return true;
    return false;
}

void BaseController::SetGuiVisible(bool visible)
{
    mSlotGuiVisible[0].exchange(visible ? 1 : 0);
    if (!mIsInitialised || mTerminating.load())
        return;
    static const int kGuiVisible = ReservedParamIds::InternalIndex("GUI Visible");
    const auto write = [&](int slot) {
        const uint64_t id = GetReservedInternalParamId(kGuiVisible, slot);
        if (!OptionalParamId::IsFound(id))
            return;
        ParamValue value = ParamValue::FromFloat(visible ? 1.0f : 0.0f);
        SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(id)), value);
    };
    write(0);
    const int part = mPresetManager ? mPresetManager->GetCurrentPartIndex() : 0;
    if (part > 0 && part < kSlotCount)
        write(part);
}

bool BaseController::SetMonoIo(bool monoIn, bool monoOut)
{
    bool any = false;
    const auto write = [&](const char* name, bool on) {
        const uint64_t id = GetCommonParamId(ReservedParamIds::CommonIndex(name), 0);
        if (!OptionalParamId::IsFound(id))
            return;
        any = true;
        ParamValue value = ParamValue::FromFloat(on ? 1.0f : 0.0f);
        SetParamValue(kSourceEngine, static_cast<uint32_t>(OptionalParamId::IdOf(id)), value);
    };
    write("Mono", monoIn && monoOut);
    write("MonoInput", monoIn);
    write("MonoOutput", monoOut);
    return any;
}

bool BaseController::GiveKeyboardFocusToGui()
{
    JucedViewComp* root = GetViewComponent();
    if (root == nullptr || GetEditorView() == nullptr || root->hasKeyboardFocus(false))
        return false;
    if (root->isShowing()) {
        root->setWantsKeyboardFocus(true);
        Ondrel::JuceOndrelLib::DeclarativeUI::KeysRecord::Give(*root);
    }
    return !root->hasKeyboardFocus(false);
}

void BaseController::ReleaseGui()
{
    if (!mEditor)
        return; // no editor was ever asked for
    RunOnGuiThread([this] { ReleaseGuiOnGuiThread(); });
}

void BaseController::ReleaseGuiOnGuiThread()
{
    EditorState& editor = Editor();
    editor.nksTimer.reset();
    // A view the host still holds keeps no pointer into what goes.
    if (editor.view != nullptr) {
        // Nothing of this instance stays on the host's run loop once it is terminated.
        editor.view->LeaveHostLoop();
        editor.view->mViewComp = nullptr;
        editor.view->mBuilder = nullptr;
    }
    for (SlotRecord& record : mSlotTables[0])
        record.mUIBuilder.reset();
    editor.viewComp.reset();
}

} // namespace Ondrel::WrapperLib

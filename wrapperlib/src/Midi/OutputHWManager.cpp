/*
 * Turns events from a hardware keyboard into preset browsing and sends display and connection data
 * back through reserved parameters. An encoder turn or validate press goes first to the screen
 * tree, then to the essential keyboard's current state, and reaches the base controller only if
 * neither consumes it. Delayed work such as loading a browsed preset or restoring the display runs
 * from timers that end in timerCallback. Much of the code depends on the preset browser
 * controller, which may not exist yet; RequireBrowserController then throws, and the event and
 * timer entry points log the exception.
 */
#include "Midi/OutputHWManager.h"

#include "log/CLog.h"
#include "Midi/Controllers/ClaveroEssential/CVE3BrowserStates.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/Controllers/SysexComponent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/Controllers/SysexUIBuilder.h"
#include "Midi/ControllerDefinition.h"
#include "Midi/OutputMidiManager.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "files/Resources.h"
#include "PresetBrowser/playlists/IPlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "PresetBrowser/filters/BrowseNode.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kNoBrowserController = "The preset Browser Controller hasn't been created yet";

} // namespace

// The manager's message-thread timers, kept out of its header.
class OutputHWManager::Timers : public juce::MultiTimer {
public:
    explicit Timers(OutputHWManager& manager) : mManager(manager) {}
    // MultiTimer calls this with the id given to startTimer, and the manager's switch chooses the
    // work by that id.
    void timerCallback(int timerId) override { mManager.timerCallback(timerId); }

private:
    OutputHWManager& mManager;
};

OutputHWManager::OutputHWManager(BaseController* controller)
    : mController(controller), mTimers(std::make_unique<Timers>(*this)), mEssentialBrowser(*this, controller)
{
    // Without a controller or a preset manager the held preset keeps its default values, and the
    // identity is taken from those.
    if (PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr)
        mHeldPreset = presets->GetCurrentPreset();
    SetPresetIdentity(mHeldPreset.id);
    // Without a browser controller yet the first buttons stay blank; the state is installed.
    try {
        mEssentialBrowser.SetState(std::make_unique<BrowsingPresetsState>(mEssentialBrowser));
    } catch (const std::runtime_error& error) {
        OLOG("controllers", CLog::kDebug, "OutputHWManager first browser state without buttons: ", error.what());
    }
}

OutputHWManager::~OutputHWManager()
{
    // The timers go first so that no callback meets a half-destroyed manager; as an early member
    // they would otherwise outlive most of the others. The shared context then goes before the
    // root it was built on.
    mTimers.reset();
    mSysexShared.reset();
    mSysexRoot.reset();
}

JuceOndrelLib::PresetBrowserController* OutputHWManager::FindBrowserController() const
{
    // Each link of the chain may be missing, and any gap gives null. Callers that cannot go on
    // without the browser use RequireBrowserController instead.
    PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->FindPresetBrowserController() : nullptr;
}

JuceOndrelLib::PresetBrowserController& OutputHWManager::RequireBrowserController() const
{
    JuceOndrelLib::PresetBrowserController* browser = FindBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowserController);
    return *browser;
}

// Uses mControllerBrowser unchecked, so callers test it for null first. In the encoder and
// validate handlers a true answer ends the handling, so an event that failed in the screens does
// not also move the preset browsing.
bool OutputHWManager::DispatchToScreens(HardwareEvent& event)
{
    try {
        return mControllerBrowser->DispatchHardwareEvent(event);
    } catch (const std::exception& error) {
        OLOG("controllers", CLog::kError, "Hardware event ", event.kind, " failed: ", error.what());
        return true;
    }
}

// The answer is true or an exception, never false.
bool OutputHWManager::IsBrowserReady() const
{
    RequireBrowserController();
    return true;
}

void OutputHWManager::PreviewBrowserEntry(int position)
{
    // Only the id is filled in; the other fields keep their defaults. The preset is shown as not
    // loaded and without resetting the browser.
    PresetData preset;
    preset.id = RequireBrowserController().MovePresetSelection({position, 0.0f});
    DisplayPreset(preset, false, false);
}

void OutputHWManager::PreviewBrowserEntryAndLoad(int position, bool load)
{
    PreviewBrowserEntry(position);
    // Starting a running timer resets its countdown: steps at 0, 100 and 200 ms cause a single
    // load at about 500 ms.
    if (load)
        StartTimer(kDelayedLoadTimer, kDelayedLoadMs);
}

bool OutputHWManager::IsTimerRunning(int timerId) const
{
    return mTimers->isTimerRunning(timerId);
}

void OutputHWManager::StartTimer(int timerId, int milliseconds)
{
    mTimers->startTimer(timerId, milliseconds);
}

void OutputHWManager::StopTimer(int timerId)
{
    mTimers->stopTimer(timerId);
}

void OutputHWManager::timerCallback(int timerId)
{
    // An exception leaving a timer callback would end the host: log it instead.
    try {
        // JUCE timers repeat until stopped, so the one-shot cases stop theirs before working; a
        // throw in the work then cannot make it fire again. The popup and tooltip timers are left
        // running here and handed to PopupTick.
        switch (timerId) {
        case kRestoreTimer:
            mTimers->stopTimer(timerId);
            RestoreDisplay();
            break;
        case kPopupTimer:
        case kPopupTrailTimer:
        case kTooltipTimer:
            PopupTick(timerId);
            break;
        case kLikePageTimer:
            // The preset page comes back after the like, with the browsing reset.
            mTimers->stopTimer(timerId);
            if (const PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr)
                mModified = presets->GetCurrentPreset().modified;
            // DisplayPreset stores what it is given in mHeldPreset, so it gets a copy rather than
            // a reference to that same member.
            DisplayPreset(PresetData(mHeldPreset), true, false);
            break;
        case kPageTimer:
            mTimers->stopTimer(timerId);
            // The timer may fire with nothing waiting; then no pages go out.
            if (mPagesPending)
                SendHeldPages();
            break;
        case kLampTimer:
            mTimers->stopTimer(timerId);
            // The controller may have changed since the lamps were requested, so it is tested
            // again here. For another controller the request is dropped.
            if (mLampsPending && IsEssentialController())
                WriteEssentialLamps();
            mLampsPending = false;
            break;
        case kDelayedLoadTimer:
            mTimers->stopTimer(timerId);
            RequireBrowserController().LoadSelectedPreset();
            break;
        default:
            // An id without a case is stopped at its first tick, or it would keep firing for
            // nothing.
            mTimers->stopTimer(timerId);
            break;
        }
    } catch (const std::exception& error) {
        OLOG("controllers", CLog::kError, "OutputHWManager timer ", timerId, " failed: ", error.what());
    }
}

void OutputHWManager::RestoreDisplay()
{
    // What the popup covered: the screen tree draws itself again, the essential keyboard gets
    // its pages again, any other controller its resting text.
    if (mControllerBrowser != nullptr) {
        mControllerBrowser->Display(true);
    } else if (IsEssentialController()) {
        // Pages that hold no bytes are skipped. The keep flag is false here and below, so
        // resending leaves the resting message as it was.
        for (const DisplayMessage::Bytes& page : mScreenPages)
            if (!page.empty())
                SendHardwareDisplay(page, false);
    } else {
        SendHardwareDisplay(mRestingMessage, false);
    }
    if (mController != nullptr)
        mController->ShowEditorMessagePanel({});
}

void OutputHWManager::WriteHardwareDisplay(const std::vector<uint8_t>& bytes)
{
    if (mController == nullptr)
        return;
    // The result packs two values: a non-zero upper half means the parameter exists, and the lower
    // half is its id. For example 0x0000000100000025 means found, with id 37.
    const uint64_t found = mController->GetReservedInternalParamId(kHardwareDisplayIndex, 0);
    if ((found >> 32) == 0)
        return;
    const auto id = static_cast<uint32_t>(found);
    // The size of the parameter's default value serves as the limit: with a default of 256 bytes,
    // a 300-byte message is cut to 256 and a 20-byte one keeps its length.
    const size_t length = std::min(bytes.size(), mController->GetParamDescriptor(id).mDefaultValue.GetSize());
    ParamValue value = ParamValue::FromData(bytes.data(), length);
    mController->SetParamValue(BaseController::kSourceController, id, value);
}

void OutputHWManager::SendSoftConnect(bool active)
{
    OLOG("controllers", CLog::kDebug, "active=", active);
    if (mController == nullptr)
        return;
    const uint64_t found = mController->GetReservedInternalParamId(kSendSoftConnectIndex, 0);
    // A missing parameter skips only the write; the disconnect below can still follow.
    if ((found >> 32) != 0) {
        ParamValue value = ParamValue::FromFloat(active ? 1.0f : 0.0f);
        mController->SetParamValue(BaseController::kSourceController, static_cast<uint32_t>(found), value);
    }
    // Only a release outside the standalone application passes this point.
    if (active || mController->GetHostName() == kStandaloneHostName)
        return;
    if (OutputMidiManager* midi = mController->GetOutputMidiManager())
        midi->SoftDisconnectUnlockedPort();
}

void OutputHWManager::OnSoftConnect()
{
    OLOG("controllers", CLog::kDebug, "Received soft connect event");
    // The handshake is answered before the screens hear of it. The event's result is ignored
    // because no other handler follows.
    SendSoftConnect(true);
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::SoftConnect();
        DispatchToScreens(event);
    }
}

void OutputHWManager::RemoveSlotOnCurrentPreset(int part)
{
    // Part 0 means the whole preset elsewhere in this class, so it must not reach the removing
    // load call.
    if (part != 1 && part != 2) {
        OLOG("controllers", CLog::kError, "OutputHWManager - Trying to remove a slot that does not exists : ", part);
        return;
    }
    // An empty path in mode 3 removes that part from the current preset.
    RequireBrowserController().LoadPresetFromPath(0, part, std::string(), kRemovePartMode);
}

bool OutputHWManager::BuildSysexBrowser(const std::string& controllerName, bool reload)
{
    std::string name = controllerName;
    // On a reload the existing tree's name replaces the argument; controllerName counts only when
    // there is no tree.
    if (reload && mSysexRoot)
        name = mSysexRoot->GetName();
    if (mSysexRoot && mSysexRoot->GetName() == name && !reload)
        return true;
    // This pointer is not owned and must not outlive the tree replaced below. Clearing it also
    // prepares the later test, since a browser registers itself here while it is constructed.
    mControllerBrowser = nullptr;
    std::string path;
    // For a controller named "X" this looks for "controllers/browser/X-generated.xml". Finding
    // none is a normal outcome: the old tree goes and the answer is true.
    if (!CSingleton<Ondrel::Resources>::GetInstance()->FindFile("controllers/browser/" + name + "-generated.xml", path,
                                                                false, true)) {
        mSysexRoot.reset();
        return true;
    }
    mSysexRoot = std::make_unique<SysexComponent>(name);
    // The context takes a reference to the root, so the root has to exist first.
    mSysexShared = std::make_unique<SysexShared>(*this, mController, *mSysexRoot);
    bool built = SysexUIBuilder(*mSysexShared).BuildSysexBrowserFromFile(path);
    // A build that reports success but registered no browser counts as failed, because events
    // would have nowhere to go.
    if (built && mControllerBrowser == nullptr) {
        OLOG("controllers", CLog::kError, ": Midi Controller Browser not created");
        built = false;
    }
    if (!built) {
        mSysexRoot.reset();
        // A build that failed halfway may already have registered its browser, which would be left
        // dangling once the root is gone.
        mControllerBrowser = nullptr;
    }
    return built;
}

void OutputHWManager::HandleControllerValue(int steps, float fraction)
{
    if (mController == nullptr)
        return;
    // The order matters: whoever consumes the turn returns early, so neither the browsing below
    // nor the delayed load happens for it.
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Turn(steps, fraction);
        if (DispatchToScreens(event))
            return;
    }
    if (IsEssentialController() && mEssentialBrowser.GetCurrentState()->OnBrowseKnob(steps, fraction))
        return;
    mController->BrowsePresetFromHardware(steps, fraction);
    // The browsed preset loads once the turns pause.
    if (steps != 0)
        StartTimer(kDelayedLoadTimer, kDelayedLoadMs);
}

bool OutputHWManager::IsCurrentController(const std::string& name) const
{
    // Without a controller or an output MIDI manager no name matches, not even an empty one.
    const OutputMidiManager* midi = mController != nullptr ? mController->GetOutputMidiManager() : nullptr;
    return midi != nullptr && midi->GetCurrentControllerName() == name;
}

void OutputHWManager::BrowsePresetStep(int step)
{
    if (mController == nullptr)
        return;
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Turn(step, 0.0f);
        if (DispatchToScreens(event))
            return;
    }
    if (IsEssentialController() && mEssentialBrowser.GetCurrentState()->OnBrowseKnob(step, 0.0f))
        return;
    // Unlike HandleControllerValue, this path starts no delayed load.
    mController->BrowsePresetFromHardware(step);
}

// Goes straight to the base controller; OnValidatePreset comes here last, after the screens and
// the keyboard's state have declined the press.
void OutputHWManager::ValidatePreset(bool pressed)
{
    if (mController != nullptr)
        mController->ValidatePresetFromHardware(pressed);
}

void OutputHWManager::OnValidatePreset(bool pressed)
{
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Click(pressed);
        if (DispatchToScreens(event))
            return;
    }
    if (IsEssentialController() && mEssentialBrowser.GetCurrentState()->OnValidateButton(pressed))
        return;
    ValidatePreset(pressed);
}

void OutputHWManager::EditFirstPart()
{
    if (IsEssentialController())
        mEssentialBrowser.GoTo<EditingPartsState>();
}

void OutputHWManager::FollowControlledPart(int part)
{
    // Adding or replacing a part is a step in progress, and a part change must not throw the
    // keyboard out of it.
    if (!IsEssentialController() || mEssentialBrowser.GetCurrentStateId() == CVE3Browser::kAddingOrReplacingPart)
        return;
    if (part == 1 || part == 2)
        mEssentialBrowser.GoTo<ControllingPartState>();
    else
        mEssentialBrowser.GoTo<BrowsingPresetsState>();
}

void OutputHWManager::SelectBrowserEntry(int index)
{
    const OutputMidiManager* midi = mController != nullptr ? mController->GetOutputMidiManager() : nullptr;
    // An empty name means no current controller, and then the browser is left untouched.
    if (midi != nullptr && !midi->GetCurrentControllerName().empty()) {
        JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
        browser.SelectFilterEntry(index, 0);
        // Position 0 previews the entry at the selection without moving on, and no load timer is
        // started. Definitions that let the keyboard choose the filtering mode skip the preview.
        if (!CurrentDefinitionHasFlag(kCanSelectFilteringMode))
            PreviewBrowserEntry(0);
    }
    if (IsEssentialController() && mEssentialBrowser.GetCurrentStateId() == CVE3Browser::kBrowsingFilters)
        mEssentialBrowser.GoTo<BrowsingPresetsState>();
}

void OutputHWManager::BrowseFilter(int step) const
{
    if (mController != nullptr)
        mController->BrowseFilterFromHardware(step, true);
}

void OutputHWManager::ValidateFilter(bool pressed) const
{
    if (mController != nullptr)
        mController->ValidateBrowserFilterFromHardware(pressed);
}

std::vector<std::string> OutputHWManager::GetPlaylistNames() const
{
    // A browser without a playlist controller gives an empty list; only a missing browser
    // controller throws.
    const IPlaylistController* playlists = RequireBrowserController().GetPlaylistController();
    return playlists != nullptr ? playlists->GetPlaylistNames() : std::vector<std::string>();
}

void OutputHWManager::SetFilterCategory(int category)
{
    JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    // Filters are cleared and the category recorded before the switch, so both also happen for a
    // number no case handles. The flag is true for genres alone.
    browser.ClearAllFilters(category == 1);
    mFilterCategory = category;
    using JuceOndrelLib::BrowseNode;
    switch (category) {
    case 0:
        browser.SetCurrentFilterCategory(BrowseNode::kTypes, false);
        break;
    case 1:
        // Genres are one type within the characteristics, so that type is chosen before the
        // characteristics category is opened.
        browser.GetCharacteristicsController().SetShownType("Genres");
        browser.SetCurrentFilterCategory(BrowseNode::kCharacteristics, false);
        break;
    case 2:
        browser.BrowseSoundBanks();
        break;
    case 3:
        browser.SetCurrentFilterCategory(BrowseNode::kInstruments, false);
        break;
    default:
        OLOG("controllers", CLog::kWarning, "OutputHWManager - Filter category not implemented : ", category);
        break;
    }
}

} // namespace Ondrel::WrapperLib

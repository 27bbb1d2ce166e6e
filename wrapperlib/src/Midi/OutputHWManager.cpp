#include "Midi/OutputHWManager.h"

#include "CLog.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "Midi/Controllers/SysexComponent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/Controllers/SysexUIBuilder.h"
#include "Midi/OutputMidiManager.h"
#include "Resources.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SmartFilledController.h"
#include "PresetBrowser/BrowseNode.h"
#include "PresetManager/PresetManager.h"
#include "VST3/BaseController.h"

namespace Ondrel::WrapperLib {

OutputHWManager::OutputHWManager(BaseController* controller) : mController(controller) {}

OutputHWManager::~OutputHWManager()
{
    mSysexShared.reset();
    mSysexRoot.reset();
}

bool OutputHWManager::BuildSysexBrowser(const std::string& controllerName, bool reload)
{
    std::string name = controllerName;
    if (reload && mSysexRoot)
        name = mSysexRoot->GetName();
    if (mSysexRoot && mSysexRoot->GetName() == name && !reload)
        return true;
    mControllerBrowser = nullptr;
    std::string path;
    if (!CSingleton<Ondrel::Resources>::GetInstance()->FindFile("controllers/browser/" + name + "-generated.xml", path,
                                                                false, true)) {
        mSysexRoot.reset();
        return true;
    }
    mSysexRoot = std::make_unique<SysexComponent>(name);
    mSysexShared = std::make_unique<SysexShared>(*this, mController, *mSysexRoot);
    bool built = SysexUIBuilder(*mSysexShared).BuildSysexBrowserFromFile(path);
    if (built && mControllerBrowser == nullptr) {
        OLOG("controllers", CLog::kError, ": Midi Controller Browser not created");
        built = false;
    }
    if (!built) {
        mSysexRoot.reset();
        mControllerBrowser = nullptr;
    }
    return built;
}

void OutputHWManager::HandleControllerValue(int steps, float fraction)
{
    if (mController == nullptr)
        return;
    if (mControllerBrowser != nullptr) {
        HardwareEvent event = HardwareEvent::Turn(steps, fraction);
        if (mControllerBrowser->DispatchHardwareEvent(event))
            return;
    }
    mController->BrowsePresetFromHardware(steps, fraction);
}

void OutputHWManager::ShowPartTranspose(int part, const std::string& text, bool transpose, int delta)
{
    mShown = std::string(transpose ? "Transpose" : "Octave") + " " + std::to_string(part) + " " + text + " " +
             std::to_string(delta);
}

void OutputHWManager::ShowEditingPart(int part, const std::string& text)
{
    mShown = "Editing part " + std::to_string(part) + " " + text;
}

bool OutputHWManager::IsCurrentController(const std::string& name) const
{
    const OutputMidiManager* midi = mController != nullptr ? mController->GetOutputMidiManager() : nullptr;
    return midi != nullptr && midi->GetCurrentControllerName() == name;
}

void OutputHWManager::SendPetrel3Quit()
{
    if (IsCurrentController("Petrel 3"))
        ++mQuitNotices;
}

void OutputHWManager::BrowsePresetStep(int step)
{
    if (mController != nullptr)
        mController->BrowsePresetFromHardware(step);
}

void OutputHWManager::ValidatePreset(bool pressed)
{
    if (mController != nullptr)
        mController->ValidatePresetFromHardware(pressed);
}

void OutputHWManager::EnterBrowserState(int state)
{
    if (state == mBrowserState)
        return;
    mBrowserState = state;
    ++mBrowserStateEntries;
}

void OutputHWManager::ShowPreset(const PresetData& preset, bool /*resetBrowser*/, bool isLoaded)
{
    mHeldPreset = preset;
    mHeldPresetLoaded = isLoaded;
    ++mShownPresets;
}

void OutputHWManager::SendCurrentPreset(bool resetBrowser)
{
    PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        return;
    ShowPreset(presets->GetCurrentPreset(), resetBrowser, true);
}

void OutputHWManager::ShowBrowsingDisplay(const JuceOndrelLib::BrowsingDisplay& display)
{
    mBrowsingDisplay = display;
    ++mBrowsingDisplays;
}

void OutputHWManager::SetBrowsingState(bool browsing)
{
    mBrowsing = browsing;
}

void OutputHWManager::SelectPart(int part)
{
    mSelectedPart = part;
    if (part == 0)
        SendCurrentPreset(true);
}

void OutputHWManager::SetFavoritesIndicator(bool on)
{
    mFavoritesIndicator = on;
}

void OutputHWManager::SetFilterCategory(int category)
{
    PresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr;
    if (presets == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    JuceOndrelLib::PresetBrowserController& browser = *presets->GetPresetBrowserController();
    browser.ClearAllFilters(category == 1);
    mFilterCategory = category;
    using JuceOndrelLib::BrowseNode;
    switch (category) {
    case 0:
        browser.SetCurrentFilterCategory(BrowseNode::kTypes, false);
        break;
    case 1:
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

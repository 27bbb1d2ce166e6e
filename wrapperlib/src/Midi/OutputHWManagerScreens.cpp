// What the hardware-controller manager keeps and does for the controller's screen tree: the
// loaded preset's identity, the browsing screen's texts, the filter screens' memory, their
// back button and the filter refresh.
#include "Midi/OutputHWManager.h"

#include "log/CLog.h"
#include "Midi/ControllerDefinition.h"
#include "Midi/Controllers/HardwareEvent.h"
#include "Midi/Controllers/MidiControllerBrowser.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

namespace Ondrel::WrapperLib {

namespace {

constexpr uint32_t kTwoPartsInstrument = 60;
constexpr uint32_t kMultiInstrument = 1;

} // namespace

void OutputHWManager::SetPresetIdentity(const PresetDataId& id)
{
    mMulti = id.mode;
    mCurrentInstrumentId = static_cast<uint32_t>(id.instrumentId);
    mFirstPartInstrumentId = static_cast<uint32_t>(id.instrumentPart1);
    mSecondPartInstrumentId = static_cast<uint32_t>(id.instrumentPart2);
}

bool OutputHWManager::HasTwoPartIdentity() const
{
    return mMulti == 1 && (mCurrentInstrumentId == kTwoPartsInstrument || mCurrentInstrumentId == kMultiInstrument)
           && mFirstPartInstrumentId != 0 && mSecondPartInstrumentId != 0;
}

const std::string& OutputHWManager::GetRememberedFilterName(uint32_t state) const
{
    static const std::string kNone;
    return state < kRememberedFilterStates ? mRememberedFilterNames[state] : kNone;
}

void OutputHWManager::SetRememberedFilterName(uint32_t state, const std::string& name)
{
    if (state < kRememberedFilterStates)
        mRememberedFilterNames[state] = name;
}

bool OutputHWManager::HandleBack(const HardwareEvent& event)
{
    JuceOndrelLib::PresetBrowserController& browser = RequireBrowserController();
    if (event.kind != HardwareEvent::kFlag || event.pressed == 0)
        return false;
    if (!browser.IsBelowTopBrowseList())
        return false;
    browser.BrowseBack();
    return true;
}

void OutputHWManager::SetActivePlaylist(int /*index*/)
{
    OLOG("controllers", CLog::kWarning, "TODO: setting active playlist not implemented");
}

bool OutputHWManager::CanSelectFilteringMode() const
{
    return CurrentDefinitionHasFlag(kCanSelectFilteringMode);
}

void OutputHWManager::RefreshScreenFilters()
{
    if (mControllerBrowser != nullptr)
        mControllerBrowser->EmitRefreshFilters();
}

void OutputHWManager::RefreshBrowser()
{
    // Called from the browser's and the playlists' click handlers: an error escaping into
    // JUCE's dispatch would end the host.
    try {
        RefreshScreenFilters();
        SyncWithBrowser(1);
    } catch (const std::exception& error) {
        OLOG("controllers", CLog::kError, "OutputHWManager browser refresh failed: ", error.what());
    }
}

} // namespace Ondrel::WrapperLib

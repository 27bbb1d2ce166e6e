/*
 * Holds the browser's configuration and view state in memory and gives the preset manager's hooks
 * bodies without effect. The database path and instrument names are fixed at construction, and the
 * preset folder follows from that path.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include <utility>

#include "PathUtils.h"

namespace Ondrel {

PresetBrowserController::PresetBrowserController(std::string databasePath, std::vector<std::string> instruments)
    : mDatabasePath(std::move(databasePath)), mInstruments(std::move(instruments))
{
}

PresetBrowserController::~PresetBrowserController() = default;

void PresetBrowserController::Initialize(bool start, bool /*populate*/, bool /*testBuild*/)
{
    // Follows `start` alone: a later call with false makes IsInitialized() answer false again.
    mInitialized = start;
}

std::string PresetBrowserController::GetPresetFolder() const
{
    // Worked out on each call, so it cannot disagree with the database path.
    return PathUtils::GetParentFolder(mDatabasePath);
}

void PresetBrowserController::SetViewKind(int kind, bool /*refresh*/)
{
    mViewKind = kind;
}

void PresetBrowserController::UpdatePresetInDatabase(const PresetDataId&, const std::string&, int, bool) {}

void PresetBrowserController::SyncPresetVariations(int, bool) {}

void PresetBrowserController::UpdateLastOpenTime(const PresetDataId&) {}

void PresetBrowserController::OnPresetLoaded(const PresetData&) {}

void PresetBrowserController::OnPresetLoadedInPart(const PresetData&, int) {}

void PresetBrowserController::OnBeforePresetSave(PresetData&) {}

std::string PresetBrowserController::GetEntryFilePath(const PresetDataId&) const
{
    return {};
}

void PresetBrowserController::UpdateSmartFilledControllers(int) {}

} // namespace Ondrel

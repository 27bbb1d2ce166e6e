/*
 * Keeps the current preset, its modified mark and the session statistics, and loads a record by
 * passing it to the applier first.
 */
#include "Preset/PresetManager.h"

#include "PresetBrowser/PresetBrowserController.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace Ondrel::WrapperLib {

PresetManager::PresetManager(Applier applier) : mApplier(std::move(applier)) {}

PresetManager::~PresetManager() = default;

void PresetManager::MarkCurrentPresetModified(int /*part*/)
{
    mCurrentPresetModified = true;
}

bool PresetManager::LoadPreset(const PresetData& record, const PresetToLoadInfo& /*info*/)
{
    // A refused record leaves the current preset and its mark untouched; an empty applier counts
    // as success.
    if (mApplier && !mApplier(record))
        return false;
    // The caller may pass the current preset itself, which needs no copy.
    if (&record != &mCurrentPreset)
        mCurrentPreset = record;
    mCurrentPresetModified = false;
    return true;
}

PresetBrowserController& PresetManager::GetPresetBrowserController() const
{
    if (!mBrowser)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mBrowser;
}

void PresetManager::SetPresetBrowserController(std::unique_ptr<PresetBrowserController> browser)
{
    mBrowser = std::move(browser);
}

void PresetManager::MergeStatistics(const nlohmann::json& record)
{
    nlohmann::json merged = GetSessionStatistics();
    // A null member removes its key: {"a":1} patched with {"a":null} gives {}.
    merged.merge_patch(record);
    mSessionStatistics = merged.dump();
}

nlohmann::json PresetManager::GetSessionStatistics() const
{
    return nlohmann::json::parse(mSessionStatistics);
}

} // namespace Ondrel::WrapperLib

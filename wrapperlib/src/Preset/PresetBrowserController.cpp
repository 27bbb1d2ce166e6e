/*
 * Holds the preset browser's configuration in plain members: Initialize records only its start
 * flag and SetViewKind only the kind, so the remaining arguments, refresh included, have no
 * effect.
 */
#include "Preset/PresetBrowserController.h"

#include <utility>

namespace Ondrel::WrapperLib {

PresetBrowserController::PresetBrowserController(std::string databasePath, PresetManager& manager,
                                                 std::vector<std::string> instruments)
    : mDatabasePath(std::move(databasePath)), mManager(manager), mInstruments(std::move(instruments))
{
}

void PresetBrowserController::Initialize(bool start, bool /*populate*/, bool /*testBuild*/)
{
    mInitialized = start;
}

void PresetBrowserController::SetViewKind(int kind, bool /*refresh*/)
{
    mViewKind = kind;
}

} // namespace Ondrel::WrapperLib

/*
 * Passes the preset commands on to the controller, except for the listing, which the console
 * builds, and the transition kind, which travels through the audio path to the plug-ins manager.
 */
#include "Remote/ControllerPresetAccess.h"

#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "PresetManager/PresetManager.h"
#include "Remote/RemoteController.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/ControllerAudioPath.h"

namespace Ondrel::WrapperLib {

ControllerPresetAccess::ControllerPresetAccess(BaseController& controller, const RemoteController& console)
    : mController(controller)
    , mConsole(console)
{
}

IPresetManager* ControllerPresetAccess::PresetManager()
{
    return mController.GetPresetManager();
}

bool ControllerPresetAccess::IsSlotChangePending() const
{
    return mController.IsEngineChangePending();
}

bool ControllerPresetAccess::SetPresetTransitionKind(std::uint32_t kind)
{
    const ControllerAudioPath* audio = mController.GetAudioPath();
    // The audio path and its manager can each be null; false then tells the caller that nothing
    // was set.
    PlugInsManager* manager = audio != nullptr ? audio->Manager() : nullptr;
    if (manager == nullptr)
        return false;
    manager->SetTransitionKind(kind);
    return true;
}

std::string ControllerPresetAccess::ListPresets(int mode, const std::string& bank, int instrument)
{
    // The mode becomes the console's type (0 factory, 1 user, 2 all).
    return mConsole.ListPresets(mode, bank, instrument);
}

} // namespace Ondrel::WrapperLib

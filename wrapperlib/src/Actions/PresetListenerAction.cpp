#include "Actions/PresetListenerAction.h"

#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

PresetListenerAction::PresetListenerAction(BaseController* controller) : mController(controller)
{
    if (mController == nullptr)
        return;
    if (PresetManager* manager = mController->GetPresetManager())
        manager->AddListener(this);
}

PresetListenerAction::~PresetListenerAction()
{
    if (mController == nullptr)
        return;
    if (PresetManager* manager = mController->GetPresetManager())
        manager->RemoveListener(this);
}

} // namespace Ondrel::WrapperLib

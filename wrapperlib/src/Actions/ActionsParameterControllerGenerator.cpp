/*
 * Forwards controller creation and preset manager lookup to the one BaseController given at
 * construction, which must outlive this object.
 */
#include "Actions/ActionsParameterControllerGenerator.h"

#include "GUI/JucedGuiParamController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

JuceOndrelLib::DeclarativeUI::IParameterController* ActionsParameterControllerGenerator::CreateParameterController(
    int parameterId, JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
    JuceOndrelLib::DeclarativeUI::IViewControlled* binding)
{
    // The cast maps a negative id to a large unsigned one, -1 to 4294967295.
    return JucedGuiParamController::Create(mController, static_cast<uint32_t>(parameterId), owner, binding);
}

Ondrel::IPresetManager* ActionsParameterControllerGenerator::GetPresetManager() const
{
    return mController->GetPresetManager();
}

} // namespace Ondrel::WrapperLib

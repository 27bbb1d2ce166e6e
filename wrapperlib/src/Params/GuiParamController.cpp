/*
 * Filters a parameter's changes for one widget. Construction does not register; until Register
 * stores the manager's tag, the widget's own changes cannot be recognised.
 */
#include "Params/GuiParamController.h"

#include "Params/IParamManager.h"

namespace Ondrel::WrapperLib {

GuiParamController::GuiParamController(IParamManager* manager, uint32_t paramId) : mManager(manager), mParamId(paramId)
{
}

GuiParamController::~GuiParamController()
{
    if (mManager)
        mManager->UnregisterController(mParamId, this);
}

void GuiParamController::Register()
{
    if (mManager)
        mSourceTag = mManager->RegisterController(mParamId, this);
}

void GuiParamController::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // Drops the echo of the widget's own edit, and ids left over from an earlier binding.
    if (source == mSourceTag || id != mParamId)
        return;
    if (source == kDisplayOnlySource)
        SetDisplayedValue(value);
    else
        NotifyParamChanged(value);
}

} // namespace Ondrel::WrapperLib

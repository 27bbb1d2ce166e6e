/*
 * Looks the popup up through UI builder 0 and hands it the managers of bank 0's slots, skipping
 * slots without one. Each manager is added before it is asked to notify, so that the popup is
 * already registered when the states go out.
 */
#include "SamplesPopupRegistration.h"

#include "GUI/JucedUIBuilder.h"
#include "VST3/controller/BaseController.h"
#include "dialogs/SampleMissingPopup.h"

namespace Ondrel::WrapperLib {

JuceOndrelLib::SampleMissingPopup* FindSampleMissingPopup(const BaseController& controller)
{
    const JucedUIBuilder* builder = controller.FindUIBuilder(0);
    // The cast turns a missing popup, or a component of another type, into null.
    return builder == nullptr ? nullptr
                              : dynamic_cast<JuceOndrelLib::SampleMissingPopup*>(builder->GetSampleMissingPopup());
}

void RegisterSamplesManagersWithPopup(BaseController& controller)
{
    JuceOndrelLib::SampleMissingPopup* popup = FindSampleMissingPopup(controller);
    if (popup == nullptr)
        return;
    for (int slot = 0; slot < BaseController::kSlotCount; ++slot)
        if (SamplesManager* manager = controller.GetSlot(0, slot).mSamplesManager.get()) {
            popup->AddSamplesManager(manager);
            manager->NotifyAllSampleStates();
        }
}

} // namespace Ondrel::WrapperLib

#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"

namespace Ondrel::WrapperLib {

class BaseController;

// What the actions of a part's actions file get for the parameter controllers
// they make: the GUI's own kind, bound to this controller.
class ActionsParameterControllerGenerator : public JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    explicit ActionsParameterControllerGenerator(BaseController* controller) : mController(controller) {}

    // A JucedGuiParamController of the id and its descriptor, owned by the caller.
    JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int parameterId, JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                              JuceOndrelLib::DeclarativeUI::IViewControlled* binding) override;
    // Actions keep the controllers they made on their parameter.
    void RebindParameterController(JuceOndrelLib::DeclarativeUI::IParameterController* /*controller*/,
                                   int /*parameterId*/) override
    {
    }
    Ondrel::IPresetManager* GetPresetManager() const override;

private:
    BaseController* mController;
};

} // namespace Ondrel::WrapperLib

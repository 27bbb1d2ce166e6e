#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IViewControlled;
class SmartComponent;

// What widget creators need of the parameter tooltip manager: entering a built component with the
// binding whose parameters its tooltip shows. Keeps the framework free of the manager's widget code.
class IParamTooltipRegistry {
public:
    virtual void RegisterComponent(SmartComponent* component, IViewControlled* binding) = 0;

protected:
    ~IParamTooltipRegistry() = default;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// One parameter as the GUI sees it; the plug-in's controller implements it.
class IParameterController {
public:
    virtual ~IParameterController() = default;

    // The item names of a discrete parameter, in item order; empty for a continuous one.
    virtual std::vector<std::string> GetItemList() const = 0;
    virtual int GetItemCount() const = 0;
    // The index of the current item.
    virtual int GetItemIndex() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetValueText() const = 0;
};

// Makes the controller of a parameter id; null when the id names no parameter.
class IParameterControllerGenerator {
public:
    virtual ~IParameterControllerGenerator() = default;
    virtual IParameterController* CreateParameterController(int parameterId) = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SmartComponent;

// Where a component sends signal and slot names it does not know: the
// parameter binding of a parameter-bound widget.
class IRegisterSignalSlotListener {
public:
    virtual bool onSmartComponentSignalRegistered(SmartComponent* component, const std::string& name) = 0;
    virtual bool onSmartComponentSlotRegistered(SmartComponent* component, const std::string& name) = 0;
    virtual ~IRegisterSignalSlotListener() = default;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SmartComponent;
}

namespace Ondrel::JuceOndrelLib::TutoEditor {

// One signal-target row of the current step: the plug-in button that
// receives the step's signal and the slot called on it.
struct SignalTarget {
    std::string name;
    int slot = 1; // 1 "SwitchOn", 2 "SwitchOff"
    DeclarativeUI::SmartComponent* component = nullptr; // not owned
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor

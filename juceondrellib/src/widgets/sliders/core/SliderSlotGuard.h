#pragma once

#include <exception>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Logs a slot failure under "gui" at level error: "<component>: slot <slot> failed: <what>".
void LogSliderSlotFailure(const std::string& componentName, const char* slotName, const char* what) noexcept;

// Runs the body of a named slot called at run time: a failure is logged and
// the slot's state is left as it was (the body changes nothing before it can
// fail), never thrown into the signal that called it.
template <class Body>
void RunSliderSlot(const std::string& componentName, const char* slotName, Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        LogSliderSlotFailure(componentName, slotName, error.what());
    } catch (...) {
        LogSliderSlotFailure(componentName, slotName, "unknown exception");
    }
}

} // namespace Ondrel::JuceOndrelLib

#include "Debug/DebugController.h"

namespace Ondrel::JuceOndrelLib::Debug {

DebugController::DebugController(bool flag) : mFlag(flag)
{
    name = "Debug Tool";
}

void DebugController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    mLastComponent = component;
}

void DebugController::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    mLastComponent = component;
}

void DebugController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (mLastComponent == component)
        mLastComponent = nullptr;
}

} // namespace Ondrel::JuceOndrelLib::Debug

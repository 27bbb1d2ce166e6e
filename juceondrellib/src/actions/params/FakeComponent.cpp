/*
 * Draws another component's content through a pointer it does not own, and draws nothing once that
 * pointer is null.
 */
#include "FakeComponent.h"

namespace Ondrel::JuceOndrelLib {

// A null component is accepted and leaves just the name prefix.
FakeComponent::FakeComponent(DeclarativeUI::SmartComponent* component)
    : SmartComponent("Fake " + (component != nullptr ? component->getName().toStdString() : std::string())),
      mComponent(component)
{
}

FakeComponent::~FakeComponent()
{
    mComponent = nullptr;
}

void FakeComponent::PaintContent(juce::Graphics& g)
{
    if (mComponent != nullptr)
        mComponent->PaintContent(g);
}

} // namespace Ondrel::JuceOndrelLib

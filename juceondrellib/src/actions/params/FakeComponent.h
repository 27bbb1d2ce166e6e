#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

// A stand-in that paints like a real component (its own content, not its
// children), so that an animation can fade it without touching the real one.
// Named "Fake " + the real component's name.
class FakeComponent : public DeclarativeUI::SmartComponent {
public:
    explicit FakeComponent(DeclarativeUI::SmartComponent* component);
    ~FakeComponent() override;

    void PaintContent(juce::Graphics& g) override;

    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    // The real component went away.
    void Forget() { mComponent = nullptr; }

private:
    DeclarativeUI::SmartComponent* mComponent; // not owned
};

} // namespace Ondrel::JuceOndrelLib

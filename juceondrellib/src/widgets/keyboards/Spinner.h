#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the least of the keyboards-and-waveforms spinner that a dynamic
// list needs to copy one: its rotation step from the constructor's value.
// The spinner's own implementation replaces this class.
class Spinner : public DeclarativeUI::SmartComponent {
public:
    static constexpr double kStepFactor = 125.66370614359172; // 40 pi

    Spinner(const std::string& name, float value)
        : SmartComponent(name), mStep(static_cast<float>(kStepFactor / (static_cast<double>(value) * 1000.0)))
    {
    }
    float GetStep() const { return mStep; }
    // The constructor value that gives this step.
    static float ValueOfStep(float step) { return static_cast<float>(kStepFactor / (static_cast<double>(step) * 1000.0)); }

private:
    float mStep;
};

} // namespace Ondrel::JuceOndrelLib

#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "spinner": a busy indicator that turns the text of its own drawable (an
// icon glyph, say) about its centre, one full turn per period, while it is
// spinning and showing. The slot "SetSpinning" switches it (0 stops and puts
// the text back upright). Widgets that copy a spinner build the copy with the
// constructor and the period of the original (ValueOfStep). Message thread only.
class Spinner : public DeclarativeUI::SmartComponent, private juce::Timer {
public:
    static constexpr double kStepFactor = 125.66370614359172; // 40 pi: one turn per period at one tick every 20 ms
    static constexpr int kTickMs = 20;

    // Spinning from the start; a period of 0 gives a step of 0 (it stands still).
    Spinner(const std::string& name, float period);
    ~Spinner() override;

    // Throws Ondrel::CException for a missing "period", one that is no expression, or a bad "spinning".
    static std::unique_ptr<Spinner> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    float GetStep() const { return mStep; }
    // The period that gives this step.
    static float ValueOfStep(float step) { return static_cast<float>(kStepFactor / (static_cast<double>(step) * 1000.0)); }
    bool IsSpinning() const { return mSpinning; }
    bool IsTurning() const { return isTimerRunning(); }
    float GetAngle() const;

    void SetSpinning(int on);
    void visibilityChanged() override;
    // One tick: the angle moves on by the step, modulo a full turn.
    void timerCallback() override;

private:
    static float StepOfPeriod(float period);
    void SetAngle(float radians);

    bool mSpinning = true;
    float mStep;
};

} // namespace Ondrel::JuceOndrelLib

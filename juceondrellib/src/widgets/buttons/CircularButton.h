#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/buttons/Button.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

// The momentary button of "circularbutton": every click moves its discrete
// parameter "step" values on (backwards when negative), wrapping at the ends
// or stopping there, and passing over the skipped values ("values-skipped",
// changed at run time by the slot "SetValueSkipped"(value, skipped)). It
// looks pressed only while held and never shows the parameter's value.
// Message thread only.
class CircularButton : public Button, public DeclarativeUI::IViewControlled {
public:
    CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamId id);
    ~CircularButton() override;

    // The creator of "circularbutton"; errors throw Ondrel::CException.
    static std::unique_ptr<CircularButton> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  IMidiAssignmentManager* midiAssignment,
                                                  DeclarativeUI::SShared& shared);

    // The next value index from index among count values (a pure rule: step,
    // wrap and skipped values). With every value skipped, index stays.
    int NextIndex(int index, int count) const;
    // Writes the next value inside an edit gesture (also when it is the current one).
    void StepParameter();
    // skipped 1: value is passed over; anything else: reachable again.
    void SetValueSkipped(int value, int skipped);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    // The look does not follow the parameter.
    void UpdateViewFromModel(DeclarativeUI::ParamId) override {}

    int mStep = 1;
    bool mWrap = true;
    std::unordered_set<int> mSkippedValues;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // index moved by delta with wrap (a true modulo) or clamped at the ends.
    int Advance(int index, int delta, int count) const;

    bool mMouseDownTakenByController = false;
};

} // namespace Ondrel::JuceOndrelLib

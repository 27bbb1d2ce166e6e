#pragma once

#include "widgets/sliders/core/IUncontrolledSlider.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;
namespace DeclarativeUI {
class IParameterController;
}

// The "Min" or "Max" cell of a MIDI assignment row: dragging it up or down
// changes that limit of the slot's range (stored in 1/127 steps, an inverted
// range allowed); it shows the parameter value the limit stands for, in the
// parameter's own units. Message thread only.
class MidiMinMaxSlider : public IUncontrolledSlider {
public:
    enum Limit : int { kMinimum = 0, kMaximum = 1 };

    MidiMinMaxSlider(const std::string& name, IMidiAssignmentManager* store,
                     const DeclarativeUI::IParameterController* controller, int ccNumber, int channel, int limit,
                     bool controllerEditMode);

    float GetValue() override;
    void SetValue(float value) override;

    // Shows the limit the store holds now.
    void RefreshFromStore();
    // The parameter's display value for the cell's value; empty without a controller.
    std::string FormatValueText() const;

    int GetLimit() const { return mLimit; }

private:
    IMidiAssignmentManager* mStore;
    const DeclarativeUI::IParameterController* mController;
    int mCCNumber;
    int mChannel;
    int mLimit;
    bool mControllerEditMode;
};

} // namespace Ondrel::JuceOndrelLib

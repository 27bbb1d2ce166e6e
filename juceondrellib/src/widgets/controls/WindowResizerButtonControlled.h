/*
 * Declares a parameter-bound toggle button that is also its own listener and a window resizer.
 * Create builds it, InitAfterAllGUILoaded hooks it to itself, and toggles then pass through
 * onSmartComponentToggled to the WindowResizer base, which learns the current state through
 * IsResizerOn.
 */
#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/controls/WindowResizer.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "windowresizerbuttoncontrolled": the window resizer button whose state
// follows a parameter; a parameter change that flips it resizes as a click.
class WindowResizerButtonControlled : public ButtonControlled,
                                      public DeclarativeUI::ISmartComponentListener,
                                      public WindowResizer {
public:
    // ButtonControlled stands before WindowResizer in the base list, so the button part already
    // exists when the resizer takes its reference to it, and is still there when the resizer is
    // destroyed.
    WindowResizerButtonControlled(const std::string& name, int toggleMode,
                                  DeclarativeUI::IParameterControllerGenerator* generator,
                                  DeclarativeUI::ParamId paramId, const ResizerAttributes& amounts);
    ~WindowResizerButtonControlled() override;

    static std::unique_ptr<WindowResizerButtonControlled> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 IMidiAssignmentManager* midiAssignment,
                                                                 DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component) override;

protected:
    bool IsResizerOn() const override { return GetToggleState(); }
};

} // namespace Ondrel::JuceOndrelLib

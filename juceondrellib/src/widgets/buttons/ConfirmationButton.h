#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The button of "confirmationbutton": a press opens the GUI's "MessagePopup"
// as a warning with the "info-text" and "Ok" / "Cancel"; only "Ok" replays
// the press and the release, so the parameter and the click signals change
// as if the button had been clicked. The real release never toggles it.
// Message thread only.
class ConfirmationButton : public ButtonControlled {
public:
    ConfirmationButton(const std::string& name, int toggleMode, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamId paramId);
    ~ConfirmationButton() override;

    // The creator of "confirmationbutton"; errors throw Ondrel::CException.
    static std::unique_ptr<ConfirmationButton> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      IMidiAssignmentManager* midiAssignment,
                                                      DeclarativeUI::SShared& shared);

    // Finds the popup; replaces Button's initial status signals.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void mouseDown(const juce::MouseEvent& e) override;

    const std::string& GetInfoText() const { return mInfoText; }
    bool HasPendingPress() const { return mPendingMouseEvent != nullptr; }

private:
    // "Ok": the stored press and its release replayed.
    void Confirm();

    MessagePopup* mMessagePopup = nullptr;
    std::string mInfoText;
    std::unique_ptr<juce::MouseEvent> mPendingMouseEvent;
};

} // namespace Ondrel::JuceOndrelLib

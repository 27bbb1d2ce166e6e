/*
 * Puts a question between a press and its effect. mouseDown stores a copy of the event, sets up
 * the message popup and opens it, without calling the base class. The "Ok" action calls Confirm,
 * which hands the stored event to the base class as a press and a release. The popup is looked up
 * in InitAfterAllGUILoaded, so presses before that are logged and ignored.
 */
#include "widgets/buttons/ConfirmationButton.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

ConfirmationButton::ConfirmationButton(const std::string& name, int toggleMode,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       DeclarativeUI::ParamId paramId)
    : ButtonControlled(name, toggleMode, generator, paramId)
{
}

ConfirmationButton::~ConfirmationButton() = default;

std::unique_ptr<ConfirmationButton> ConfirmationButton::Create(rapidxml::xml_node<char>* node,
                                                               const std::string& name,
                                                               IMidiAssignmentManager* midiAssignment,
                                                               DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const ButtonAttributes toggle = GetToggleAttribute(node, shared);
    auto button = std::make_unique<ConfirmationButton>(name, toggle.mToggleMode, shared.mGenerator, parameters.paramId);
    button->InitFromXml(node, name, midiAssignment, shared, toggle, parameters, true);
    // The real press only asks and the replayed one acts, so the real release never toggles.
    button->mClickOnMouseDown = true;
    // Raw text: the message is shown as written, without constants.
    if (const auto* info = XMLUtils::GetAttribute("info-text", node, style))
        button->mInfoText.assign(info->value(), info->value_size());
    return button;
}

void ConfirmationButton::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // The button does not own the popup; it keeps a plain pointer to a component found by its type
    // name.
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, MessagePopup::kTypeName);
}

void ConfirmationButton::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mMessagePopup == nullptr) {
        OLOG("gui", CLog::kWarning, "Press on ", getName().toStdString(), " ignored: the message popup is not known yet");
        return;
    }
    // The event passed in is valid just during this callback, while the answer comes later, so a
    // copy is built field by field. It names the main mouse source, and the last argument marks it
    // as not dragged. A further press replaces the stored one.
    mPendingMouseEvent = std::make_unique<juce::MouseEvent>(
        juce::Desktop::getInstance().getMainMouseSource(), e.position, e.mods, e.pressure, e.orientation, e.rotation,
        e.tiltX, e.tiltY, e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition, e.mouseDownTime,
        e.getNumberOfClicks(), false);
    // The type, the text and both buttons are set again on each accepted press, so the popup shows
    // nothing left from an earlier use.
    mMessagePopup->SetPopupType(IMessagePopup::Warning);
    mMessagePopup->SetMessage(mInfoText);
    // The popup may outlive the button (a rebuild while it is open): its actions then do nothing.
    juce::Component::SafePointer<ConfirmationButton> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self != nullptr)
                self->Confirm();
            return true;
        },
        true, true);
    // Cancel does not touch the button: no toggle takes place, and the stored press stays until
    // another press replaces it.
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

void ConfirmationButton::Confirm()
{
    // The stored press can be used once; a second call finds nothing and returns.
    if (!mPendingMouseEvent)
        return;
    // Taken first: the replay may open the popup again through a connection.
    const std::unique_ptr<juce::MouseEvent> event = std::move(mPendingMouseEvent);
    // The call names the base class because the mouseDown of this class would just open the popup
    // again. mClickOnMouseDown is set in Create, so the press is the part that acts.
    ButtonControlled::mouseDown(*event);
    ButtonControlled::mouseUp(*event);
    SmartComponent::mouseUp(*event);
}

} // namespace Ondrel::JuceOndrelLib

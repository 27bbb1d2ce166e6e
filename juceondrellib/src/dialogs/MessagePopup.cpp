/*
 * Builds the popup from its XML node and routes clicks, Escape and focus to its buttons. Loading
 * the children ends in BuildFromChildren, which looks up the details box; until then mDetails is
 * null. Clicks and Escape meet in OnButtonClicked, so a key press runs the same logic as the
 * mouse. Each layout pass measures the fixed height first and then fits the popup to its message.
 */
#include "dialogs/MessagePopup.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textboxes/TextBox.h"

namespace Ondrel::JuceOndrelLib {

const std::string MessagePopup::kTypeName = "MessagePopup";

MessagePopup::MessagePopup(const std::string& name, int options) : ATopLevelComponent(name, options) {}

MessagePopup::~MessagePopup() = default;

std::unique_ptr<MessagePopup> MessagePopup::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto popup = std::make_unique<MessagePopup>(name);
    // The popup follows the parent's scale.
    popup->mLayoutMode = ByScale;
    popup->SetTopLevelAttributes(node, name, shared);
    return popup;
}

void MessagePopup::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                       DeclarativeUI::SShared& shared)
{
    ATopLevelComponent::SetWidgetAttributes(node, style, shared);
    mAutoResize = XMLUtils::GetBoolAttribute("auto-resize", node, style, mAutoResize, shared.mNumericConstants);
}

void MessagePopup::BuildFromChildren()
{
    IMessagePopup::BuildFromChildren();
    // The search is recursive, and the cast gives null when the child is absent or is not a
    // TextBox, so users of mDetails must test it.
    mDetails = dynamic_cast<TextBox*>(FindChild(getName().toStdString() + "_Message_Details", true));
}

void MessagePopup::SetPopupType(int type)
{
    IMessagePopup::SetPopupType(type);
    // Changing the type hides and empties the details box, so details have to be filled in after
    // this call.
    if (mDetails != nullptr) {
        mDetails->setVisible(false);
        mDetails->SetText("");
    }
}

void MessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    BuildFromChildren();
}

void MessagePopup::LayoutChildren()
{
    // A layout pass that arrives while mResizing is set must not start another measure and refit.
    if (mResizing)
        return;
    ATopLevelComponent::LayoutChildren();
    MeasureFixedHeight();
    // At another size the message's lines are laid out anew (a small panel keeps its text readable,
    // so it takes more lines than the scale alone gives): the popup fits them again.
    RefitToMessage();
}

void MessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    OnButtonClicked(component);
}

ButtonBase* MessagePopup::ShowingButton(bool first) const
{
    ButtonBase* found = nullptr;
    // With only slots 0 and 2 visible, first = true stops at slot 0, while first = false runs on
    // and ends with slot 2.
    for (const PopupButton& slot : mButtons)
        if (slot.button != nullptr && slot.button->isVisible()) {
            found = slot.button;
            if (first)
                break;
        }
    return found;
}

bool MessagePopup::keyPressed(const juce::KeyPress& key)
{
    // Either option is enough, but Escape with a modifier goes to the base class.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !key.getModifiers().isAnyModifierKeyDown()
        && (HasOption(kCloseOnEscape) || HasOption(kCaptureAllKeys))) {
        if (ButtonBase* decline = ShowingButton(false))
            OnButtonClicked(decline);
        else
            Close();
        return true;
    }
    return ATopLevelComponent::keyPressed(key);
}

void MessagePopup::focusGained(FocusChangeType cause)
{
    ATopLevelComponent::focusGained(cause);
    // ShowingButton tests only the button's own visible flag; isShowing also requires its parents
    // to be on screen.
    if (ButtonBase* button = ShowingButton(true); button != nullptr && button->isShowing())
        DeclarativeUI::KeysRecord::Give(*button);
}

} // namespace Ondrel::JuceOndrelLib

/*
 * Keeps a button's hover look forced on between the enter and exit events of a mouse group built
 * over it.
 */
#include "widgets/buttons/features/WithMouseOverGroup.h"

#include "DeclarativeUI/component/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

WithMouseOverGroup::MouseOverListener::MouseOverListener(DeclarativeUI::SmartComponent& button)
    : MouseEnterGroup(button), mButton(button)
{
}

void WithMouseOverGroup::MouseOverListener::OnGroupEnter(const juce::MouseEvent&)
{
    SetHovered(true);
}

void WithMouseOverGroup::MouseOverListener::OnGroupExit(const juce::MouseEvent&)
{
    SetHovered(false);
}

void WithMouseOverGroup::MouseOverListener::SetHovered(bool hovered)
{
    // The flag changes even when the button does not repaint on mouse activity; only the repaint
    // and its count are skipped.
    mButton.mForcedHover = hovered;
    if (!mButton.RepaintsOnMouseActivity())
        return;
    ++mRepaintRequests;
    mButton.repaint();
}

// The group goes while the button is still whole.
WithMouseOverGroup::~WithMouseOverGroup() = default;

void WithMouseOverGroup::SetAttributes(const rapidxml::xml_node<char>*, const rapidxml::xml_node<char>*,
                                       DeclarativeUI::SShared&)
{
    // Resetting first destroys the old group before the new one is built; assignment alone would
    // have both alive on the button for a moment.
    mListener.reset();
    mListener = std::make_unique<MouseOverListener>(GetComponent());
}

} // namespace Ondrel::JuceOndrelLib

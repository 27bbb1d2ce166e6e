/*
 * Finds the tabbed group with the highest escape order among a build's actions, closes it, and
 * then repairs the keyboard focus if nothing showing holds it.
 */
#include "EscapeCloser.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "TabbedGroup.h"
#include "widgets/buttons/ButtonBase.h"

#include <cstdint>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

bool EscapeCloser::CloseTopmost(SShared& shared)
{
    TabbedGroup* topmost = nullptr;
    // Starting at 0 with a strict comparison means a group whose order is 0 is never picked; of
    // two equal orders the first met wins.
    uint64_t latest = 0;
    for (const auto& [name, action] : shared.mActions)
        if (auto* group = dynamic_cast<TabbedGroup*>(action); group != nullptr && group->EscapeOrder() > latest) {
            latest = group->EscapeOrder();
            topmost = group;
        }
    if (topmost == nullptr)
        return false;
    ButtonBase* button = topmost->CloseOnEscape();
    // Focus is examined after the close, because closing can hide the component that held it.
    if (const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused->isShowing())
        return true;
    if (button != nullptr && button->isShowing())
        button->grabKeyboardFocus();
    else if (shared.mRootComponent != nullptr && shared.mRootComponent->isShowing())
        shared.mRootComponent->grabKeyboardFocus();
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

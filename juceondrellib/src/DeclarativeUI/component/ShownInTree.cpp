/*
 * Climbs the parent chain until a hidden component answers false; a component without a parent
 * gives true, even when hidden.
 */
#include "DeclarativeUI/component/ShownInTree.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

bool IsShownInTree(const juce::Component& component)
{
    for (const juce::Component* c = &component; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

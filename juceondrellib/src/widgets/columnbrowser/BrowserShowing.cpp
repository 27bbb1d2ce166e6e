#include "widgets/columnbrowser/BrowserShowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::BrowserShowing {

namespace {
bool sUseVisibilityChain = false;
}

bool IsShowing(const juce::Component& component)
{
    if (!sUseVisibilityChain)
        return component.isShowing();
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

void UseVisibilityChain(bool on)
{
    sUseVisibilityChain = on;
}

} // namespace Ondrel::JuceOndrelLib::BrowserShowing

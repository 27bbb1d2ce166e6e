#include "widgets/columnbrowser/BrowserShowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::BrowserShowing {

namespace {
// Nested users (several benches alive at once) each switch it on and off once.
int sVisibilityChainUsers = 0;
}

bool IsShowing(const juce::Component& component)
{
    if (sVisibilityChainUsers <= 0)
        return component.isShowing();
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

void UseVisibilityChain(bool on)
{
    sVisibilityChainUsers += on ? 1 : -1;
}

} // namespace Ondrel::JuceOndrelLib::BrowserShowing

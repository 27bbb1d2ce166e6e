/*
 * Keeps one mouse listener on the top-level window of the followed component, moves it when Follow
 * finds a different window and takes it off in the destructor.
 */
#include "widgets/patching/PointerWatch.h"

namespace Ondrel::JuceOndrelLib {

PointerWatch::PointerWatch(std::function<void()> onEvent) : mOnEvent(std::move(onEvent)) {}

PointerWatch::~PointerWatch()
{
    Follow(nullptr);
}

void PointerWatch::Follow(juce::Component* component)
{
    juce::Component* window = component != nullptr ? component->getTopLevelComponent() : nullptr;
    if (window == mWindow.getComponent())
        return;
    // A window destroyed in the meantime reads as null through the SafePointer, so there is
    // nothing to unregister from.
    if (juce::Component* old = mWindow.getComponent())
        old->removeMouseListener(this);
    mWindow = window;
    if (window != nullptr)
        window->addMouseListener(this, true);
}

bool PointerWatch::IsPointerOverWindow() const
{
    const juce::Component* window = mWindow.getComponent();
    const juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    return window != nullptr && under != nullptr && (under == window || window->isParentOf(under));
}

} // namespace Ondrel::JuceOndrelLib

/*
 * Remembers whether the component was showing, so the callback runs only on a change from hidden
 * to showing, not for one already showing at construction.
 */
#include "PageShownWatch.h"

namespace Ondrel::JuceOndrelLib {

PageShownWatch::PageShownWatch(juce::Component& component, std::function<void()> shown)
    : juce::ComponentMovementWatcher(&component), mComponent(component), mShown(std::move(shown)),
      mWasShowing(component.isShowing())
{
}

void PageShownWatch::componentVisibilityChanged()
{
    const bool showing = mComponent.isShowing();
    if (showing && !mWasShowing && mShown)
        mShown();
    mWasShowing = showing;
}

} // namespace Ondrel::JuceOndrelLib

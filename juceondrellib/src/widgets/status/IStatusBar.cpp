/*
 * Gives status bars their common base: a slot that stores a progress value and shows it, a hide
 * timer that ends in the virtual Hide, and the background fill. The slot passes Show the address
 * of mProgress, which lives as long as the bar itself.
 */
#include "widgets/status/IStatusBar.h"

#include "DeclarativeUI/signals/SignalType.h"

#include <functional>

namespace Ondrel::JuceOndrelLib {

IStatusBar::IStatusBar(const std::string& name) : SmartComponent(name)
{
    RegisterSlot("SetProgress", DeclarativeUI::e_void_double, std::function<void(double)>([this](double value) {
                     mProgress = value;
                     Show(&mProgress, true, {});
                 }));
}

IStatusBar::~IStatusBar()
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
}

void IStatusBar::Hide()
{
    stopTimer(kHideTimer);
}

void IStatusBar::timerCallback(int timerId)
{
    if (timerId == kHideTimer)
        Hide();
}

void IStatusBar::PaintContent(juce::Graphics& g)
{
    Background().PaintShape(g, GetContentShape());
}

} // namespace Ondrel::JuceOndrelLib

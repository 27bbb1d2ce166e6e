/*
 * Flashes the background of one registered component at a time, driven by a timer. AddFlashTarget
 * fills the target list; FlashSingle ends a running flash, notes the rest colour and runs the
 * first step, and timerCallback does the later ones until it restores the colour and stops.
 * mFlashing is an index into the targets, with -1 for no flash. Component pointers are not owned
 * and must stay valid while they can be flashed.
 */
#include "actions/ComponentFlasher.h"

#include "DeclarativeUI/SmartComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr juce::uint32 kOwnColour = 0x00ffffffu;
}

ComponentFlasher::ComponentFlasher(std::string name, const Attributes& attributes)
    : mName(std::move(name)), mAttributes(attributes)
{
}

ComponentFlasher::~ComponentFlasher()
{
    // Stopped here so that no callback runs on a half-destroyed object; the background colours are
    // not touched.
    stopTimer();
}

void ComponentFlasher::AddFlashTarget(DeclarativeUI::SmartComponent* component, const std::string& attribute,
                                      juce::Colour colour)
{
    if (component == nullptr || attribute != "bg-color")
        return;
    // Alpha is split off as strength: 0x80ff0000 is stored as opaque red with a strength of about
    // 0.5.
    Target target{component, colour.withAlpha(1.0f), colour.getFloatAlpha(), {}};
    if (colour.getARGB() == kOwnColour) {
        target.colour = mAttributes.flashColour.withAlpha(1.0f);
        target.strength = mAttributes.strength;
    }
    mTargets.push_back(target);
}

const DeclarativeUI::SmartComponent* ComponentFlasher::GetFlashing() const
{
    return mFlashing < 0 ? nullptr : mTargets[static_cast<std::size_t>(mFlashing)].component;
}

void ComponentFlasher::FlashSingle(DeclarativeUI::SmartComponent* component)
{
    const auto found = std::find_if(mTargets.begin(), mTargets.end(),
                                    [component](const Target& t) { return t.component == component; });
    if (found == mTargets.end())
        return;
    stopTimer();
    // Must come before the rest colour is read: if this same component is in mid-flash, its
    // background is a mixture that would otherwise be kept as the rest colour.
    Restore();
    mFlashing = static_cast<int>(found - mTargets.begin());
    // A rest colour of 0 is the default of a new target and means none has been noted yet.
    if (mAttributes.refreshColourOnFlash || found->rest.getARGB() == 0)
        found->rest = component->Background().GetColour();
    mStep = 0;
    // 20 steps per second give 50 ms; rates above 1000 are held at 1 ms. The first step runs
    // directly below, without waiting for the timer.
    if (mAttributes.refreshRate > 0)
        startTimer(std::max(1, 1000 / mAttributes.refreshRate));
    timerCallback();
}

void ComponentFlasher::timerCallback()
{
    if (mFlashing < 0) {
        stopTimer();
        return;
    }
    const int in = std::max(0, mAttributes.fadeInSteps);
    const int hold = std::max(0, mAttributes.holdSteps);
    const int out = std::max(0, mAttributes.fadeOutSteps);
    // With 2 fade-in, 0 hold and 4 fade-out steps the amounts are 0.5, 1, 0.75, 0.5 and 0.25; step
    // 6 restores and stops. With no fade-out steps that branch is never entered, so it does not
    // divide by zero.
    ++mStep;
    float amount = 0.0f;
    if (mStep <= in)
        amount = static_cast<float>(mStep) / static_cast<float>(std::max(in, 1));
    else if (mStep <= in + hold)
        amount = 1.0f;
    else if (mStep < in + hold + out)
        amount = 1.0f - static_cast<float>(mStep - in - hold) / static_cast<float>(out);
    else {
        Restore();
        stopTimer();
        return;
    }
    Apply(mTargets[static_cast<std::size_t>(mFlashing)], amount);
}

void ComponentFlasher::Apply(Target& target, float amount)
{
    target.component->Background().SetColour(target.rest.interpolatedWith(target.colour, amount * target.strength));
    target.component->repaint();
}

void ComponentFlasher::Restore()
{
    if (mFlashing >= 0)
        Apply(mTargets[static_cast<std::size_t>(mFlashing)], 0.0f);
    mFlashing = -1;
}

} // namespace Ondrel::JuceOndrelLib

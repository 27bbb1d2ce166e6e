/*
 * Runs a colour fade one drawn frame at a time.
 */
#include "widgets/spectra/ColourFade.h"

namespace Ondrel::JuceOndrelLib {

void ColourFade::RestartTowards(juce::Colour target)
{
    if (IsRunning())
        from = current;
    if (to != target) {
        to = target;
        step = 0;
    }
}

void ColourFade::Settle(juce::Colour colour)
{
    from = current = to = colour;
    step = -1;
}

void ColourFade::Advance()
{
    if (!IsRunning())
        return;
    const float t = Easing::ApplyEasing(easing, static_cast<float>(step) / static_cast<float>(stepCount));
    current = from.interpolatedWith(to, t);
    // With stepCount 2 the frames use 0, 0.5 and 1; the third ends the fade.
    const int before = step++;
    if (before >= stepCount) {
        step = -1;
        // RestartTowards takes over `current` only while a fade runs.
        from = to;
    }
}

} // namespace Ondrel::JuceOndrelLib

/*
 * Routes the pointer calls of a zoom drag through one process-wide set of replaceable functions,
 * each falling back to the JUCE input source when empty.
 */
#include "widgets/lists/PointerControl.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

PointerControl::Operations& Current()
{
    // Built on first use with both functions empty, so JUCE's own calls run until Replace installs
    // others.
    static PointerControl::Operations operations;
    return operations;
}

} // namespace

void PointerControl::SetUnboundedMovement(juce::MouseInputSource source, bool on)
{
    if (Current().setUnbounded)
        Current().setUnbounded(source, on);
    else
        source.enableUnboundedMouseMovement(on, false);
}

void PointerControl::SetScreenPosition(juce::MouseInputSource source, juce::Point<float> position)
{
    if (Current().setScreenPosition)
        Current().setScreenPosition(source, position);
    else
        source.setScreenPosition(position);
}

PointerControl::Operations PointerControl::Replace(Operations operations)
{
    return std::exchange(Current(), std::move(operations));
}

} // namespace Ondrel::JuceOndrelLib

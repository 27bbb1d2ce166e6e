/*
 * Converts a drag position from the source's coordinates into the target's and tests it half-open:
 * a target 100 wide contains x 0 to 99, not 100.
 */
#include "widgets/modulation/IDragSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

bool IDragSource::IsPositionOver(const juce::Component& source, const juce::Point<int>& position,
                                 const juce::Component* target)
{
    if (target == nullptr)
        return false;
    const juce::Point<int> local = target->getLocalPoint(&source, position);
    return local.x >= 0 && local.x < target->getWidth() && local.y >= 0 && local.y < target->getHeight();
}

} // namespace Ondrel::JuceOndrelLib

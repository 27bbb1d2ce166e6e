/*
 * Strips the forbidden characters first, so they use up none of the room left under the limit.
 */
#include "widgets/textboxes/RemoveCharactersFilter.h"

namespace Ondrel::JuceOndrelLib {

juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    juce::String result = newInput.removeCharacters(mCharactersToRemove);
    if (mMaxLength <= 0)
        return result;
    // Limit 10, 8 characters, 3 selected: 10 - (8 - 3) = 5.
    const int room = mMaxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
    return room <= 0 ? juce::String() : result.substring(0, room);
}

} // namespace Ondrel::JuceOndrelLib

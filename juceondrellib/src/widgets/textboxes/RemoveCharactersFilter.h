#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib {

// An input filter that drops a set of characters and keeps the editor's text
// within a length (0 or less: no limit), counting the selection as replaced.
class RemoveCharactersFilter : public juce::TextEditor::InputFilter {
public:
    RemoveCharactersFilter(const juce::String& charactersToRemove, int maxLength)
        : mCharactersToRemove(charactersToRemove), mMaxLength(maxLength)
    {
    }

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;

private:
    juce::String mCharactersToRemove;
    int mMaxLength;
};

} // namespace Ondrel::JuceOndrelLib

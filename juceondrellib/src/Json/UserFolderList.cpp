#include "Json/UserFolderList.h"

#include "Json/JsonNesting.h"

#include <juce_core/juce_core.h>

namespace Ondrel::JuceOndrelLib {

bool UserFolderList::Parse(std::string_view text, std::vector<std::string>& folders, std::string& refusal)
{
    folders.clear();
    // The parser recurses once per bracket: deep nesting would overflow the stack.
    if (!JsonNestingWithin(text, kMaxDepth)) {
        refusal = "is nested too deeply";
        return false;
    }
    // JUCE's parser overflows on a longer run of digits.
    if (!JsonDigitRunsWithin(text)) {
        refusal = "holds a number longer than a double holds";
        return false;
    }
    const juce::var parsed = juce::JSON::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
    const juce::var* list = parsed.getDynamicObject() != nullptr
                                ? parsed.getDynamicObject()->getProperties().getVarPointer("user-folders")
                                : nullptr;
    if (list == nullptr || !list->isArray())
        return true;
    for (const juce::var& entry : *list->getArray())
        if (entry.isString() && folders.size() < kMaxFolders)
            folders.push_back(entry.toString().toStdString());
    return true;
}

} // namespace Ondrel::JuceOndrelLib

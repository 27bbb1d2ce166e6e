#include "Json/UserFolderList.h"

#include "Json/JsonNesting.h"

#include <juce_core/juce_core.h>

namespace Ondrel::JuceOndrelLib {

namespace {

// The characters JUCE's parser reads from the bytes, spelt again in plain UTF-8: it decodes a stray
// or overlong byte sequence into a plain character ("\xb6" is '6', "\xc1\x9b" is '['), which the
// raw bytes hide from the checks.
juce::String Decoded(std::string_view text)
{
    // The copy ends in a NUL: a sequence cut short at the end stops there.
    const std::string bytes(text);
    const char* const end = bytes.data() + bytes.size();
    std::vector<juce::juce_wchar> characters;
    characters.reserve(bytes.size() + 1);
    for (juce::CharPointer_UTF8 p(bytes.data()); p.getAddress() < end && !p.isEmpty();)
        characters.push_back(p.getAndAdvance());
    characters.push_back(0);
    return juce::String(juce::CharPointer_UTF32(characters.data()));
}

} // namespace

bool UserFolderList::Parse(std::string_view text, std::vector<std::string>& folders, std::string& refusal)
{
    folders.clear();
    // The checks read the characters the parser reads.
    const juce::String decoded = Decoded(text);
    const std::string parsedText = decoded.toStdString();
    // The parser recurses once per bracket: deep nesting would overflow the stack.
    if (!JsonNestingWithin(parsedText, kMaxDepth)) {
        refusal = "is nested too deeply";
        return false;
    }
    // JUCE's parser overflows on a longer run of digits.
    if (!JsonDigitRunsWithin(parsedText)) {
        refusal = "holds a number longer than a double holds";
        return false;
    }
    const juce::var parsed = juce::JSON::parse(decoded);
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
